/*
 * Collects one libslvs system in three growing arrays and hands them to the solver. A point or
 * normal first adds its parameters and then an entity that names them by handle. Workplanes,
 * segments and constraints name entities by handle, so those have to be added first. After solve,
 * the results are in params_, where param_value reads them.
 */
#include "core/sketcher/slvs_system.h"

namespace corvalen {

// The handle is taken before the push, so it is the new element's index plus one: the first
// parameter gets 1. Nothing is removed or reordered, since that would part later handles from
// their elements.
Slvs_hParam SlvsSystem::add_param(Slvs_hGroup group, double value) {
  const auto handle = static_cast<Slvs_hParam>(params_.size() + 1);
  params_.push_back(Slvs_MakeParam(handle, group, value));
  return handle;
}

// The entity must carry the handle entities_.size() + 1, computed with no other entity added in
// between, or entity() would look up the wrong one.
Slvs_hEntity SlvsSystem::add_entity(const Slvs_Entity& entity) {
  entities_.push_back(entity);
  return entity.h;
}

// In an empty system the first point takes parameters 1 to 3 and entity 1, the next one parameters
// 4 to 6 and entity 2.
Slvs_hEntity SlvsSystem::add_point_3d(Slvs_hGroup group, double x, double y, double z) {
  const Slvs_hParam px = add_param(group, x);
  const Slvs_hParam py = add_param(group, y);
  const Slvs_hParam pz = add_param(group, z);
  const auto handle = static_cast<Slvs_hEntity>(entities_.size() + 1);
  return add_entity(Slvs_MakePoint3d(handle, group, px, py, pz));
}

Slvs_hEntity SlvsSystem::add_normal_3d(Slvs_hGroup group, double qw, double qx, double qy, double qz) {
  const Slvs_hParam pw = add_param(group, qw);
  const Slvs_hParam px = add_param(group, qx);
  const Slvs_hParam py = add_param(group, qy);
  const Slvs_hParam pz = add_param(group, qz);
  const auto handle = static_cast<Slvs_hEntity>(entities_.size() + 1);
  return add_entity(Slvs_MakeNormal3d(handle, group, pw, px, py, pz));
}

Slvs_hEntity SlvsSystem::add_workplane(Slvs_hGroup group, Slvs_hEntity origin, Slvs_hEntity normal) {
  const auto handle = static_cast<Slvs_hEntity>(entities_.size() + 1);
  return add_entity(Slvs_MakeWorkplane(handle, group, origin, normal));
}

// The coordinates lie in the workplane, so the point brings two unknowns instead of three.
Slvs_hEntity SlvsSystem::add_point_2d(Slvs_hGroup group, Slvs_hEntity workplane, double u, double v) {
  const Slvs_hParam pu = add_param(group, u);
  const Slvs_hParam pv = add_param(group, v);
  const auto handle = static_cast<Slvs_hEntity>(entities_.size() + 1);
  return add_entity(Slvs_MakePoint2d(handle, group, workplane, pu, pv));
}

Slvs_hEntity SlvsSystem::add_line_segment(Slvs_hGroup group, Slvs_hEntity workplane, Slvs_hEntity point_a,
                                          Slvs_hEntity point_b) {
  const auto handle = static_cast<Slvs_hEntity>(entities_.size() + 1);
  return add_entity(Slvs_MakeLineSegment(handle, group, workplane, point_a, point_b));
}

// Constraints are numbered apart from entities, so constraint 1 and entity 1 can both exist.
Slvs_hConstraint SlvsSystem::add_constraint(Slvs_hGroup group, int type, Slvs_hEntity workplane, double value,
                                            Slvs_hEntity point_a, Slvs_hEntity point_b, Slvs_hEntity entity_a,
                                            Slvs_hEntity entity_b) {
  const auto handle = static_cast<Slvs_hConstraint>(constraints_.size() + 1);
  constraints_.push_back(
      Slvs_MakeConstraint(handle, group, type, workplane, value, point_a, point_b, entity_a, entity_b));
  return handle;
}

int SlvsSystem::solve(Slvs_hGroup group) {
  // The arrays are final here, so the pointers stay valid for the whole call.
  Slvs_System sys = {};
  // sys starts zeroed, so the fields not filled here stay null or zero.
  sys.param = params_.data();
  sys.params = static_cast<int>(params_.size());
  sys.entity = entities_.data();
  sys.entities = static_cast<int>(entities_.size());
  sys.constraint = constraints_.data();
  sys.constraints = static_cast<int>(constraints_.size());
  sys.result = SLVS_RESULT_INCONSISTENT;  // libslvs leaves it unset on some inputs
  Slvs_Solve(&sys, group);
  // Replaces the outcome of any earlier solve, whichever group that was for.
  result_ = sys.result;
  dof_ = sys.dof;
  return result_;
}

}  // namespace corvalen
