#pragma once
// The shape kinds a sketch stores as entity records, one row each: the record's stored type and what the
// sketch feature, the record rebuild, the undo history and the export do with shapes of that kind. A new
// kind is a new row in sketch_shape_kinds.cpp plus its shape's own functions (sketch_shape_kind_parts.h).
#include <string>
#include <string_view>
#include <vector>

#include <TopoDS_Wire.hxx>

#include "core/sketcher/sketch_lists.h"
#include "core/value.h"

namespace corvalen {

namespace kernel {
class SketchProfile;
}
class SketchManager;

// What the sketch feature builds from a record of the kind.
struct ShapeKindProfile {
  // Adds the record's faces to the profile in the sketch's own frame, what it leaves out to `notes`;
  // null for a kind that gives no face.
  void (*add_faces)(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
  // The record's open paths for the open-wire fallback; null where the fallback's polyline reader serves.
  std::vector<TopoDS_Wire> (*open_paths)(const Value& record);
};

// A history entry kind and its reversal: false when the entry's shape is no longer in the sketch.
struct HistoryReversal {
  const char* entry_kind;
  bool (*reverse)(SketchLists& sketch, const SketchEntity& shape);
};

// What the export writes of the sketch's shapes of the kind.
struct ShapeKindExport {
  // Appends their records in sketch order; null when another row's records hold them.
  void (*write)(const SketchLists& sketch, Value& records);
  // Whether shapes of the kind alone make a closed profile; null when they never do.
  bool (*closes_profile)(const SketchLists& sketch);
};

struct SketchShapeKind {
  const char* stored_name;  // the record's "type"
  ShapeKindProfile profile;
  // Rebuilds the record with the manager's own operations; false when the sketcher has no shape for it.
  bool (*rebuild)(SketchManager& manager, const Value& record);
  std::vector<HistoryReversal> history;  // the entries the manager's creators record for the kind
  ShapeKindExport output;
};

// Every kind, in the order the export writes them.
const std::vector<SketchShapeKind>& sketch_shape_kinds();

// The row of a record type; null for a type that no row has.
const SketchShapeKind* find_shape_kind(std::string_view stored_name);

// The reversal of a history entry kind; null for an entry that no row reverses.
const HistoryReversal* find_history_reversal(std::string_view entry_kind);

}  // namespace corvalen
