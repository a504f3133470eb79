#pragma once
// The "distance" constraints that distance edits leave: at most one per unordered pair of entities.
#include "core/sketcher/sketch_lists.h"

namespace corvalen {

// A "distance" constraint whose entities, taken as a set, are {a, b}.
bool is_distance_constraint_of(const SketchConstraint& constraint, const SketchEntity& a, const SketchEntity& b);

// Gives the pair's constraint the value, or appends a new one [a, b].
void set_distance_constraint(SketchLists& sketch, const SketchEntity& a, const SketchEntity& b, double value);

// Removes every "distance" constraint of the pair.
void remove_distance_constraints(SketchLists& sketch, const SketchEntity& a, const SketchEntity& b);

}  // namespace corvalen
