#include "core/kernel/artwork.h"

#include <BRepTools_WireExplorer.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <gp.hxx>
#include <gp_Trsf2d.hxx>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/file_extension.h"
#include "core/file_read.h"
#include "core/kernel/artwork_regions.h"
#include "core/kernel/guard.h"
#include "core/kernel/outline_crossings.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/solid_check.h"
#include "core/model_limits.h"

namespace corvalen::kernel {
namespace {

constexpr double kChainTolerance = 1e-3;  // in file units

// Past this many crossings within one shape, or edges in one outline, cutting the plane along the
// outlines and checking the faces takes more than a few seconds (it grows far faster than either).
constexpr std::size_t kMaxCrossings = 5000;
constexpr std::size_t kMaxOutlineEdges = 4000;

std::string read_artwork_file(const std::string& path) {
  if (std::optional<std::string> refusal = regular_file_refusal("Artwork file", path)) throw ArtworkError(*refusal);
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxArtworkBytes) throw ArtworkError("Artwork file '" + path + "' is larger than 64 MiB.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ArtworkError("Artwork file '" + path + "' could not be opened.");
  // Read in chunks: the file may have grown since its size was taken.
  std::string text;
  std::array<char, 1 << 16> chunk;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxArtworkBytes) throw ArtworkError("Artwork file '" + path + "' is larger than 64 MiB.");
  }
  if (in.bad()) throw ArtworkError("Artwork file '" + path + "' could not be read.");
  return text;
}

// Refused outside model space: past it the face builder loses all precision and finds no outlines.
Curve2d placed(const Curve2d& curve, const gp_Trsf2d& placement, const std::string& path) {
  Curve2d moved = Handle(Geom2d_Curve)::DownCast(curve->Transformed(placement));
  Bnd_Box2d box;
  BndLib_Add2dCurve::Add(moved, 0.0, box);
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  box.Get(x_min, y_min, x_max, y_max);
  if (!within_model_space(x_min) || !within_model_space(y_min) || !within_model_space(x_max) ||
      !within_model_space(y_max))
    throw artwork_past_model_space(path);
  return moved;
}

// Appends the edges of a closed wire in the order and direction it runs.
void add_wire_edges(const TopoDS_Wire& wire, std::vector<TopoDS_Edge>& edges) {
  for (BRepTools_WireExplorer ex(wire); ex.More(); ex.Next()) edges.push_back(ex.Current());
}

std::string left_out(const std::string& path, const std::string& what, const std::string& why) {
  return "Artwork file '" + path + "' left out " + what + ": " + why;
}

// What shape_faces left out beyond its notes, for the refusal when nothing is built.
struct LeftOut {
  std::string too_slow;     // why the first outline or shape left out for its size was
  bool unfillable = false;  // a shape left out because the kernel cannot fill its outlines
};

// One shape's outlines filled together by its rule. Kernel work runs guarded one step at a time with
// its results held out here, so that a failure leaves out only the outline or shape it concerns
// (with a note) and a signal's jump out of a guard skips none of our own objects. An outline of too
// many edges, and a shape whose outlines cross too often, are left out before any kernel work.

TopoDS_Shape shape_faces(const ArtworkShape& shape, const gp_Trsf2d& placement, double factor,
                         const std::string& path, std::vector<std::string>& notes, LeftOut& left_out_shapes) {
  std::vector<std::vector<TopoDS_Edge>> outlines;
  std::vector<std::string> names;
  std::vector<Curve2d> curves;
  for (std::size_t i = 0; i < shape.loops.size(); ++i) {
    curves.clear();
    for (const Curve2d& curve : shape.loops[i]) curves.push_back(placed(curve, placement, path));
    if (curves.empty()) continue;
    names.push_back("outline " + std::to_string(i + 1) + " of " + shape.name);
    outlines.emplace_back();
    if (run_guarded([&] { add_wire_edges(closed_wire(curves), outlines.back()); })) {
      notes.push_back(left_out(path, names.back(), "its curves do not join into one outline."));
      outlines.pop_back();
      names.pop_back();
    }
  }
  curves.clear();
  for (const Curve2d& curve : shape.loose) curves.push_back(placed(curve, placement, path));
  ConnectedLoops chained;
  if (run_guarded([&] { chained = connect_curves(curves, kChainTolerance * factor); })) {
    notes.push_back(left_out(path, "the loose curves of " + shape.name, "they do not join into outlines."));
    chained = {};
  }
  if (chained.open.size() == 1)
    notes.push_back(left_out(path, "an open outline of " + shape.name, "its ends do not meet."));
  else if (chained.open.size() > 1)
    notes.push_back(left_out(path, std::to_string(chained.open.size()) + " open outlines of " + shape.name,
                             "their ends do not meet."));
  for (std::size_t i = 0; i < chained.closed.size(); ++i) {
    names.push_back("joined outline " + std::to_string(i + 1) + " of " + shape.name);
    outlines.emplace_back();
    if (run_guarded([&] { add_wire_edges(chained.closed[i], outlines.back()); })) {
      outlines.pop_back();
      names.pop_back();
    }
  }

  // Valid faces of the outlines together, into `faces`; false when the kernel cannot build them.
  TopoDS_Shape faces;
  auto fill = [&](const std::vector<std::vector<TopoDS_Edge>>& some) {
    faces.Nullify();
    const bool failed = run_guarded([&] {
      faces = filled_regions(some, shape.fill_rule);
      if (!is_valid(faces)) faces.Nullify();
    }).has_value();
    return !failed && !faces.IsNull();
  };
  // Noted as "{what}: {its} {why}, too many ...", the refusal's reason as "{whose} {why}".
  auto too_slow = [&](const std::string& what, const std::string& its, const std::string& whose,
                      const std::string& why) {
    notes.push_back(left_out(path, what, its + " " + why + ", too many to be filled in a few seconds."));
    if (left_out_shapes.too_slow.empty()) left_out_shapes.too_slow = whose + " " + why;
  };
  if (outlines.empty()) return faces;
  std::size_t crossings = 0;
  const bool counted = !run_guarded([&] { crossings = count_crossings(outlines, kMaxCrossings); });
  if (counted && crossings > kMaxCrossings) {
    too_slow(shape.name, "its outlines", "the outlines of " + shape.name,
             "cross each other at more than " + std::to_string(kMaxCrossings) + " points");
    return {};
  }
  for (std::size_t i = outlines.size(); i-- > 0;) {
    if (outlines[i].size() <= kMaxOutlineEdges) continue;
    too_slow(names[i], "it", names[i], "has more than " + std::to_string(kMaxOutlineEdges) + " segments");
    outlines.erase(outlines.begin() + static_cast<std::ptrdiff_t>(i));
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (outlines.empty()) return {};
  if (fill(outlines)) return faces;
  // Leave out the outlines that cannot be filled even alone, then fill the rest together.
  std::vector<std::vector<TopoDS_Edge>> kept;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    if (fill({outlines[i]}))
      kept.push_back(outlines[i]);
    else
      notes.push_back(left_out(path, names[i], "the kernel cannot fill it."));
  }
  if (!kept.empty() && fill(kept)) return faces;
  if (!kept.empty()) notes.push_back(left_out(path, shape.name, "the kernel cannot fill its outlines together."));
  left_out_shapes.unfillable = true;
  return {};
}

}  // namespace

ArtworkError artwork_past_model_space(const std::string& path) {
  return ArtworkError("Artwork file '" + path + "' reaches past " + kMaxModelCoordinateText + " mm from the origin.");
}

bool is_dxf_path(const std::string& path) { return lower_extension(path) == ".dxf"; }

ArtworkFaces artwork_faces(const std::string& path, double scale, const gp_XY& center) {
  if (!(scale > 0) || !std::isfinite(scale)) throw std::invalid_argument("Artwork scale must be greater than zero.");
  std::string text = read_artwork_file(path);
  Artwork artwork = is_dxf_path(path) ? parse_dxf_artwork(text, path) : parse_svg_artwork(text, path);
  text.clear();

  const double factor = (std::fabs(scale - 1.0) > 0.001 ? scale : 1.0) * artwork.millimetres_per_unit;
  gp_Trsf2d scaling;
  scaling.SetScale(gp::Origin2d(), factor);
  gp_Trsf2d moving;
  moving.SetTranslation(gp_Vec2d(center));
  gp_Trsf2d placement = moving * scaling;

  ArtworkFaces result;
  result.notes = std::move(artwork.notes);
  SketchProfile profile;
  LeftOut left;
  int built = 0;
  for (const ArtworkShape& shape : artwork.shapes) {
    const TopoDS_Shape faces = shape_faces(shape, placement, factor, path, result.notes, left);
    if (faces.IsNull()) continue;
    profile.add(faces);
    ++built;
  }
  // Each shape's faces are valid; their union may not be (where shapes overlap along curves).
  bool united_valid = true;
  if (run_guarded([&] {
        result.faces = profile.shape();
        united_valid = built < 2 || result.faces.IsNull() || is_valid(result.faces);
      }))
    throw ArtworkError("Artwork file '" + path + "' holds shapes that cannot be united.");
  if (!united_valid)
    throw ArtworkError("Artwork file '" + path + "' holds shapes whose union the kernel cannot build as valid faces.");
  if (result.faces.IsNull() && !left.too_slow.empty())
    throw ArtworkError("Artwork file '" + path + "' cannot be filled in a few seconds: " + left.too_slow + ".");
  if (result.faces.IsNull() && left.unfillable)
    throw ArtworkError("Artwork file '" + path + "' holds closed outlines, but the kernel can fill none of them.");
  if (result.faces.IsNull()) throw ArtworkError("Artwork file '" + path + "' holds no closed outlines.");
  return result;
}

}  // namespace corvalen::kernel
