#pragma once
// Outlines of a line of text as faces, through OCCT's font support.
#include <string>

#include <TopoDS_Shape.hxx>
#include <gp_XY.hxx>

namespace corvalen::kernel {

// The installed font family used for a requested one: the family itself when installed, else
// DejaVu Sans, else any installed font. Throws std::runtime_error only when no font is installed.
std::string resolved_font_family(const std::string& requested);

// Faces of the text's glyph outlines in the sketch's own (u, v) frame at font size `size` in
// millimetres (must be above zero), the outlines' lower-left corner at box_min; outlines larger
// than the box from box_min to box_max are scaled down about that corner until they fit. An empty
// or blank text gives a null shape.
TopoDS_Shape text_faces(const std::string& text, const std::string& font_family, double size, const gp_XY& box_min,
                        const gp_XY& box_max);

}  // namespace corvalen::kernel
