#pragma once
// Decisions of the sketch workflow that need no window: tool cursors and hints, the records a
// finished sketch stores, names for new sketches and the constraint command's outcome.
#include <string>

#include <QString>
#include <Qt>

#include "core/document/document.h"
#include "core/sketcher/sketch_lists.h"
#include "core/sketcher/sketch_manager.h"
#include "core/value.h"

namespace corvalen::ui {

struct SketchToolHint {
  Qt::CursorShape cursor = Qt::CrossCursor;
  QString status;
};

SketchToolHint sketch_tool_hint(const QString& tool_id);

// The plane's label in status lines: its display name, else its name, else "Sketch Plane".
QString sketch_plane_label(const Value& plane_record);

// The exported records, or the one 50 x 30 rectangle at the plane origin when there are none.
Value records_for_finish(const Value& exported_records);

// What the sketch holds as records: the export, then a "line" record for each free line that no
// exported record holds. Two sketches that give the same records show the same drawing.
Value drawn_sketch_records(const SketchManager& sketch);

// What Finish stores: the export (or the default rectangle), then the lines the export leaves out.
Value finished_sketch_records(const SketchManager& sketch);

// "{prefix} N" with N the number of the document's sketches plus 1, raised until no feature, sketch
// or construction plane carries the name.
std::string next_sketch_name(const Document& document, const std::string& prefix);

// The status line of the Horizontal or Vertical command, which solves the constraints the sketch
// records; `solved` is read only when the sketch records a constraint of that kind. An unsolved sketch's
// reason, when it gave one, is the status.
QString constraint_outcome(const QString& kind, const SketchManager& sketch, bool solved);
int constraint_count(const SketchLists& sketch, const std::string& kind);

}  // namespace corvalen::ui
