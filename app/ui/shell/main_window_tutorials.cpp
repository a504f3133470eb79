// Tutorial steps the program performs itself ("Show Me"), each first making what an earlier step makes.
#include <cmath>
#include <functional>
#include <map>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/records.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

Value centred_rectangle(double width, double height) {
  return {{"type", "rectangle"}, {"width", width}, {"height", height}, {"center_x", 0.0}, {"center_y", 0.0}};
}

SketchParams one_rectangle_sketch(const std::string& plane_name, double width, double height, Value plane = Value()) {
  SketchParams params;
  params.plane_name = plane_name;
  params.entities = Value::array({centred_rectangle(width, height)});
  params.plane_data = std::move(plane);
  return params;
}

bool has_sketch_named(const Document& document, const std::string& name) {
  for (const auto& feature : document.features)
    if (feature->feature_type == FeatureType::SKETCH && feature->name == name) return true;
  return false;
}

// `base`, or `base` with the first free number (" 2", " 3", ...) when a sketch already carries it.
std::string unique_sketch_name(const Document& document, const std::string& base) {
  std::string name = base;
  for (int n = 2; has_sketch_named(document, name); ++n) name = base + " " + std::to_string(n);
  return name;
}

// The tutorial's 50 x 40 rectangle, drawn from two diagonal corners, unless the sketch has a rectangle.
void add_sample_rect_if_none(SketchManager& sketch) {
  if (sketch.rects.empty()) sketch.add_rectangle(sketch.add_point(-25.0, -20.0), sketch.add_point(25.0, 20.0));
}

}  // namespace

void MainWindow::on_perform_tutorial_step(const QString& action_id) {
  using Action = void (MainWindow::*)();
  static const std::map<QString, Action> ACTIONS{
      {QStringLiteral("start_xy_sketch"), &MainWindow::tutorial_start_xy_sketch},
      {QStringLiteral("draw_sample_rect"), &MainWindow::tutorial_draw_sample_rect},
      {QStringLiteral("dimension_sample_rect"), &MainWindow::tutorial_dimension_sample_rect},
      {QStringLiteral("finish_sketch"), &MainWindow::tutorial_finish_sketch},
      {QStringLiteral("create_base_sketch"), &MainWindow::tutorial_create_base_sketch},
      {QStringLiteral("extrude_base_body"), &MainWindow::tutorial_extrude_base_body},
      {QStringLiteral("sketch_on_top_face"), &MainWindow::tutorial_sketch_on_top_face},
      {QStringLiteral("extrude_cut_pocket"), &MainWindow::tutorial_extrude_cut_pocket},
      {QStringLiteral("create_demo_box"), &MainWindow::tutorial_create_demo_box},
      {QStringLiteral("open_shell_and_pick_top"), &MainWindow::tutorial_open_shell_and_pick_top},
      {QStringLiteral("confirm_shell"), &MainWindow::tutorial_confirm_shell},
      {QStringLiteral("open_hole_and_pick_face"), &MainWindow::tutorial_open_hole_and_pick_face},
      {QStringLiteral("apply_threaded_hole"), &MainWindow::tutorial_apply_threaded_hole},
      {QStringLiteral("highlight_timeline"), &MainWindow::tutorial_highlight_timeline},
      {QStringLiteral("apply_demo_fillet"), &MainWindow::tutorial_apply_demo_fillet},
  };
  if (const auto found = ACTIONS.find(action_id); found != ACTIONS.end()) (this->*found->second)();
}

void MainWindow::clear_design_for_tutorial() {
  leave_open_commands();
  document->clear();
  document->filepath.clear();
}

void MainWindow::tutorial_start_xy_sketch() { on_plane_selected_from_panel(origin_plane_record("XY Plane")); }

void MainWindow::tutorial_draw_sample_rect() {
  if (!viewport->is_sketch_mode) tutorial_start_xy_sketch();
  add_sample_rect_if_none(*viewport->sketch_manager);
  repaint_viewport();
}

void MainWindow::tutorial_dimension_sample_rect() {
  if (!viewport->is_sketch_mode) tutorial_draw_sample_rect();
  SketchManager& sketch = *viewport->sketch_manager;
  add_sample_rect_if_none(sketch);
  const RectPtr rect = sketch.rects.front();
  sketch.update_rect_dimensions(rect, 60.0, 40.0);
  sketch.add_dimension(rect, {}, 60.0, false, "rect_w", UV{0.0, 28.0});
  repaint_viewport();
}

void MainWindow::tutorial_finish_sketch() {
  if (viewport->is_sketch_mode) on_finish_sketch();
}

void MainWindow::tutorial_create_base_sketch() {
  clear_design_for_tutorial();
  document->add_feature(std::make_unique<SketchFeature>("Sketch 1", one_rectangle_sketch("XY Plane", 70.0, 50.0)));
  zoom_to_fit();
}

void MainWindow::tutorial_extrude_base_body() {
  if (document->sketches.empty()) tutorial_create_base_sketch();
  ExtrudeParams extrude;
  extrude.sketch_name = document->sketches.empty() ? "Sketch 1" : document->sketches.back().first;
  extrude.distance = 20.0;
  extrude.operation = "New Body";
  document->add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrude));
  zoom_to_fit();
}

void MainWindow::tutorial_sketch_on_top_face() {
  if (document->bodies.empty()) tutorial_extrude_base_body();
  const Value top_face = {{"name", "Body 1: Top Face"},
                          {"origin", {0.0, 0.0, 20.0}},
                          {"normal", {0.0, 0.0, 1.0}},
                          {"x_dir", {1.0, 0.0, 0.0}},
                          {"y_dir", {0.0, 1.0, 0.0}},
                          {"is_surface", true}};
  document->add_feature(std::make_unique<SketchFeature>(unique_sketch_name(*document, "Pocket Sketch"),
                                                        one_rectangle_sketch("Body 1: Top Face", 44.0, 26.0, top_face)));
  repaint_viewport();
}

void MainWindow::tutorial_extrude_cut_pocket() {
  if (!has_sketch_named(*document, "Pocket Sketch")) tutorial_sketch_on_top_face();
  ExtrudeParams cut;
  cut.sketch_name = "Pocket Sketch";
  cut.distance = -10.0;
  cut.operation = "Cut";
  document->add_feature(std::make_unique<ExtrudeFeature>("Pocket Cut", cut));
  zoom_to_fit();
}

void MainWindow::tutorial_create_demo_box() {
  clear_design_for_tutorial();
  BoxParams box;
  box.length = 60.0;
  box.width = 40.0;
  box.height = 25.0;
  document->add_feature(std::make_unique<BoxFeature>("Box 1", box));
  zoom_to_fit();
}

void MainWindow::tutorial_pick_top_face() {
  const MeshData* mesh = document->body_meshes.find("Body 1");
  if (!mesh) return;
  for (const FaceInfo& face : mesh->faces_info) {
    if (!face.is_planar || std::fabs(face.normal[2] - 1.0) >= 0.1) continue;
    on_face_selected_in_viewport(QStringLiteral("Body 1"), face, face.center);
    return;
  }
}

void MainWindow::tutorial_open_shell_and_pick_top() {
  if (document->bodies.empty()) tutorial_create_demo_box();
  on_shell();
  tutorial_pick_top_face();
}

void MainWindow::tutorial_open_hole_and_pick_face() {
  if (document->bodies.empty()) tutorial_create_demo_box();
  on_hole();
  tutorial_pick_top_face();
}

void MainWindow::tutorial_apply_threaded_hole() {
  if (document->bodies.empty()) tutorial_open_hole_and_pick_face();
  if (feature_panel->isHidden() || feature_panel->current_tool != QLatin1String("hole")) tutorial_open_hole_and_pick_face();
  if (feature_panel->combo_hole_type) feature_panel->combo_hole_type->setCurrentText(QStringLiteral("Counterbore"));
  if (feature_panel->chk_threaded) feature_panel->chk_threaded->setChecked(true);
  if (feature_panel->combo_thread_size) feature_panel->combo_thread_size->setCurrentText(QStringLiteral("M10x1.5"));
  feature_panel->on_ok_clicked();
}

void MainWindow::tutorial_highlight_timeline() {
  if (document->features.empty()) return;
  on_edit_feature(QString::fromStdString(document->features.back()->feature_id));
}

void MainWindow::tutorial_confirm_shell() {
  if (!feature_panel->isHidden() && feature_panel->current_tool == QLatin1String("shell")) {
    if (feature_panel->spin_thickness) feature_panel->spin_thickness->setValue(2.5);
    feature_panel->on_ok_clicked();
    return;
  }
  if (document->bodies.empty()) tutorial_create_demo_box();
  ShellParams shell;
  shell.body_name = "Body 1";
  shell.thickness = 2.5;
  shell.open_top = true;
  document->add_feature(std::make_unique<ShellFeature>("Shell 1", shell));
  zoom_to_fit();
}

void MainWindow::tutorial_apply_demo_fillet() {
  if (document->bodies.empty()) tutorial_create_demo_box();
  document->add_feature(std::make_unique<FilletFeature>("Fillet 1", FilletParams{"Body 1", 5.0, "vertical", {}}));
  zoom_to_fit();
}

}  // namespace corvalen::ui
