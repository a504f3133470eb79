// The main window's answers to the inspector: confirm, edit, commit, cancel and live previews.
#include <exception>

#include "core/features/extrude_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/pattern_kinds.h"
#include "ui/qt_text.h"
#include "ui/shell/feature_edit_values.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// The name a picked plane record goes by in the reference combo.
std::string picked_reference_name(const Value& record) {
  // A missing name and a name that is not a string both give the fallback, so a malformed record
  // cannot throw here.
  const auto name = record.find("name");
  return name != record.end() && name->is_string() ? name->get<std::string>() : "Custom Plane";
}

}  // namespace

// A tool name that is unknown, or known but without a command row, is dropped silently.
void MainWindow::on_feature_panel_confirmed(const QString& tool, const Value& params) {
  const std::optional<Tool> known = known_tool(tool.toStdString());
  if (!known) return;
  if (const CommandRow* row = commands.command_for_tool(*known)) confirm(*row, params);
}

void MainWindow::confirm(const CommandRow& row, const Value& params) {
  try {
    // Patterns are tested before the edit state, since they change the open sketch and not a
    // document feature; an id left in editing_feature_id must not turn one into an edit.
    if (pattern_kind_of(row.tool)) {
      confirm_sketch_pattern(row.tool, params);
    } else if (editing_feature_id) {
      confirm_edit(params);
    } else {
      confirm_new_feature(row, params);
    }
  } catch (const std::exception& error) {
    // A value of the wrong type in the map; nothing was changed.
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Apply Feature"), QString::fromUtf8(error.what()));
  }
}

void MainWindow::confirm_sketch_pattern(Tool tool, const Value& params) {
  const std::vector<SketchEntity>& shapes = viewport->sketch_session().pattern_selected_entities;
  // The map's pattern values, the defaults for keys it lacks (the tool's kind for its type).
  PatternValues start;
  start.pattern_type = tool_name(tool);
  const PatternValues v = read_fields(PatternValues::fields(), params, Reading::Form, start);
  std::vector<PatternCopy> created;
  viewport->edit_sketch([&](SketchManager& sketch) {
    // A pattern type that is not recognised is treated as a grid.
    switch (pattern_kind_of(v.pattern_type).value_or(PatternKind::grid)) {
      case PatternKind::circular:
        created = sketch.create_circular_pattern(shapes, UV{v.center_x, v.center_y}, v.count, v.total_angle,
                                                 v.rotate_entities);
        break;
      case PatternKind::linear:
        created = sketch.create_linear_pattern(shapes, v.count_x, v.spacing_x, v.angle_deg, v.symmetric);
        break;
      case PatternKind::grid:
        created = sketch.create_grid_pattern(shapes, v.count_x, v.count_y, v.spacing_x, v.spacing_y, v.angle_deg,
                                             v.symmetric);
        break;
    }
  });
  // An empty result is the sign of failure. The sketch's own message is preferred, and the general
  // hint is used only when it left none.
  if (created.empty()) {
    const std::string& error = viewport->sketch().last_error_message;
    const QString message = error.empty()
                                ? QStringLiteral("Cannot create sketch pattern: draw at least one sketch shape first, "
                                                 "and ensure the total instance count is at least 2.")
                                : qt_text(error);
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Create Sketch Pattern"), message);
    return;
  }
  feature_panel->clear_error_banner();
  // The preview is dropped once the real copies exist, and the select tool ends the pattern
  // command. On failure neither happens, so the user can correct the values and try again.
  viewport->drop_sketch_pattern();
  ribbon->select_sketch_tool(sketch_tool_id(SketchTool::select));
  show_status(QStringLiteral("✔ Created %1 patterned sketch shape(s)! Use Ctrl+Z to undo.").arg(created.size()));
}

void MainWindow::confirm_edit(const Value& params) {
  // A copy, because editing_feature_id is reset further down.
  const std::string id = *editing_feature_id;
  const BaseFeature* feature = document->get_feature(id);
  if (!feature) {
    // The form keeps its values; with the edit state gone, OK creates the feature anew.
    editing_feature_id.reset();
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Update Feature"),
                         QStringLiteral("The feature being edited no longer exists; nothing was changed."));
    return;
  }
  // Copied before the edit, so the messages below do not depend on the feature pointer after the
  // document has changed.
  const std::string name = feature->name;
  const FeatureChange change = document->edit_feature(id, feature_edit_values(*feature, params));
  // editing_feature_id is left set on failure, so pressing OK again with corrected values still
  // edits the same feature.
  if (!change.ok()) {
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Update %1").arg(qt_text(name)), qt_text(change.error));
    return;
  }
  // The edit can succeed while features fail in the recompute; then the status names the failures
  // instead of announcing success.
  show_status_after_recompute(QStringLiteral("✔ Updated '%1' parameters and recomputed!").arg(qt_text(name)));
  editing_feature_id.reset();
  viewport->hide_extrude_arrow();
}

// Clears the command's preview, builds the feature through the row and commits it, with errors
// shown in the inspector.
void MainWindow::confirm_new_feature(const CommandRow& row, const Value& params) {
  if (row.feature_type == FeatureType::EXTRUDE) viewport->hide_extrude_arrow();
  if (row.feature_type == FeatureType::HOLE) viewport->set_hole_preview(Value());
  // Stays null unless the viewport pick matches the form. With "Plane 1" picked and "XY Plane"
  // then chosen in the list, the names differ and the builder gets no record, only the form's
  // name.
  Value reference;
  if (row.feature_type == FeatureType::PLANE) {
    // A viewport pick counts only while the form still names it; a reference chosen in the list replaces it.
    if (active_construction_ref_data && picked_reference_name(*active_construction_ref_data) ==
                                            get_string(params, key_of(&PlaneParams::reference_plane), "XY Plane"))
      reference = *active_construction_ref_data;
    // Cleared whether or not the pick was used, so it cannot reach a later command.
    active_construction_ref_data.reset();
  }
  NewFeature made;
  // A row without a builder leaves the result empty; commit_new_feature then skips the commit and
  // just resets the selection. Parameters that are not an object are replaced by an empty one.
  if (row.build) made = row.build(BuildInput{params.is_object() ? params : Value::object(), *document, reference});
  commit_new_feature(std::move(made), true);
}

// A failed commit returns before the reset at the end, so the picking mode and the chosen edges
// are still there for another attempt.
void MainWindow::commit_new_feature(NewFeature made, bool report_in_inspector) {
  // The recompute of the commit hides the sketches the feature consumes.
  if (made.feature && !_commit_3d_feature(std::move(made.feature), qt_text(made.success_message), made.zoom_fit,
                                          made.keep_edge_picker_on_error, report_in_inspector))
    return;
  viewport->set_selection_mode(SelectionMode::automatic);
  viewport->clear_edge_selection();
}

bool MainWindow::_commit_3d_feature(std::unique_ptr<BaseFeature> feature, const QString& success_message,
                                    bool zoom_fit, bool keep_edge_picker_on_error, bool report_in_inspector) {
  // Read before the move below, which leaves the pointer null; the error title still needs the
  // type.
  const FeatureType type = feature->feature_type;
  const FeatureChange change = document->add_feature_checked(std::move(feature));
  if (!change.ok()) {
    const QString error = qt_text(change.error);
    // Callers that work without the form pass false, so an error does not bring up an inspector
    // the user was not using.
    if (report_in_inspector) feature_panel->show();
    show_operation_error(qt_text(cannot_apply_title(type)), error);
    // Puts edge picking back on for features built from edges, so the selection can be corrected
    // at once.
    if (keep_edge_picker_on_error) viewport->set_selection_mode(SelectionMode::edge_picker);
    return false;
  }
  feature_panel->clear_error_banner();
  if (zoom_fit) viewport->zoom_to_fit();
  show_status(success_message);
  return true;
}

void MainWindow::on_edit_feature(const QString& feature_id) {
  const BaseFeature* feature = document->get_feature(feature_id.toStdString());
  if (!feature) return;
  if (feature->feature_type == FeatureType::SKETCH) {
    on_edit_sketch_feature(feature_id);
    return;
  }
  const CommandRow* row = commands.form_for(*feature);
  if (!row) return;  // sphere, combine and import have no form
  // Has to come before the id is set, as it resets editing_feature_id.
  begin_command();
  editing_feature_id = feature_id.toStdString();
  // The form is filled from the feature's stored parameters; prepare_command is skipped because
  // its presets describe a new feature.
  row->open_form(*feature_panel, FormInput{form_names(row->names), feature->parameters, sketch_names()});
}

// Inside a sketch only the pattern is dropped and the sketch stays open. Outside one, the viewport
// ends the solid command.
void MainWindow::on_feature_panel_cancelled() {
  editing_feature_id.reset();
  if (viewport->in_sketch()) {
    viewport->drop_sketch_pattern();
    ribbon->select_sketch_tool(sketch_tool_id(SketchTool::select));
  } else {
    viewport->end_solid_command();
  }
  show_status(QStringLiteral("Command cancelled."));
}

// Keeps the viewport's preview in step with the form while values are typed; nothing is committed.
// Names that match no tool become Tool::none and change nothing.
void MainWindow::on_feature_panel_param_changed(const QString& name, const Value& params) {
  const Tool tool = tool_of(name).value_or(Tool::none);
  if (tool == Tool::extrude) {
    viewport->set_extrude_arrow_distance(
        get_double(params, key_of(&ExtrudeParams::distance), ExtrudeParams{}.distance));
  } else if (tool == Tool::hole) {
    viewport->set_hole_preview(params);
  } else if (pattern_kind_of(tool)) {
    viewport->set_pattern_preview(params);
  }
}

// Commits straight from the arrow, using the last sketch in the document and default parameters
// except for the ones set here. Without a sketch there is nothing to extrude and the arrow stays.
void MainWindow::on_commit_gizmo_extrude() {
  if (document->sketches.empty()) return;
  ExtrudeParams arrow;
  arrow.sketch_name = document->sketches.back().first;
  // Read before hide_extrude_arrow below, while the arrow still holds the dragged value.
  arrow.distance = viewport->solid_preview().extrude_gizmo.distance;
  arrow.symmetric = false;
  arrow.operation = arrow_operation(arrow.distance);
  feature_panel->hide();
  viewport->hide_extrude_arrow();
  commit_new_feature(new_extrude(arrow, *document), false);
}

// Passes the viewport's picked edges on to the form. The count is filled into the text first;
// being a number, it cannot add a place marker that the body name would then fill.
void MainWindow::on_viewport_edge_selection_changed(const QString& body_name, const QList<int>& edge_indices) {
  feature_panel->select_body(body_name);
  feature_panel->set_selected_edges(std::vector<int>(edge_indices.begin(), edge_indices.end()));
  show_status(QStringLiteral("Selected %1 edge(s) on '%2'. Click more edges, or click OK / press Enter to apply.")
                  .arg(edge_indices.size())
                  .arg(body_name));
}

// Goes through the panel's own cancel so that leaving a mode in the viewport and pressing Cancel
// take the same route. With the panel hidden there is no command form to cancel.
void MainWindow::on_viewport_mode_cancelled() {
  if (!feature_panel->isHidden()) feature_panel->on_cancel_clicked();
}

}  // namespace corvalen::ui
