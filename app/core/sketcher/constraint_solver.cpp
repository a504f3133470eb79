/*
 * Translates sketch points, lines and constraints into a libslvs system, solves it and copies the
 * solved coordinates back into the points. The order is fixed by the handles: a line needs those
 * of its end points, and a constraint needs those of the points or lines it binds. Whatever has no
 * handle is skipped on the way, so a constraint on it is dropped without an error. The points are
 * written only after a successful solve.
 */
#include "core/sketcher/constraint_solver.h"

#include <unordered_map>

#include "core/sketcher/slvs_system.h"

namespace corvalen {
namespace {

// Entity handles of the points and lines that entered the system, keyed by object identity:
// ids need not be unique.
struct SketchHandles {
  std::unordered_map<const SketchPoint*, Slvs_hEntity> points;
  std::unordered_map<const SketchLine*, Slvs_hEntity> lines;

  // 0 when the object is not a point (or line) of the system.
  Slvs_hEntity point(const SketchPoint* key) const { return find(points, key); }
  Slvs_hEntity line(const SketchLine* key) const { return find(lines, key); }
  Slvs_hEntity point(const SketchEntity& entity) const { return point(entity_as<SketchPoint>(entity).get()); }
  Slvs_hEntity line(const SketchEntity& entity) const { return line(entity_as<SketchLine>(entity).get()); }

 private:
  // Handle 0 stands for "not in the system". Null is never stored as a key, so a null pointer,
  // such as a failed entity_as gives, also yields 0.
  template <class Map, class Key>
  static Slvs_hEntity find(const Map& map, Key key) {
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
  }
};

// Adds at most one constraint. Too few entities, or one of the wrong kind, adds nothing. A "fix"
// constraint matches no branch: points are held through their is_fixed flag in solve.
void add_sketch_constraint(SlvsSystem& system, Slvs_hGroup group, Slvs_hEntity workplane,
                           const SketchConstraint& constraint, const SketchHandles& handles) {
  const std::string& kind = constraint.c_type;
  const auto& entities = constraint.entities;
  if (kind == ConstraintType::HORIZONTAL || kind == ConstraintType::VERTICAL) {
    if (entities.empty()) return;
    const Slvs_hEntity line = handles.line(entities[0]);
    if (line == 0) return;
    const int type = kind == ConstraintType::HORIZONTAL ? SLVS_C_HORIZONTAL : SLVS_C_VERTICAL;
    // The line goes in the first entity slot, after the two point slots, which stay 0.
    system.add_constraint(group, type, workplane, 0.0, 0, 0, line, 0);
  } else if (kind == ConstraintType::DISTANCE || kind == ConstraintType::COINCIDENT) {
    if (entities.size() < 2) return;
    const Slvs_hEntity a = handles.point(entities[0]);
    const Slvs_hEntity b = handles.point(entities[1]);
    if (a == 0 || b == 0) return;
    if (kind == ConstraintType::DISTANCE)
      system.add_constraint(group, SLVS_C_PT_PT_DISTANCE, workplane, constraint.value, a, b, 0, 0);
    else
      system.add_constraint(group, SLVS_C_POINTS_COINCIDENT, workplane, 0.0, a, b, 0, 0);
  }
}

}  // namespace

bool GeometricConstraintSolver::solve(const std::vector<PointPtr>& points, const std::vector<LinePtr>& lines,
                                      const std::vector<SketchConstraint>& constraints) {
  // Each solve starts from an empty system, so no handle or constraint of an earlier solve carries
  // over.
  system = std::make_shared<SlvsSystem>();
  SlvsSystem& sys = *system;

  const Slvs_hEntity origin = sys.add_point_3d(group, 0.0, 0.0, 0.0);
  // The quaternion (1, 0, 0, 0) is no rotation, so the workplane is the XY plane with u along x
  // and v along y.
  const Slvs_hEntity normal = sys.add_normal_3d(group, 1.0, 0.0, 0.0, 0.0);
  const Slvs_hEntity workplane = sys.add_workplane(group, origin, normal);

  SketchHandles handles;
  for (const PointPtr& point : points) {
    // A point listed twice enters once; a second entry would give one object two independent
    // positions.
    if (!point || handles.point(point.get()) != 0) continue;
    const Slvs_hEntity handle = sys.add_point_2d(group, workplane, point->u, point->v);
    handles.points.emplace(point.get(), handle);
    // Holds the point at the (u, v) it was just added with.
    if (point->is_fixed) sys.add_constraint(group, SLVS_C_WHERE_DRAGGED, workplane, 0.0, handle, 0, 0, 0);
  }
  for (const LinePtr& line : lines) {
    if (!line || handles.line(line.get()) != 0) continue;
    const Slvs_hEntity a = handles.point(line->p1.get());
    const Slvs_hEntity b = handles.point(line->p2.get());
    // An end point absent from the points list leaves the line out, and with it any horizontal or
    // vertical constraint on it.
    if (a == 0 || b == 0) continue;
    handles.lines.emplace(line.get(), sys.add_line_segment(group, workplane, a, b));
  }
  for (const SketchConstraint& constraint : constraints)
    add_sketch_constraint(sys, group, workplane, constraint, handles);

  if (sys.solve(group) != SLVS_RESULT_OKAY) return false;
  for (const PointPtr& point : points) {
    if (!point) continue;
    // Every non-null point was registered above, so the handle is not 0. The first two parameters
    // of a 2D point are its u and v.
    const Slvs_Entity& entity = sys.entity(handles.point(point.get()));
    point->u = sys.param_value(entity.param[0]);
    point->v = sys.param_value(entity.param[1]);
  }
  return true;
}

}  // namespace corvalen
