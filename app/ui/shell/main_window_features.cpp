// The main window's answers to the inspector: confirm, edit, commit, cancel and live previews.
#include <exception>
#include <functional>
#include <map>

#include "core/features/extrude_feature.h"
#include "core/features/primitive_features.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

bool is_pattern_tool(const QString& tool) {
  return tool == QLatin1String("grid_pattern") || tool == QLatin1String("circular_pattern") ||
         tool == QLatin1String("linear_pattern");
}

bool is_plane_tool(const QString& tool) {
  return tool == QLatin1String("offset_plane") || tool == QLatin1String("angle_plane") ||
         tool == QLatin1String("midplane");
}

// The name a picked plane record goes by in the reference combo.
std::string picked_reference_name(const Value& record) {
  const auto name = record.find("name");
  return name != record.end() && name->is_string() ? name->get<std::string>() : "Custom Plane";
}

}  // namespace

void MainWindow::on_feature_panel_confirmed(const QString& tool, const Value& params) {
  try {
    if (is_pattern_tool(tool)) {
      confirm_sketch_pattern(tool, params);
    } else if (editing_feature_id) {
      confirm_edit(params);
    } else {
      confirm_new_feature(tool, params);
    }
  } catch (const std::exception& error) {
    // A value of the wrong type in the map; nothing was changed.
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Apply Feature"), QString::fromUtf8(error.what()));
  }
}

void MainWindow::confirm_sketch_pattern(const QString& tool, const Value& params) {
  SketchManager* sketch = viewport->sketch_manager.get();
  if (!sketch) return;
  const std::vector<SketchEntity>& shapes = viewport->pattern_selected_entities;
  const std::string kind = get_string(params, "pattern_type", tool.toStdString());
  std::vector<PatternCopy> created;
  if (kind == "circular_pattern") {
    const UV center{get_double(params, "center_x", 0.0), get_double(params, "center_y", 0.0)};
    created = sketch->create_circular_pattern(shapes, center, get_int(params, "count", 6),
                                              get_double(params, "total_angle", 360.0),
                                              get_bool(params, "rotate_entities", true));
  } else if (kind == "linear_pattern") {
    created = sketch->create_linear_pattern(shapes, get_int(params, "count_x", 3), get_double(params, "spacing_x", 25.0),
                                            get_double(params, "angle_deg", 0.0), get_bool(params, "symmetric", false));
  } else {
    created = sketch->create_grid_pattern(shapes, get_int(params, "count_x", 3), get_int(params, "count_y", 2),
                                          get_double(params, "spacing_x", 25.0), get_double(params, "spacing_y", 25.0),
                                          get_double(params, "angle_deg", 0.0), get_bool(params, "symmetric", false));
  }
  if (created.empty()) {
    const QString message = sketch->last_error_message.empty()
                                ? QStringLiteral("Cannot create sketch pattern: draw at least one sketch shape first, "
                                                 "and ensure the total instance count is at least 2.")
                                : q(sketch->last_error_message);
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Create Sketch Pattern"), message);
    return;
  }
  feature_panel->clear_error_banner();
  viewport->pattern_preview_params = Value();
  viewport->pattern_selected_entities.clear();
  viewport->pattern_picking_center = false;
  ribbon->select_sketch_tool(QStringLiteral("select"));
  viewport->update();
  show_status(QStringLiteral("✔ Created %1 patterned sketch shape(s)! Use Ctrl+Z to undo.").arg(created.size()));
}

void MainWindow::confirm_edit(const Value& params) {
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
  const std::string name = feature->name;
  Value values = params;
  // A reference chosen in the list replaces the plane record picked when the plane was made.
  if (feature->feature_type == FeatureType::PLANE && params.contains("reference_plane") &&
      params["reference_plane"] != feature->parameters.value("reference_plane", Value()))
    values["reference_data"] = nullptr;
  const FeatureChange change = document->edit_feature(id, values);
  if (!change.ok()) {
    feature_panel->show();
    show_operation_error(QStringLiteral("Cannot Update %1").arg(q(name)), q(change.error));
    return;
  }
  show_status(QStringLiteral("✔ Updated '%1' parameters and recomputed!").arg(q(name)));
  editing_feature_id.reset();
  viewport->extrude_gizmo.set_active(false);
  viewport->update();
}

void MainWindow::confirm_new_feature(const QString& tool, const Value& params) {
  if (tool == QLatin1String("extrude")) viewport->extrude_gizmo.set_active(false);
  if (tool == QLatin1String("hole")) viewport->hole_preview_params = Value();
  Value reference;
  if (is_plane_tool(tool)) {
    // A viewport pick counts only while the form still names it; a reference chosen in the list replaces it.
    if (active_construction_ref_data &&
        picked_reference_name(*active_construction_ref_data) == get_string(params, "reference_plane", "XY Plane"))
      reference = *active_construction_ref_data;
    active_construction_ref_data.reset();
  }
  NewFeature made = build_new_feature(tool.toStdString(), params, *document, reference);
  bool committed = true;
  if (made.feature) {
    committed = _commit_3d_feature(std::move(made.feature), q(made.success_message), made.zoom_fit,
                                   made.keep_edge_picker_on_error);
    if (committed)
      for (const std::string& sketch : made.consumed_sketches)
        if (SketchRecord* record = document->sketches.find(sketch)) record->visible = false;
  }
  if (is_plane_tool(tool)) viewport->update();
  if (!committed) return;
  viewport->set_selection_mode("auto");
  viewport->clear_edge_selection();
}

bool MainWindow::_commit_3d_feature(std::unique_ptr<BaseFeature> feature, const QString& success_message,
                                    bool zoom_fit, bool keep_edge_picker_on_error) {
  return commit_feature(std::move(feature), success_message, zoom_fit, keep_edge_picker_on_error, true);
}

bool MainWindow::commit_feature(std::unique_ptr<BaseFeature> feature, const QString& success_message, bool zoom_fit,
                                bool keep_edge_picker_on_error, bool report_in_inspector) {
  const FeatureType type = feature->feature_type;
  const FeatureChange change = document->add_feature_checked(std::move(feature));
  if (!change.ok()) {
    const QString error = q(change.error);
    if (report_in_inspector) feature_panel->show();
    show_operation_error(q(cannot_apply_title(type)), error);
    if (keep_edge_picker_on_error) viewport->set_selection_mode("edge_picker");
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
  using Opener = std::function<void(MainWindow&, const Value&)>;
  const auto profiles = [](void (FeatureInspectorPanel::*show)(const QStringList&, const Value&)) -> Opener {
    return [show](MainWindow& w, const Value& stored) {
      (w.feature_panel->*show)(w._get_available_profiles_and_surfaces(), stored);
    };
  };
  const auto bodies = [](void (FeatureInspectorPanel::*show)(const QStringList&, const Value&)) -> Opener {
    return [show](MainWindow& w, const Value& stored) { (w.feature_panel->*show)(w.body_names(), stored); };
  };
  using Panel = FeatureInspectorPanel;
  static const std::map<FeatureType, Opener> OPENERS{
      {FeatureType::BOX, [](MainWindow& w, const Value& stored) { w.feature_panel->show_box(stored); }},
      {FeatureType::CYLINDER, [](MainWindow& w, const Value& stored) { w.feature_panel->show_cylinder(stored); }},
      {FeatureType::EXTRUDE, profiles(&Panel::show_extrude)},
      {FeatureType::REVOLVE, profiles(&Panel::show_revolve)},
      {FeatureType::SWEEP, profiles(&Panel::show_sweep)},
      {FeatureType::LOFT, profiles(&Panel::show_loft)},
      {FeatureType::RIB, profiles(&Panel::show_rib)},
      {FeatureType::EMBOSS, profiles(&Panel::show_emboss)},
      {FeatureType::FILLET, bodies(&Panel::show_fillet)},
      {FeatureType::CHAMFER, bodies(&Panel::show_chamfer)},
      {FeatureType::SHELL, bodies(&Panel::show_shell)},
      {FeatureType::MIRROR, bodies(&Panel::show_mirror)},
      {FeatureType::MOVE, bodies(&Panel::show_move)},
      {FeatureType::SCALE, bodies(&Panel::show_scale)},
      {FeatureType::HOLE,
       [](MainWindow& w, const Value& stored) { w.feature_panel->show_hole(w.body_names(), stored, w.sketch_names()); }},
      {FeatureType::PLANE,
       [](MainWindow& w, const Value& stored) {
         const std::string type = stored.value("plane_type", Value()).is_string() ? stored["plane_type"].get<std::string>()
                                                                                 : std::string();
         auto show = &Panel::show_offset_plane;
         if (type == "angle") show = &Panel::show_angle_plane;
         if (type == "midplane") show = &Panel::show_midplane;
         (w.feature_panel->*show)(w._get_available_construction_planes(), stored);
       }},
  };
  const auto opener = OPENERS.find(feature->feature_type);
  if (opener == OPENERS.end()) return;  // sphere, combine and import have no form
  begin_command();
  editing_feature_id = feature_id.toStdString();
  opener->second(*this, feature->parameters);
}

void MainWindow::on_feature_panel_cancelled() {
  editing_feature_id.reset();
  if (viewport->is_sketch_mode) {
    viewport->pattern_preview_params = Value();
    viewport->pattern_selected_entities.clear();
    viewport->pattern_picking_center = false;
    ribbon->select_sketch_tool(QStringLiteral("select"));
  } else {
    viewport->set_selection_mode("auto");
    viewport->clear_edge_selection();
    viewport->hole_preview_params = Value();
    if (viewport->extrude_gizmo.visible) viewport->extrude_gizmo.set_active(false);
  }
  viewport->update();
  show_status(QStringLiteral("Command cancelled."));
}

void MainWindow::on_feature_panel_param_changed(const QString& tool, const Value& params) {
  if (tool == QLatin1String("extrude")) {
    viewport->extrude_gizmo.distance = get_double(params, "distance", 25.0);
  } else if (tool == QLatin1String("hole")) {
    viewport->hole_preview_params = params;
  } else if (is_pattern_tool(tool)) {
    viewport->pattern_preview_params = params;
  } else {
    return;
  }
  viewport->update();
}

void MainWindow::on_commit_gizmo_extrude() {
  if (document->sketches.empty()) return;
  ExtrudeParams extrude;
  extrude.sketch_name = document->sketches.back().first;
  extrude.distance = viewport->extrude_gizmo.distance;
  extrude.symmetric = false;
  extrude.operation = extrude.distance < 0 ? "Cut" : "Join";
  const std::string name = document->unique_name("Extrude");
  document->sketches.back().second.visible = false;
  viewport->extrude_gizmo.set_active(false);
  feature_panel->hide();
  const QString message = QStringLiteral("✔ Extrude feature '%1' (%2 %3 mm) created!")
                              .arg(q(name), q(extrude.operation), q(signed_one_decimal(extrude.distance)));
  commit_feature(std::make_unique<ExtrudeFeature>(name, extrude), message, true, false, false);
}

void MainWindow::on_viewport_edge_selection_changed(const QString& body_name, const QList<int>& edge_indices) {
  if (QComboBox* bodies = feature_panel->combo_body; bodies && !body_name.isEmpty()) {
    const int index = bodies->findText(body_name);
    if (index >= 0) bodies->setCurrentIndex(index);
  }
  feature_panel->set_selected_edges(std::vector<int>(edge_indices.begin(), edge_indices.end()));
  show_status(QStringLiteral("Selected %1 edge(s) on '%2'. Click more edges, or click OK / press Enter to apply.")
                  .arg(edge_indices.size())
                  .arg(body_name));
}

void MainWindow::on_viewport_mode_cancelled() {
  if (!feature_panel->isHidden()) feature_panel->on_cancel_clicked();
}

}  // namespace corvalen::ui
