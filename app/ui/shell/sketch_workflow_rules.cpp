/*
 * Turns sketch and document state into the texts, records and names the sketch workflow uses. The
 * functions keep no state and change none of their inputs. The two record functions start from the
 * same export and append the same free lines; they differ in whether an empty export is replaced
 * by the default rectangle.
 */
#include "ui/shell/sketch_workflow_rules.h"

#include <set>

#include "core/features/sketch_feature.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/sketch_tools/sketch_tool_row.h"

namespace corvalen::ui {

SketchToolHint sketch_tool_hint(const QString& tool_id) {
  // An unknown tool id borrows the line tool's row, so a row is found for every id. If that row
  // has no status of its own, the general text still shows the id that was passed in.
  const SketchToolRow& row = sketch_tool_row(sketch_tool_of(tool_id).value_or(SketchTool::line));
  if (row.chosen_status) return {row.chosen_cursor, QString::fromUtf8(row.chosen_status)};
  return {row.chosen_cursor, QStringLiteral("Selected Tool: %1. Click on the canvas to draw.").arg(tool_id.toUpper())};
}

QString sketch_plane_label(const Value& plane_record) {
  if (!plane_record.is_object()) return QStringLiteral("Sketch Plane");
  for (const char* key : {"display_name", "name"}) {
    const auto found = plane_record.find(key);
    // A key that is missing, not a string or empty is passed over, so an empty display name still
    // lets the name be used.
    if (found != plane_record.end() && found->is_string() && !found->get<std::string>().empty())
      return QString::fromStdString(found->get<std::string>());
  }
  return QStringLiteral("Sketch Plane");
}

Value records_for_finish(const Value& exported_records) {
  if (exported_records.is_array() && !exported_records.empty()) return exported_records;
  return default_sketch_entities();
}

Value drawn_sketch_records(const SketchManager& sketch) {
  // An empty export stays empty here, so the default rectangle is not mistaken for something
  // drawn.
  Value records = sketch.export_entities_for_feature();
  for (const Value& line : sketch.unexported_line_records()) records.push_back(line);
  return records;
}

Value finished_sketch_records(const SketchManager& sketch) {
  // The rectangle is chosen on the export alone, before free lines are added, so it can be stored
  // together with such lines.
  Value records = records_for_finish(sketch.export_entities_for_feature());
  for (const Value& line : sketch.unexported_line_records()) records.push_back(line);
  return records;
}

std::string next_sketch_name(const Document& document, const std::string& prefix) {
  // Names from all three lists go into one set, as a new sketch must not share a name with any of
  // them.
  std::set<std::string> taken;
  for (const auto& feature : document.features) taken.insert(feature->name);
  for (const auto& entry : document.sketches) taken.insert(entry.first);
  for (const auto& entry : document.construction_planes) taken.insert(entry.first);
  // With two sketches and the prefix "Sketch" the search starts at "Sketch 3"; if a feature
  // already has that name, the result is "Sketch 4". The taken names are finite, so the loop ends.
  for (std::size_t n = document.sketches.size() + 1;; ++n) {
    std::string name = prefix + " " + std::to_string(n);
    if (taken.count(name) == 0) return name;
  }
}

int constraint_count(const SketchLists& sketch, const std::string& kind) {
  int count = 0;
  for (const SketchConstraint& constraint : sketch.constraints)
    if (constraint.c_type == kind) ++count;
  return count;
}

QString constraint_outcome(const QString& kind, const SketchManager& sketch, bool solved) {
  // This test comes first because a solve that had no constraint of this kind to work on says
  // nothing about it.
  if (constraint_count(sketch, kind.toStdString()) == 0)
    return QStringLiteral("No '%1' constraint to solve: this sketch records none (rectangles record theirs).")
        .arg(kind);
  if (!solved)
    return sketch.last_error_message.empty() ? QStringLiteral("Constraint could not be solved.")
                                             : QString::fromStdString("⚠ " + sketch.last_error_message);
  return QStringLiteral("SolveSpace constraint '%1' satisfied successfully.").arg(kind);
}

}  // namespace corvalen::ui
