// The main window's command dispatch and the openers that gather names and open the tool forms.
#include <functional>
#include <map>

#include "core/features/primitive_features.h"
#include "core/number_format.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/command_name_lists.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

QStringList qt_list(const std::vector<std::string>& names) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) list << QString::fromStdString(name);
  return list;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

Value triple(const std::array<double, 3>& v) { return Value::array({v[0], v[1], v[2]}); }

std::array<float, 3> to_float3(const gp_XYZ& v) {
  return {static_cast<float>(v.X()), static_cast<float>(v.Y()), static_cast<float>(v.Z())};
}

std::array<float, 3> to_float3(const std::array<double, 3>& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

bool is_pattern_tool(const QString& id) {
  return id == QLatin1String("grid_pattern") || id == QLatin1String("circular_pattern") ||
         id == QLatin1String("linear_pattern");
}

// The opener's tools whose form takes a clicked face as its profile (or, for mirror, its body).
bool takes_surface(const QString& tool) {
  static const QStringList TOOLS = {QStringLiteral("extrude"), QStringLiteral("revolve"), QStringLiteral("sweep"),
                                    QStringLiteral("loft"),    QStringLiteral("rib"),     QStringLiteral("emboss"),
                                    QStringLiteral("mirror")};
  return TOOLS.contains(tool);
}

bool is_profile_tool(const QString& tool) { return takes_surface(tool) && tool != QLatin1String("mirror"); }

}  // namespace

void MainWindow::on_tool_selected(const QString& command_id) {
  if (is_pattern_tool(command_id)) {
    if (viewport->is_sketch_mode) {
      ribbon->select_sketch_tool(command_id);
    } else {
      show_operation_error(QStringLiteral("Sketch Mode Required"),
                           QStringLiteral("Sketch patterns (Grid Pattern, Revolve Pattern, Linear Pattern) operate "
                                          "inside a 2D Sketch. Click 'Create Sketch' first or double-click a Sketch "
                                          "in the timeline."));
    }
    return;
  }
  using Handler = std::function<void(MainWindow&)>;
  static const std::map<QString, Handler> HANDLERS{
      {QStringLiteral("extrude"), &MainWindow::on_extrude},
      {QStringLiteral("revolve"), &MainWindow::on_revolve},
      {QStringLiteral("hole"), &MainWindow::on_hole},
      {QStringLiteral("sketch"), &MainWindow::on_start_interactive_sketch},
      {QStringLiteral("box"), &MainWindow::on_create_box},
      {QStringLiteral("cylinder"), &MainWindow::on_create_cylinder},
      {QStringLiteral("sphere"), &MainWindow::on_create_sphere},
      {QStringLiteral("fillet"), &MainWindow::on_fillet},
      {QStringLiteral("chamfer"), &MainWindow::on_chamfer},
      {QStringLiteral("shell"), &MainWindow::on_shell},
      {QStringLiteral("mirror"), &MainWindow::on_mirror},
      {QStringLiteral("sweep"), &MainWindow::on_sweep},
      {QStringLiteral("loft"), &MainWindow::on_loft},
      {QStringLiteral("rib"), &MainWindow::on_rib},
      {QStringLiteral("emboss"), &MainWindow::on_emboss},
      {QStringLiteral("offset_plane"), &MainWindow::on_offset_plane},
      {QStringLiteral("angle_plane"), &MainWindow::on_angle_plane},
      {QStringLiteral("midplane"), &MainWindow::on_midplane},
      {QStringLiteral("move"), &MainWindow::on_move},
      {QStringLiteral("scale"), &MainWindow::on_scale},
      {QStringLiteral("import_logo"), &MainWindow::on_import_logo},
      {QStringLiteral("fit"), [](MainWindow& w) { w.viewport->zoom_to_fit(); }},
      {QStringLiteral("export_step"), &MainWindow::on_export_step},
      {QStringLiteral("export_stl"), &MainWindow::on_export_stl},
      {QStringLiteral("save"), [](MainWindow& w) { w.on_save_design(); }},
      {QStringLiteral("save_as"), [](MainWindow& w) { w.on_save_as_design(); }},
      {QStringLiteral("open_design"), [](MainWindow& w) { w.on_open_design(); }},
      {QStringLiteral("import_design"), [](MainWindow& w) { w.on_import_design(); }},
  };
  if (const auto found = HANDLERS.find(command_id); found != HANDLERS.end()) found->second(*this);
}

QStringList MainWindow::_get_available_profiles_and_surfaces() const {
  return qt_list(profile_and_surface_names(*document));
}

QStringList MainWindow::_get_available_construction_planes() const {
  return qt_list(construction_reference_names(*document));
}

QStringList MainWindow::body_names() const { return qt_list(document->bodies.keys()); }

QStringList MainWindow::sketch_names() const { return qt_list(document->sketches.keys()); }

void MainWindow::begin_command() {
  editing_feature_id.reset();
  // A construction-plane (or sketch-plane) pick still waiting belongs to the command being replaced.
  if (viewport->selection_mode == "plane_picker") viewport->set_selection_mode("auto");
}

bool MainWindow::refuse_when_empty(const QStringList& names, const QString& refusal) {
  if (!names.isEmpty()) return false;
  show_status(refusal);
  return true;
}

void MainWindow::on_extrude() {
  const QStringList profiles = _get_available_profiles_and_surfaces();
  if (refuse_when_empty(profiles, QStringLiteral("⚠ No sketches or 3D surfaces available. Please create a sketch or "
                                                 "3D body first.")))
    return;
  ExtrudeArrowGizmo& arrow = viewport->extrude_gizmo;
  const double distance = arrow.visible ? arrow.distance : 25.0;

  QString preset = profiles.front();
  std::array<float, 3> base{0, 0, 0};
  Vec3 normal{0, 0, 1};
  if (const std::optional<BodyFace>& face = viewport->selected_face) {
    // The face's own key: two faces can share a description.
    preset = q(face_number_name(face->body_name, face->face.face_idx));
    base = to_float3(face->face.center);
    normal = face->face.normal;
  } else if (!document->sketches.empty()) {
    const auto& [name, record] = document->sketches.back();
    preset = q(name);
    base = to_float3(get_vec3(record.plane_data, "origin").value_or(gp_XYZ(0, 0, 0)));
    const gp_XYZ n = get_vec3(record.plane_data, "normal").value_or(gp_XYZ(0, 0, 1));
    normal = {n.X(), n.Y(), n.Z()};
  }
  begin_command();
  if (!arrow.visible) {
    arrow.direction = normal;
    arrow.set_active(true, base, distance);
    viewport->update();
  }
  feature_panel->show_extrude(profiles, Value{{"sketch_name", preset.toStdString()}, {"distance", distance}});
  show_status(QStringLiteral("EXTRUDE: Click any 3D surface or select a sketch profile, drag the 3D arrow, then press "
                             "Enter."));
}

void MainWindow::on_revolve() {
  const QStringList profiles = _get_available_profiles_and_surfaces();
  if (refuse_when_empty(profiles, QStringLiteral("⚠ No sketches or 3D surfaces available to revolve."))) return;
  begin_command();
  feature_panel->show_revolve(profiles);
  show_status(QStringLiteral("REVOLVE: Click any 3D surface or select a profile & axis in side panel, then click OK."));
}

void MainWindow::on_hole() {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, QStringLiteral("⚠ No 3D bodies available to place hole in."))) return;
  begin_command();
  Value preset = Value::object();
  if (const std::optional<BodyFace>& face = viewport->selected_face) {
    preset = {{"body_name", face->body_name},
              {"face_index", face->face.face_idx},
              {"face_origin", triple(face->face.center)},
              {"face_normal", triple(face->face.normal)},
              {"face_desc", face_profile_name(face->body_name, face->face)}};
  }
  feature_panel->show_hole(bodies, preset, sketch_names());
  show_status(QStringLiteral("HOLE & THREAD: Click any 3D surface on a body to place hole graphically, configure "
                             "threads, and click OK."));
}

void MainWindow::on_create_box() {
  begin_command();
  feature_panel->show_box();
  show_status(QStringLiteral("BOX: Enter dimensions in side panel and press Enter or click OK."));
}

void MainWindow::on_create_cylinder() {
  begin_command();
  feature_panel->show_cylinder();
  show_status(QStringLiteral("CYLINDER: Enter radius & height in side panel and press Enter or click OK."));
}

void MainWindow::on_create_sphere() {
  const std::string name = document->unique_name("Sphere");
  SphereParams sphere;
  sphere.radius = 20.0;
  commit_feature(std::make_unique<SphereFeature>(name, sphere), QStringLiteral("✔ Created %1 (Radius: 20 mm)").arg(q(name)),
                 true, false, false);
}

void MainWindow::open_edge_form(bool fillet) {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, fillet ? QStringLiteral("⚠ No 3D bodies available to fillet.")
                                       : QStringLiteral("⚠ No 3D bodies available to chamfer.")))
    return;
  begin_command();
  viewport->clear_edge_selection();
  viewport->set_selection_mode("edge_picker");
  if (fillet) {
    feature_panel->show_fillet(bodies);
    show_status(QStringLiteral("FILLET: Click edges directly on the 3D body with your mouse to select, then click OK "
                               "or press Enter."));
  } else {
    feature_panel->show_chamfer(bodies);
    show_status(QStringLiteral("CHAMFER: Click edges directly on the 3D body with your mouse to select, then click "
                               "OK or press Enter."));
  }
}

void MainWindow::on_fillet() { open_edge_form(true); }

void MainWindow::on_chamfer() { open_edge_form(false); }

void MainWindow::on_shell() {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, QStringLiteral("⚠ No 3D bodies available to shell."))) return;
  begin_command();
  Value preset = Value::object();
  if (const std::optional<BodyFace>& face = viewport->selected_face) {
    preset = {{"body_name", face->body_name},
              {"open_face_index", face->face.face_idx},
              {"open_face_desc", face_profile_name(face->body_name, face->face)}};
  }
  feature_panel->show_shell(bodies, preset);
  show_status(QStringLiteral("SHELL: Click any 3D surface on the body to choose the opening face, adjust thickness, "
                             "and click OK."));
}

void MainWindow::on_mirror() {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, QStringLiteral("⚠ No 3D bodies available to mirror."))) return;
  begin_command();
  feature_panel->show_mirror(bodies);
  show_status(QStringLiteral("MIRROR: Choose symmetry plane in side panel, then click OK or press Enter."));
}

void MainWindow::open_plane_form(void (FeatureInspectorPanel::*show)(const QStringList&, const Value&),
                                 const QString& hint) {
  const QStringList references = _get_available_construction_planes();
  begin_command();
  active_construction_ref_data.reset();
  (feature_panel->*show)(references, Value());
  viewport->activate_plane_picker([this](const Value& record) { _on_plane_picked_for_construction(record); });
  show_status(hint);
}

void MainWindow::on_offset_plane() {
  open_plane_form(&FeatureInspectorPanel::show_offset_plane,
                  QStringLiteral("OFFSET PLANE: Click face or plane in viewport (or choose from list), specify "
                                 "distance, then click OK."));
}

void MainWindow::on_angle_plane() {
  open_plane_form(&FeatureInspectorPanel::show_angle_plane,
                  QStringLiteral("PLANE AT ANGLE: Click face or plane in viewport (or choose from list), specify "
                                 "rotation angle, then click OK."));
}

void MainWindow::on_midplane() {
  open_plane_form(&FeatureInspectorPanel::show_midplane,
                  QStringLiteral("MIDPLANE: Click face or plane in viewport (or choose from list), specify span "
                                 "distance, then click OK."));
}

void MainWindow::on_sweep() {
  begin_command();
  feature_panel->show_sweep(_get_available_profiles_and_surfaces());
  show_status(QStringLiteral("SWEEP: Click a 3D surface or select Profile and Path sketches, then click OK."));
}

void MainWindow::on_loft() {
  begin_command();
  feature_panel->show_loft(_get_available_profiles_and_surfaces());
  show_status(QStringLiteral("LOFT: Click 3D surfaces or select start & end profiles, then click OK."));
}

void MainWindow::on_rib() {
  const QStringList profiles = _get_available_profiles_and_surfaces();
  if (refuse_when_empty(profiles, QStringLiteral("⚠ No sketches or surfaces available for Rib."))) return;
  begin_command();
  feature_panel->show_rib(profiles);
  show_status(QStringLiteral("RIB: Select sketch profile or surface, thickness, and depth, then click OK."));
}

void MainWindow::on_emboss() {
  const QStringList profiles = _get_available_profiles_and_surfaces();
  if (refuse_when_empty(profiles, QStringLiteral("⚠ No sketches or surfaces available for Emboss."))) return;
  begin_command();
  feature_panel->show_emboss(profiles);
  show_status(QStringLiteral("EMBOSS: Click a 3D surface or select sketch with text/shapes/logo, then click OK."));
}

void MainWindow::on_move() {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, QStringLiteral("⚠ No 3D bodies available to move or copy."))) return;
  begin_command();
  feature_panel->show_move(bodies);
  show_status(QStringLiteral("MOVE / COPY: Select target body, enter translation/rotation offsets, then click OK."));
}

void MainWindow::on_scale() {
  const QStringList bodies = body_names();
  if (refuse_when_empty(bodies, QStringLiteral("⚠ No 3D bodies available to scale."))) return;
  begin_command();
  feature_panel->show_scale(bodies);
  show_status(QStringLiteral("SCALE: Select target body, enter uniform scale factor, then click OK."));
}

void MainWindow::_on_plane_picked_for_construction(const Value& record) {
  active_construction_ref_data = record;
  const QString name = q(record.is_object() && record.contains("name") && record["name"].is_string()
                             ? record["name"].get<std::string>()
                             : std::string("Custom Plane"));
  if (QComboBox* combo = feature_panel->combo_ref_plane) {
    if (combo->findText(name) < 0) combo->addItem(name);
    combo->setCurrentIndex(combo->findText(name));
  }
  show_status(QStringLiteral("Selected reference '%1' for construction plane. Adjust parameters and click OK.").arg(name));
}

void MainWindow::on_face_selected_in_viewport(const QString& body_name, const FaceInfo& face, const Vec3& hit_point) {
  const std::string body = body_name.toStdString();
  const QString name = q(face_profile_name(body, face));
  const Value& record = face.plane_data;
  const gp_XYZ origin = get_vec3(record, "origin", gp_XYZ(face.center[0], face.center[1], face.center[2]));
  const gp_XYZ normal = get_vec3(record, "normal", gp_XYZ(face.normal[0], face.normal[1], face.normal[2]));
  const gp_XYZ x_dir = get_vec3(record, "x_dir", gp_XYZ(1, 0, 0));
  const gp_XYZ y_dir = get_vec3(record, "y_dir", gp_XYZ(0, 1, 0));
  const gp_XYZ offset = gp_XYZ(hit_point[0], hit_point[1], hit_point[2]) - origin;
  const float u = static_cast<float>(offset.Dot(x_dir));
  const float v = static_cast<float>(offset.Dot(y_dir));

  if (feature_panel->isHidden()) {
    show_status(QStringLiteral("Selected Surface: %1  |  Click Extrude, Hole, Shell, Sketch, Loft, or Sweep to use "
                               "this surface.")
                    .arg(name));
    return;
  }
  const QString tool = feature_panel->current_tool;
  if (tool == QLatin1String("shell")) {
    feature_panel->set_selected_shell_face(body_name, face.face_idx, name);
    show_status(QStringLiteral("SHELL: Selected opening surface '%1'. Click OK or press Enter.").arg(name));
  } else if (tool == QLatin1String("hole")) {
    feature_panel->set_hole_surface_placement(body_name, face.face_idx, {origin.X(), origin.Y(), origin.Z()},
                                              {normal.X(), normal.Y(), normal.Z()}, u, v, name);
    show_status(QStringLiteral("HOLE: Placed on '%1' at (X: %2, Y: %3 mm). Adjust size/threads and click OK.")
                    .arg(name, q(signed_one_decimal(u)), q(signed_one_decimal(v))));
  } else if (takes_surface(tool)) {
    // A profile is handed over by the face's own key: two faces can share a description.
    const QString profile = is_profile_tool(tool) ? q(face_number_name(body, face.face_idx)) : name;
    feature_panel->select_profile_or_surface(profile, body_name);
    if (tool == QLatin1String("extrude")) {
      ExtrudeArrowGizmo& arrow = viewport->extrude_gizmo;
      const double distance = arrow.visible ? arrow.distance : 25.0;
      arrow.direction = face.normal;
      arrow.set_active(true, to_float3(origin), distance);
      viewport->update();
    }
    show_status(QStringLiteral("%1: Graphically selected surface '%2'.").arg(tool.toUpper(), name));
  }
}

void MainWindow::on_plane_selected_from_browser(const QString& plane_name) {
  const std::string name = plane_name.toStdString();
  const Value* construction = document->construction_planes.find(name);
  if (viewport->selection_mode == "plane_picker" && (is_origin_plane_name(name) || construction)) {
    const Value record = construction ? *construction : origin_plane_record(name);
    if (Viewport3D::PlanePickedCallback callback = viewport->on_plane_picked_callback) {
      viewport->on_plane_picked_callback = nullptr;
      viewport->set_selection_mode("auto");
      callback(record);
    } else {
      on_plane_selected_from_panel(record);
    }
    return;
  }
  if (!construction) return;
  viewport->hovered_construction_plane = name;
  viewport->update();
  show_status(QStringLiteral("Selected Construction Plane '%1' from Browser.").arg(plane_name));
}

void MainWindow::on_gizmo_distance_changed(double distance) {
  feature_panel->set_extrude_distance_from_gizmo(distance);
  show_status(QStringLiteral("Extrude distance: %1 mm [%2] (Press Enter or click OK in side panel to commit)")
                  .arg(q(signed_one_decimal(distance)), distance < 0 ? QStringLiteral("CUT") : QStringLiteral("JOIN")));
}

}  // namespace corvalen::ui
