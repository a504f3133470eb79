/*
 * Reads an artwork file and returns its filled shapes as one set of faces in millimetres.
 * artwork_faces() loads the text under a size cap, parses it as DXF or SVG, refuses too many
 * shapes or curves, then fills each shape under one common placement and unites the results. While
 * filling, it gathers each shape's boundary rings and area allowance, with which
 * check_union_area() compares the kernel's union against a polygon computation. Omitted parts end
 * up in the notes; refusals are thrown as ArtworkError.
 */
#include "core/kernel/artwork.h"

#include <Bnd_Box2d.hxx>
#include <gp.hxx>
#include <gp_Trsf2d.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_extension.h"
#include "core/file_read.h"
#include "core/kernel/artwork_polygons.h"
#include "core/kernel/artwork_shape.h"
#include "core/kernel/guard.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/solid_check.h"
#include "core/model_limits.h"
#include "core/number_format.h"

namespace corvalen::kernel {
namespace {

std::string read_artwork_file(const std::string& path) {
  if (file_kind(path) != FileKind::regular) throw ArtworkError(not_a_regular_file("Artwork file", path));
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  // A failed size query is let through, since the loop below enforces the same limit while
  // reading.
  if (!error && size > kMaxArtworkBytes) throw ArtworkError("Artwork file '" + path + "' is larger than 64 MiB.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArtworkError("Artwork file '" + path + "' could not be opened.");
  // Read in chunks: the file may have grown since its size was taken.
  std::string text;
  std::array<char, 1 << 16> chunk;
  // The last chunk is usually short: read() then fails, but gcount() is above zero and its bytes
  // still count. The next pass reads nothing and ends the loop.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxArtworkBytes) throw ArtworkError("Artwork file '" + path + "' is larger than 64 MiB.");
  }
  // The loop ends the same way at the end of the file and on a read error; only bad() tells them
  // apart.
  if (in.bad()) throw ArtworkError("Artwork file '" + path + "' could not be read.");
  return text;
}

// The shapes' union covers what their regions fill together, or the profile is not what the file fills.
void check_union_area(const std::string& path, const TopoDS_Shape& faces, const std::vector<Polyline2d>& rings,
                      const Bnd_Box2d& extent, double slack) {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  extent.Get(x_min, y_min, x_max, y_max);
  // The grid follows the longer side of the extent; the floor of 1e-9 keeps it from being derived
  // from zero.
  const double grid = polygon_grid(std::max({x_max - x_min, y_max - y_min, 1e-9}));
  double filled = 0;
  double covered = 0;
  if (run_guarded([&] {
        // Nonzero winding counts an area covered by two shapes once, as a union does; even-odd
        // would cancel it.
        filled = filled_area(rings, FillRule::NonZero, grid);
        covered = area_of(faces);
      }))
    throw ArtworkError("Artwork file '" + path + "' holds shapes that cannot be united.");
  // The slack sums what each shape's faces may differ from its polygons. With 1000 mm² filled and
  // a slack of 0.5, a difference up to 0.500001 mm² passes.
  if (std::fabs(covered - filled) > slack + 1e-9 * filled)
    throw ArtworkError("Artwork file '" + path + "' fills " + format_general(filled) + " mm², but the union of its "
                       "shapes covers " + format_general(covered) + " mm².");
}

}  // namespace

ArtworkError artwork_past_model_space(const std::string& path) {
  return ArtworkError("Artwork file '" + path + "' reaches past " + kMaxModelCoordinateText + " mm from the origin.");
}

ArtworkError too_much_artwork(const std::string& path, const std::string& what) {
  const std::size_t bound = what == "shapes" ? kMaxArtworkShapes : kMaxArtworkCurves;
  return ArtworkError("Artwork file '" + path + "' holds more than " + std::to_string(bound) + " " + what +
                      ", too many to be filled in a few seconds.");
}

bool is_dxf_path(const std::string& path) { return lower_extension(path) == ".dxf"; }

ArtworkFaces artwork_faces(const std::string& path, double scale, const gp_XY& center) {
  // The negated test also refuses NaN; infinity needs its own check. This is an invalid_argument,
  // not an ArtworkError, as the file is not at fault.
  if (!(scale > 0) || !std::isfinite(scale)) throw std::invalid_argument("Artwork scale must be greater than zero.");
  std::string text = read_artwork_file(path);
  // Any extension other than ".dxf" goes to the SVG reader.
  Artwork artwork = is_dxf_path(path) ? parse_dxf_artwork(text, path) : parse_svg_artwork(text, path);
  text.clear();
  std::size_t curves = 0;
  for (const ArtworkShape& shape : artwork.shapes) {
    curves += shape.loose.size();
    for (const auto& loop : shape.loops) curves += loop.size();
  }
  if (artwork.shapes.size() > kMaxArtworkShapes) throw too_much_artwork(path, "shapes");
  if (curves > kMaxArtworkCurves) throw too_much_artwork(path, "curves");

  // A scale within 0.001 of 1 counts as exactly 1: 1.0005 is dropped, while 1.002 on a file in
  // inches gives 1.002 * 25.4 = 25.4508.
  const double factor = (std::fabs(scale - 1.0) > 0.001 ? scale : 1.0) * artwork.millimetres_per_unit;
  gp_Trsf2d scaling;
  scaling.SetScale(gp::Origin2d(), factor);
  gp_Trsf2d moving;
  moving.SetTranslation(gp_Vec2d(center));
  // Scales first, then moves. With factor 2 and centre (10, 0), the point (3, 0) lands on (16, 0);
  // the other order would scale the centre too and give (26, 0).
  gp_Trsf2d placement = moving * scaling;

  ArtworkFaces result;
  // Moved in before the loop, so the reader's notes come ahead of those shape_faces() is given the
  // list to add.
  result.notes = std::move(artwork.notes);
  SketchProfile profile;
  LeftOut left;
  int built = 0;
  std::vector<Polyline2d> rings;  // bounding what each shape fills
  double slack = 0;
  Bnd_Box2d extent;
  for (const ArtworkShape& shape : artwork.shapes) {
    ShapeFill fill = shape_faces(shape, placement, factor, path, result.notes, left);
    // A shape without faces adds no rings or slack either, so both sides of the area check cover
    // the same shapes.
    if (fill.faces.IsNull()) continue;
    profile.add(fill.faces);
    ++built;
    slack += fill.slack;
    for (Polyline2d& ring : fill.filled.boundary) {
      // The extent has to take the points before the ring is moved away on the next line.
      for (const gp_XY& p : ring) extent.Add(gp_Pnt2d(p));
      rings.push_back(std::move(ring));
    }
  }
  // Each shape's faces are valid; their union may not be (where shapes overlap along curves).
  bool united_valid = true;
  if (run_guarded([&] {
        result.faces = profile.shape();
        // A single shape needs no second validity check, because nothing was united with it.
        united_valid = built < 2 || result.faces.IsNull() || is_valid(result.faces);
      }))
    throw ArtworkError("Artwork file '" + path + "' holds shapes that cannot be united.");
  if (!united_valid)
    throw ArtworkError("Artwork file '" + path + "' holds shapes whose union the kernel cannot build as valid faces.");
  if (built > 1) check_union_area(path, result.faces, rings, extent, slack);
  // Nothing was built: outlines the kernel could not fill are reported apart from a file without
  // closed outlines.
  if (result.faces.IsNull() && left.unfillable)
    throw ArtworkError("Artwork file '" + path + "' holds closed outlines, but the kernel can fill none of them.");
  if (result.faces.IsNull()) throw ArtworkError("Artwork file '" + path + "' holds no closed outlines.");
  return result;
}

}  // namespace corvalen::kernel
