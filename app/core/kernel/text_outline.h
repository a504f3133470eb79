#pragma once
// Outlines of a line of text as faces, through OCCT's font support.
#include <string>

#include <TopoDS_Shape.hxx>
#include <gp_XY.hxx>

namespace corvalen::kernel {

// The installed font family used for a requested one: the family itself when installed, else
// DejaVu Sans, else any installed font. Throws std::runtime_error only when no font is installed.
std::string resolved_font_family(const std::string& requested);

// Faces of the text's glyph outlines in the sketch's own (u, v) frame, the text's box centred on
// the centre point, `size` the font size in millimetres (must be above zero). An empty or blank
// text gives a null shape.
TopoDS_Shape text_faces(const std::string& text, const std::string& font_family, double size, const gp_XY& center);

}  // namespace corvalen::kernel
