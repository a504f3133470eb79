/*
 * Turns loosely typed records into typed values, answering bad input with an empty result rather
 * than an exception. The public readers first check that the record is an object, then test kind
 * and range before they convert. The frame builder also runs its kernel calls under a guard,
 * because finite numbers can still describe an impossible frame.
 */
#include "core/plane_record_reader.h"

#include <cmath>
#include <limits>

#include "core/kernel/guard.h"
#include "core/kernel/planes.h"

namespace corvalen {
namespace {

bool finite(const gp_XYZ& v) { return std::isfinite(v.X()) && std::isfinite(v.Y()) && std::isfinite(v.Z()); }

std::optional<std::array<float, 3>> read_point(const Value& point) {
  if (!point.is_array() || point.size() != 3) return std::nullopt;
  std::array<float, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) {
    if (!is_number(point[i])) return std::nullopt;
    double c = point[i].get<double>();
    // The range is tested before the narrowing: 1e39 is a finite double but lies beyond the float
    // range of about 3.4e38.
    if (!std::isfinite(c) || std::abs(c) > std::numeric_limits<float>::max()) return std::nullopt;
    out[i] = static_cast<float>(c);
  }
  return out;
}

}  // namespace

std::optional<gp_Ax3> plane_of_record(const Value& record) {
  if (!record.is_object()) return std::nullopt;
  gp_XYZ origin = get_vec3(record, "origin", {0, 0, 0});
  gp_XYZ normal = get_vec3(record, "normal", {0, 0, 1});
  gp_XYZ x_dir = get_vec3(record, "x_dir", {1, 0, 0});
  if (!finite(origin) || !finite(normal) || !finite(x_dir)) return std::nullopt;
  // A false result from the guard counts as success and ends the test. The second build, tried
  // only after the first fails, leaves x_dir out so that the normal alone fixes the frame.
  gp_Ax3 plane;
  if (!kernel::run_guarded([&] { plane = kernel::make_plane(origin, x_dir, normal); }) ||
      !kernel::run_guarded([&] { plane = kernel::make_plane(origin, normal); }))
    return plane;
  return std::nullopt;
}

std::optional<int> read_face_index(const Value& record) {
  if (!record.is_object()) return std::nullopt;
  auto it = record.find("face_index");
  if (it == record.end() || !it->is_number_integer()) return std::nullopt;
  if (it->is_number_unsigned()) {
    auto u = it->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  auto i = it->get<std::int64_t>();
  if (i < 0 || i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(i);
}

std::vector<Polyline> read_boundary_polys(const Value& record) {
  std::vector<Polyline> out;
  if (!record.is_object()) return out;
  auto it = record.find("boundary_polys");
  if (it == record.end() || !it->is_array()) return out;
  for (const Value& poly : *it) {
    if (!poly.is_array()) continue;
    Polyline line;
    for (const Value& point : poly)
      if (auto p = read_point(point)) line.push_back(*p);
    if (line.size() >= 2) out.push_back(std::move(line));
  }
  return out;
}

}  // namespace corvalen
