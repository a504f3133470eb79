/*
 * Finds, sets and removes the distance constraint of a pair of entities. Setting and removing
 * share one order-independent match, so an edit made as (b, a) reaches the constraint stored as
 * [a, b].
 */
#include "core/sketcher/sketch_distance_constraints.h"

#include <algorithm>

namespace corvalen {

bool is_distance_constraint_of(const SketchConstraint& constraint, const SketchEntity& a, const SketchEntity& b) {
  if (constraint.c_type != ConstraintType::DISTANCE) return false;
  const auto& held = constraint.entities;
  const auto has = [&held](const SketchEntity& e) { return std::find(held.begin(), held.end(), e) != held.end(); };
  // all_of is also true for an empty list, so both has() tests are needed. [b, a] matches, [a, b,
  // c] does not.
  const bool only_pair = std::all_of(held.begin(), held.end(), [&](const SketchEntity& e) { return e == a || e == b; });
  return only_pair && has(a) && has(b);
}

void set_distance_constraint(SketchLists& sketch, const SketchEntity& a, const SketchEntity& b, double value) {
  for (SketchConstraint& constraint : sketch.constraints) {
    if (is_distance_constraint_of(constraint, a, b)) {
      constraint.value = value;
      // Stops at the first match, so the list does not grow when a pair is edited again.
      return;
    }
  }
  sketch.constraints.push_back({ConstraintType::DISTANCE, {a, b}, value});
}

void remove_distance_constraints(SketchLists& sketch, const SketchEntity& a, const SketchEntity& b) {
  std::erase_if(sketch.constraints, [&](const SketchConstraint& c) { return is_distance_constraint_of(c, a, b); });
}

}  // namespace corvalen
