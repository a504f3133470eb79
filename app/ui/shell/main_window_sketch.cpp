// The sketch workflow: plane choice, sketch mode and its tools, constraints, Finish and Cancel,
// reopening a sketch for editing, artwork import, and closing open commands before the design changes.
#include <iostream>
#include <memory>

#include <QDir>
#include <QFileInfo>

#include "core/features/sketch_feature.h"
#include "core/records.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "ui/dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/pattern_kinds.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/shell/sketch_plane_options.h"
#include "ui/shell/sketch_workflow_rules.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

const QString ARTWORK_FILTER = QStringLiteral("Vector Artwork Files (*.svg *.dxf)");

// The artwork starts at the sketch's origin at scale 1. on_import_logo puts the same record into
// an open sketch or into a new sketch feature.
Value artwork_record(const QString& path) {
  return {{"type", "svg_logo"}, {"file_path", path.toStdString()}, {"center_x", 0.0}, {"center_y", 0.0}, {"scale", 1.0}};
}

// The status text followed by what the sketch's artwork left out, each a sentence of its own.
QString with_notes(QString text, const BaseFeature* sketch) {
  // A null sketch adds nothing and the text comes back as given.
  if (sketch)
    for (const std::string& note : sketch->notes) text += QLatin1Char(' ') + QString::fromStdString(note);
  return text;
}

// The plane a stored sketch lies on: its plane record, else the origin or construction plane it names.
Value stored_sketch_plane(const Document& document, const BaseFeature& sketch) {
  // An empty object counts as no plane record, so the lookup goes on to the plane's name. Origin
  // names are tried before the document's construction planes; if neither matches, the result is a
  // null record.
  const Value plane_data = sketch.parameters.value(key_of(&SketchParams::plane_data), Value());
  if (plane_data.is_object() && !plane_data.empty()) return plane_data;
  const std::string plane_name = get_string(sketch.parameters, key_of(&SketchParams::plane_name), "XY Plane");
  if (is_origin_plane_name(plane_name)) return origin_plane_record(plane_name);
  if (const Value* construction = document.construction_planes.find(plane_name)) return *construction;
  return Value();
}

}  // namespace

void MainWindow::connect_sketch_signals() {
  // Some commands can come from two places. Constraints arrive from the ribbon or the viewport,
  // and a plane from a click in the viewport or from the panel's list; each pair ends in one
  // handler, so both ways behave alike.
  connect(ribbon, &RibbonBar::sketch_tool_selected, this, &MainWindow::on_sketch_tool_changed);
  connect(ribbon, &RibbonBar::finish_sketch_requested, this, &MainWindow::on_finish_sketch);
  connect(ribbon, &RibbonBar::cancel_sketch_requested, this, &MainWindow::on_cancel_sketch);
  connect(ribbon, &RibbonBar::apply_constraint_requested, this, &MainWindow::on_apply_constraint);
  connect(viewport, &Viewport3D::constraint_requested, this, &MainWindow::on_apply_constraint);
  connect(viewport, &Viewport3D::dimension_edit_requested, this, &MainWindow::on_dimension_edit);
  connect(viewport, &Viewport3D::sketch_note, this, [this](const QString& message) { show_status(message); });
  connect(viewport, &Viewport3D::plane_picked, this, &MainWindow::on_plane_selected_from_panel);
  // The signal's second number is dropped because the handler counts the patternable entities
  // itself.
  connect(viewport, &Viewport3D::pattern_selection_changed, this,
          [this](int selected_count, int) { on_pattern_selection_changed(selected_count); });
  connect(viewport, &Viewport3D::pattern_center_picked, this, &MainWindow::on_pattern_center_picked);
  connect(feature_panel, &FeatureInspectorPanel::plane_selected, this, &MainWindow::on_plane_selected_from_panel);
  connect(feature_panel, &FeatureInspectorPanel::pattern_select_all_requested, this, &MainWindow::on_pattern_select_all);
  connect(feature_panel, &FeatureInspectorPanel::pattern_clear_selection_requested, this,
          &MainWindow::on_pattern_clear_selection);
  connect(feature_panel, &FeatureInspectorPanel::pattern_pick_center_toggled, this,
          &MainWindow::on_pattern_pick_center_toggled);
}

void MainWindow::on_start_interactive_sketch() {
  // The user is asked only when a sketch is open, and a refusal leaves that sketch as it was.
  // cancel_open_sketch_and_form asks nothing, so the question has to come before it.
  if (viewport->in_sketch() && !may_drop_open_sketch()) return;
  cancel_open_sketch_and_form();
  const std::vector<Value> options = sketch_plane_options(*document, std::cout);
  // Both ways to choose stay open at once: a click on a surface in the viewport and the list in
  // the panel. Either one leads to on_plane_selected_from_panel.
  viewport->set_selection_mode(SelectionMode::plane_picker);
  feature_panel->show_plane_selector(options);
  show_status(QStringLiteral(
      "SKETCH: Click any surface directly on a 3D model with your mouse, or pick an origin plane."));
}

void MainWindow::on_plane_selected_from_panel(const Value& plane_record) {
  // A plane can also be picked while a sketch is open. That sketch is closed first, and before the
  // new plane is stored, because close_sketch_mode clears active_sketch_plane_data.
  if (viewport->in_sketch()) {
    if (!may_drop_open_sketch()) return;
    close_sketch_mode();
  }
  feature_panel->hide();
  // With no feature being edited, on_finish_sketch stores the drawing as a new sketch instead of
  // updating an old one.
  editing_sketch_feature.reset();
  active_sketch_plane_data = plane_record;
  viewport->enter_sketch_mode(plane_record);
  // Runs once the new sketch is entered, so what it remembers is the state before the user draws
  // anything.
  remember_opened_sketch();
  ribbon->set_sketch_mode(true);
  shortcut_palette->set_sketch_open(true);
  show_status(QStringLiteral("SKETCH MODE on %1. Draw with Rectangle (R), Line (L), Circle (C).")
                  .arg(sketch_plane_label(plane_record)));
}

void MainWindow::on_sketch_tool_changed(const QString& tool_id) {
  const std::optional<SketchTool> tool = sketch_tool_of(tool_id);
  // An unknown id is only logged. The viewport then gets no tool, and any pattern form and preview
  // are put away below.
  if (!tool) qWarning("Unknown sketch tool '%s'", qPrintable(tool_id));
  const SketchToolHint hint = sketch_tool_hint(tool_id);
  viewport->use_sketch_tool(tool, hint.cursor);
  // A pattern tool opens its form, and the preview is drawn from the form's values. The count and
  // the preview are set after the form is shown, so they apply to the tool just chosen.
  if (tool && pattern_kind_of(*tool)) {
    const int selected = static_cast<int>(viewport->sketch_session().pattern_selected_entities.size());
    feature_panel->show_sketch_pattern(tool_id);
    feature_panel->update_pattern_selection_count(selected, patternable_count());
    viewport->set_pattern_preview(feature_panel->_gather_sketch_pattern_params());
  } else {
    // The panel is shared with other forms, so it is hidden only if it shows a pattern tool's
    // form.
    if (!feature_panel->isHidden() && pattern_kind_of(feature_panel->current_tool())) feature_panel->hide();
    viewport->set_pattern_preview(Value());
  }
  show_status(hint.status);
}

// Counted from the sketch on each call, so the total follows shapes drawn or deleted since the
// form opened.
int MainWindow::patternable_count() const {
  return static_cast<int>(viewport->sketch().get_patternable_entities().size());
}

void MainWindow::on_pattern_selection_changed(int selected_count) {
  feature_panel->update_pattern_selection_count(selected_count, patternable_count());
}

void MainWindow::on_pattern_select_all() {
  viewport->select_pattern_shapes(viewport->sketch().get_patternable_entities());
  // The selection is read back from the session, and its size serves as both the selected count
  // and the total.
  const int count = static_cast<int>(viewport->sketch_session().pattern_selected_entities.size());
  feature_panel->update_pattern_selection_count(count, count);
}

void MainWindow::on_pattern_clear_selection() {
  viewport->select_pattern_shapes({});
  feature_panel->update_pattern_selection_count(0, patternable_count());
}

void MainWindow::on_pattern_pick_center_toggled(bool on) {
  viewport->pick_pattern_center(on);
  if (on)
    show_status(QStringLiteral(
        "REVOLVE PATTERN: Click any point in the 2D sketch canvas to set the Center of Revolution."));
}

void MainWindow::on_pattern_center_picked(double u, double v) {
  feature_panel->set_pattern_center(u, v);
  // One click sets one centre: picking ends here, so the next click in the canvas does not move it
  // again.
  viewport->pick_pattern_center(false);
  show_status(QStringLiteral("REVOLVE PATTERN: Picked center of revolution at (X: %1, Y: %2 mm).")
                  .arg(QString::fromStdString(signed_one_decimal(u)), QString::fromStdString(signed_one_decimal(v))));
}

void MainWindow::on_dimension_edit(const SketchEntity&) {
  // The entry frame opens with the next click: on a second entity for a distance, else for this one alone.
  show_status(QStringLiteral(
      "DIMENSION: Click a second entity for the distance between them, or click again to size this one."));
}

void MainWindow::on_apply_constraint(const QString& constraint_kind) {
  if (!viewport->in_sketch()) {
    show_status(QStringLiteral("Constraints apply inside a sketch: click 'Create Sketch' first."));
    return;
  }
  // The command adds no constraint; it solves the sketch with those it already holds. With none of
  // the requested kind the solver is not run, `solved` stays false, and constraint_outcome words
  // the status from that.
  const bool has_kind = constraint_count(viewport->sketch(), constraint_kind.toStdString()) > 0;
  bool solved = false;
  viewport->edit_sketch([&](SketchManager& sketch) { solved = has_kind && sketch.solve(); });
  show_status(constraint_outcome(constraint_kind, viewport->sketch(), solved));
}

void MainWindow::on_finish_sketch() {
  if (!viewport->in_sketch()) return;
  // The drawing is taken from the viewport before anything is changed. Both ways below store these
  // same records, and each failure returns with sketch mode still open, so the user can correct
  // the drawing and finish again.
  const Value records = finished_sketch_records(viewport->sketch());
  std::string name;
  const BaseFeature* finished = nullptr;
  if (editing_sketch_feature) {
    const BaseFeature* edited = document->get_feature(*editing_sketch_feature);
    if (!edited) {
      // The feature may have been deleted while its sketch was open. Dropping the id makes the
      // next Finish take the new-sketch branch, so the drawing can still be kept.
      editing_sketch_feature.reset();
      show_operation_error(QStringLiteral("Cannot Finish Sketch"),
                           QStringLiteral("The sketch being edited was deleted. Finish again to store the drawing "
                                          "as a new sketch, or cancel it."));
      return;
    }
    name = edited->name;
    finished = edited;
    // Only the entities are handed over, since editing does not move the sketch to another plane.
    const FeatureChange change =
        document->edit_feature(*editing_sketch_feature, Value{{key_of(&SketchParams::entities), records}});
    if (!change.ok()) {
      show_operation_error(QStringLiteral("Cannot Update %1").arg(QString::fromStdString(name)),
                           QString::fromStdString(change.error));
      return;
    }
  } else {
    // The plane chosen for this sketch comes first; without one, the plane the viewport is drawing
    // on is used.
    const Value plane =
        active_sketch_plane_data ? *active_sketch_plane_data : viewport->sketch_session().active_plane_info;
    name = next_sketch_name(*document, "Sketch");
    SketchParams params;
    params.plane_name = get_string(plane, "name", "Sketch Plane");
    params.entities = records;
    params.plane_data = plane;
    auto sketch_feature = std::make_unique<SketchFeature>(name, params);
    // The pointer is taken before the move, because the document receives the feature in the next
    // step. It is used only after the add has succeeded, to read the sketch's notes.
    finished = sketch_feature.get();
    const FeatureChange change = document->add_feature_checked(std::move(sketch_feature));
    if (!change.ok()) {
      show_operation_error(QStringLiteral("Cannot Apply Sketch"), QString::fromStdString(change.error));
      return;
    }
  }
  // Reached only when the document has accepted the sketch. Leaving sketch mode earlier would lose
  // the drawing on an error.
  editing_sketch_feature.reset();
  close_sketch_mode();
  viewport->clear_selection();  // the next profile command takes this sketch, not the face it was drawn on
  show_status_after_recompute(with_notes(
      QStringLiteral("✔ Finished '%1'! Click Extrude, Revolve, or other Solid tools to create 3D features.")
          .arg(QString::fromStdString(name)),
      finished));
}

void MainWindow::on_cancel_sketch() {
  if (!may_drop_open_sketch()) return;
  editing_sketch_feature.reset();
  close_sketch_mode();
  show_status(QStringLiteral("Sketch cancelled. Changes discarded."));
}

// Puts the window back into its state outside a sketch and throws the drawing away without asking.
// It leaves editing_sketch_feature alone, so callers reset that themselves, and a caller that
// wants to keep the drawing must store it first.
void MainWindow::close_sketch_mode() {
  viewport->exit_sketch_mode();
  opened_sketch_records_.reset();
  refresh_modified_mark(false);
  ribbon->set_sketch_mode(false);
  shortcut_palette->set_sketch_open(false);
  viewport->hide_extrude_arrow();
  viewport->drop_sketch_pattern();
  active_sketch_plane_data.reset();
  feature_panel->hide();
}

void MainWindow::on_edit_sketch_feature(const QString& feature_id) {
  const std::string id = feature_id.toStdString();
  const BaseFeature* feature = document->get_feature(id);
  // An id that is gone or belongs to another kind of feature is ignored.
  if (!feature || feature->feature_type != FeatureType::SKETCH) return;
  if (viewport->in_sketch() && !may_drop_open_sketch()) return;
  cancel_open_sketch_and_form();
  // Set after cancel_open_sketch_and_form, which clears it. From here on, Finish updates this
  // feature.
  editing_sketch_feature = id;
  const Value plane_data = feature->parameters.value(key_of(&SketchParams::plane_data), Value());
  // Only a stored plane record is kept here. A plane found by name goes to the viewport alone,
  // whose session then supplies it if the sketch has to be stored as a new one.
  if (plane_data.is_object() && !plane_data.empty()) active_sketch_plane_data = plane_data;
  viewport->enter_sketch_mode(stored_sketch_plane(*document, *feature));
  ribbon->set_sketch_mode(true);
  shortcut_palette->set_sketch_open(true);
  viewport->edit_sketch([&](SketchManager& sketch) {
    // The drawing is emptied before the stored entities are rebuilt, so none appears twice.
    // Projected geometry is left in place.
    clear_all_but_projected(sketch);
    rebuild_entity_records(sketch, feature->parameters.value(key_of(&SketchParams::entities), Value::array()));
  });
  // Comes after the rebuild, so the remembered state is the stored sketch as loaded and loading it
  // does not count as a change.
  remember_opened_sketch();
  show_status(QStringLiteral("Editing '%1': Modify geometry or dimensions, then click '✔ Finish Sketch' to recompute.")
                  .arg(QString::fromStdString(feature->name)));
}

void MainWindow::on_import_logo() {
  const QString path = ask_open_file(this, QStringLiteral("Import Logo / Artwork"), QDir::homePath(), ARTWORK_FILTER);
  if (path.isEmpty()) return;
  const QString file_name = QFileInfo(path).fileName();
  // With a sketch open the artwork joins the drawing and reaches the document only on Finish.
  // Otherwise a new sketch holding just the artwork is added to the document at once.
  if (viewport->in_sketch()) {
    viewport->edit_sketch([&](SketchManager& sketch) {
      // The undo state is saved before the artwork is added, so one undo takes it out again.
      sketch.push_undo_state();
      sketch.logos.push_back(artwork_record(path));
    });
    show_status(QStringLiteral("✔ Imported logo: %1! Click '✔ Finish Sketch' to extrude or emboss.").arg(file_name));
    return;
  }
  const std::string name = next_sketch_name(*document, "Logo Sketch");
  SketchParams params;
  // Only the plane's name is set. stored_sketch_plane can find a plane by name when a sketch has
  // no plane record.
  params.plane_name = "XY Plane";
  params.entities = Value::array({artwork_record(path)});
  auto sketch_feature = std::make_unique<SketchFeature>(name, params);
  // Taken before the move, as in on_finish_sketch, to read the notes once the document has
  // accepted the sketch.
  const BaseFeature* created = sketch_feature.get();
  const FeatureChange change = document->add_feature_checked(std::move(sketch_feature));
  if (!change.ok()) {
    show_operation_error(QStringLiteral("Cannot Apply Sketch"), QString::fromStdString(change.error));
    return;
  }
  show_status(with_notes(
      QStringLiteral("✔ Created '%1' from %2! Ready to Extrude or Emboss.").arg(QString::fromStdString(name), file_name),
      created));
}

// Discards an open sketch without asking, so callers must first get consent through
// may_drop_open_sketch or may_replace_design. Closing the sketch also hides the panel, so a form
// is cancelled through its own handler only when no sketch is open.
void MainWindow::cancel_open_sketch_and_form() {
  if (viewport->in_sketch())
    close_sketch_mode();
  else if (!feature_panel->isHidden())
    feature_panel->on_cancel_clicked();
  editing_feature_id.reset();
  editing_sketch_feature.reset();
  active_sketch_plane_data.reset();
}

// Also drops the construction reference, the running solid command and the selection, which belong
// to the design as it stands. It must run before the document is replaced or loaded into.
void MainWindow::leave_open_commands() {
  cancel_open_sketch_and_form();
  active_construction_ref_data.reset();
  viewport->end_solid_command();
  viewport->clear_selection();
}

}  // namespace corvalen::ui
