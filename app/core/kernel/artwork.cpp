#include "core/kernel/artwork.h"

#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <gp.hxx>
#include <gp_Trsf2d.hxx>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/file_extension.h"
#include "core/kernel/sketch_profile.h"
#include "core/model_limits.h"

namespace corvalen::kernel {
namespace {

constexpr double kChainTolerance = 1e-3;  // in file units

std::string read_artwork_file(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status))
    throw ArtworkError("Artwork file '" + path + "' is not a regular file.");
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

}  // namespace

ArtworkError artwork_past_model_space(const std::string& path) {
  return ArtworkError("Artwork file '" + path + "' reaches past " + kMaxModelCoordinateText + " mm from the origin.");
}

bool is_dxf_path(const std::string& path) { return lower_extension(path) == ".dxf"; }

TopoDS_Shape artwork_faces(const std::string& path, double scale, const gp_XY& center) {
  if (!(scale > 0) || !std::isfinite(scale)) throw std::invalid_argument("Artwork scale must be greater than zero.");
  std::string text = read_artwork_file(path);
  Artwork artwork = is_dxf_path(path) ? parse_dxf_artwork(text, path) : parse_svg_artwork(text, path);

  double factor = std::fabs(scale - 1.0) > 0.001 ? scale : 1.0;
  gp_Trsf2d scaling;
  scaling.SetScale(gp::Origin2d(), factor);
  gp_Trsf2d moving;
  moving.SetTranslation(gp_Vec2d(center));
  gp_Trsf2d placement = moving * scaling;

  SketchProfile profile;
  for (const ArtworkShape& shape : artwork) {
    std::vector<TopoDS_Wire> wires;
    for (const auto& loop : shape.loops) {
      std::vector<Curve2d> curves;
      for (const Curve2d& curve : loop) curves.push_back(placed(curve, placement, path));
      if (!curves.empty()) wires.push_back(closed_wire(curves));
    }
    std::vector<Curve2d> loose;
    for (const Curve2d& curve : shape.loose) loose.push_back(placed(curve, placement, path));
    ConnectedLoops chained = connect_curves(loose, kChainTolerance * factor);
    wires.insert(wires.end(), chained.closed.begin(), chained.closed.end());
    profile.add(filled_faces(wires, shape.fill_rule));
  }
  if (profile.shape().IsNull()) throw ArtworkError("Artwork file '" + path + "' holds no closed outlines.");
  return profile.shape();
}

}  // namespace corvalen::kernel
