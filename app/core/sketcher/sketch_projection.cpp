// Body edges and face boundaries brought into the sketch as fixed reference lines.
#include "core/kernel/edge_sampling.h"
#include "core/kernel/guard.h"
#include "core/sketcher/sketch_geometry.h"
#include "core/sketcher/sketch_manager.h"

namespace corvalen {
namespace {

// Shortest segment kept, measured in the sketch plane after projection. An edge perpendicular to
// the plane collapses to a point there and so gives no line.
constexpr double min_projected_length = 0.1;
constexpr double same_line_tolerance = 0.2;  // summed end distances

// Both pairings are tried, so a line drawn the other way round still matches. The two end
// distances are summed: 0.08 and 0.08 match at 0.16, while 0.15 and 0.1 do not at 0.25.
bool same_ends(const SketchLine& line, const UV& a, const UV& b) {
  const UV p1 = line.p1->pos();
  const UV p2 = line.p2->pos();
  return distance(p1, a) + distance(p2, b) < same_line_tolerance ||
         distance(p1, b) + distance(p2, a) < same_line_tolerance;
}

}  // namespace

// Returns one entry per kept segment, in polyline order. An entry may be a line that was in the
// sketch before the call, so the result is not a list of new lines only.
std::vector<LinePtr> SketchManager::project_3d_edge(const std::vector<gp_Pnt>& polyline, const Value& plane_info,
                                                    const std::string& source_edge_id) {
  std::vector<LinePtr> result;
  if (polyline.size() < 2) return result;
  const gp_XYZ origin = get_vec3(plane_info, "origin", gp_XYZ(0, 0, 0));
  const gp_XYZ x_dir = get_vec3(plane_info, "x_dir", gp_XYZ(1, 0, 0));
  const gp_XYZ y_dir = get_vec3(plane_info, "y_dir", gp_XYZ(0, 1, 0));
  const auto project = [&](const gp_Pnt& p) {
    const gp_XYZ d = p.XYZ() - origin;
    // The dot products are true plane coordinates only when x_dir and y_dir are unit length and
    // perpendicular, since nothing here normalises them.
    return UV{d.Dot(x_dir), d.Dot(y_dir)};
  };
  for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
    const UV a = project(polyline[i]);
    const UV b = project(polyline[i + 1]);
    // The next segment starts at its own polyline point, not at the last kept end, so a skipped
    // segment is not merged into its neighbour.
    if (distance(a, b) < min_projected_length) continue;
    LinePtr match;
    // Projecting the same edge again finds its earlier lines instead of stacking duplicates. Lines
    // the user drew are never reused, and a reused line keeps the source edge id it was made with.
    for (const LinePtr& line : lines)
      if (line->is_projected && same_ends(*line, a, b)) {
        match = line;
        break;
      }
    if (!match) {
      // Each new line gets two points of its own, so neighbouring segments meet by position and
      // not through a shared point.
      auto start = std::make_shared<SketchPoint>(a.u, a.v, true, true, new_entity_id());
      points.push_back(start);
      auto end = std::make_shared<SketchPoint>(b.u, b.v, true, true, new_entity_id());
      points.push_back(end);
      match = std::make_shared<SketchLine>(start, end, true, true, source_edge_id, new_entity_id());
      lines.push_back(match);
    }
    result.push_back(match);
  }
  return result;
}

std::vector<LinePtr> SketchManager::project_3d_edge(const Polyline& polyline, const Value& plane_info,
                                                    const std::string& source_edge_id) {
  std::vector<gp_Pnt> points_3d;
  for (const auto& p : polyline) points_3d.emplace_back(p[0], p[1], p[2]);
  return project_3d_edge(points_3d, plane_info, source_edge_id);
}

std::vector<LinePtr> SketchManager::project_3d_edge(const TopoDS_Edge& edge, const Value& plane_info,
                                                    const std::string& source_edge_id) {
  std::vector<gp_Pnt> samples;
  // A straight edge needs only its two ends; a curve is approximated by lines between 16 requested
  // samples. When the guard reports a failure the result is empty and the sketch is left as it
  // was.
  if (kernel::run_guarded([&] { samples = kernel::sample_edge(edge, kernel::is_line(edge) ? 2 : 16); })) return {};
  return project_3d_edge(samples, plane_info, source_edge_id);
}

}  // namespace corvalen
