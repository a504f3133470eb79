#pragma once
// Reopening a sketch: its entity records rebuilt into a sketch manager, the inverse of the export.
#include "core/sketcher/sketch_manager.h"
#include "core/value.h"

namespace corvalen {

// Drops every shape but the projected lines and their points, with constraints, dimensions, patterns'
// polygons, artwork, kept records, the action history and the undo and redo stacks.
void clear_all_but_projected(SketchManager& manager);

// Rebuilds each record in order with the manager's own operations, one undoable step per shape.
// Attributes the shapes do not model (a rectangle's angle, a circle's subtract) stay on the shape;
// artwork goes to `logos`; a plain "line" record becomes a free line and an open "polygon" its chain of
// free lines; records the sketcher cannot rebuild (other wire records, a polygon without three points,
// unknown or unreadable records) go to `kept_records`. The export then gives the records back.
void rebuild_entity_records(SketchManager& manager, const Value& records);

}  // namespace corvalen
