#pragma once
// Vector artwork (SVG or DXF files) read into outlines and turned into faces in a sketch's own
// (u, v) frame. SVG units and DXF drawings without units are taken as millimetres; SVG's downward y
// axis is turned upward.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_XY.hxx>

#include "core/kernel/planar_regions.h"

namespace corvalen::kernel {

// A failure to read an artwork file; its text is a sentence naming the file.
class ArtworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The refusal of artwork that reaches outside model space, before or after its scale.
ArtworkError artwork_past_model_space(const std::string& path);

constexpr std::uintmax_t kMaxArtworkBytes = 64ull * 1024 * 1024;

// Past these totals over the whole file, building its faces takes more than a few seconds: a file
// holding more is refused before any kernel work.
constexpr std::size_t kMaxArtworkShapes = 2000;
constexpr std::size_t kMaxArtworkCurves = 50000;

// The refusal of a file past those totals, naming the one it passes ("shapes" or "curves").
ArtworkError too_much_artwork(const std::string& path, const std::string& what);

// One filled element: outlines drawn as closed loops, plus loose curves still to be chained.
struct ArtworkShape {
  std::vector<std::vector<Curve2d>> loops;
  std::vector<Curve2d> loose;
  FillRule fill_rule = FillRule::NonZero;
  std::string name;  // how notes name it, such as "shape 3"
};

struct Artwork {
  std::vector<ArtworkShape> shapes;
  std::vector<std::string> notes;  // what the reader left out, each a sentence naming the file
  double millimetres_per_unit = 1.0;  // the length of the file's unit
};

// Readers of the file's text (at most kMaxArtworkBytes); `path` only names the file in messages.
Artwork parse_svg_artwork(const std::string& text, const std::string& path);
Artwork parse_dxf_artwork(const std::string& text, const std::string& path);

// Whether the path ends in ".dxf" in any letter case.
bool is_dxf_path(const std::string& path);

struct ArtworkFaces {
  TopoDS_Shape faces;
  std::vector<std::string> notes;  // the outlines and entities left out, each a sentence
};

// The faces of an artwork file in millimetres: scaled by `scale` about the artwork's own origin,
// that origin then moved to `center`. Only a regular file of at most 64 MiB, and of at most
// kMaxArtworkShapes shapes and kMaxArtworkCurves curves, is read. Each shape's outlines are filled
// together by its fill rule, as a polygon library decides on fine polylines; its faces are built
// from the exact curves, or from those polylines where the kernel cannot (with a note). A shape the
// kernel cannot build even from the polylines is left out with a note. Throws ArtworkError when
// nothing at all can be built, saying why, when a shape is too busy to be filled in a few seconds
// (outlines crossing each other at more than 100000 points, or a filled region that keeps more
// than 4000 corners once simplified), and when the shapes' union is not valid.
ArtworkFaces artwork_faces(const std::string& path, double scale, const gp_XY& center);

}  // namespace corvalen::kernel
