// The main window's command dispatch and the openers that gather names and open the tool forms.
#include "core/features/extrude_feature.h"
#include "core/number_format.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/selection_modes.h"
#include "ui/shell/command_name_lists.h"
#include "ui/shell/command_table.h"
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

}  // namespace

void MainWindow::on_tool_selected(const QString& command_id) { run_command(command_id); }

void MainWindow::run_command(const QString& command_id) {
  if (const CommandRow* row = commands.command(command_id.toStdString())) run(*row);
}

void MainWindow::run(const CommandRow& row) {
  if (row.run)
    row.run(*this, row);
  else if (row.open_form)
    open_command_form(row);
}

void MainWindow::run_tool(Tool tool) {
  if (const CommandRow* row = commands.command_for_tool(tool)) run(*row);
}

void MainWindow::run_pattern_command(const QString& tool) {
  if (viewport->is_sketch_mode) {
    ribbon->select_sketch_tool(tool);
    return;
  }
  show_operation_error(QStringLiteral("Sketch Mode Required"),
                       QStringLiteral("Sketch patterns (Grid Pattern, Revolve Pattern, Linear Pattern) operate inside a "
                                      "2D Sketch. Click 'Create Sketch' first or double-click a Sketch in the "
                                      "timeline."));
}

QStringList MainWindow::_get_available_profiles_and_surfaces() const {
  return qt_list(profile_and_surface_names(*document));
}

QStringList MainWindow::_get_available_construction_planes() const {
  return qt_list(construction_reference_names(*document));
}

QStringList MainWindow::body_names() const { return qt_list(document->bodies.keys()); }

QStringList MainWindow::sketch_names() const { return qt_list(document->sketches.keys()); }

QStringList MainWindow::form_names(FormNames names) const {
  switch (names) {
    case FormNames::profiles: return _get_available_profiles_and_surfaces();
    case FormNames::bodies: return body_names();
    case FormNames::references: return _get_available_construction_planes();
    case FormNames::none: break;
  }
  return {};
}

void MainWindow::begin_command() {
  editing_feature_id.reset();
  // A construction-plane (or sketch-plane) pick still waiting belongs to the command being replaced.
  if (viewport->selection_mode == selection_modes::PLANE_PICKER) viewport->set_selection_mode(selection_modes::AUTO);
}

double MainWindow::extrude_arrow_distance() const {
  const ExtrudeArrowGizmo& arrow = viewport->extrude_gizmo;
  return arrow.visible ? arrow.distance : ExtrudeParams{}.distance;
}

void MainWindow::open_command_form(const CommandRow& row) {
  FormInput input{form_names(row.names), Value(), sketch_names()};
  if (!row.refusal.empty() && input.names.isEmpty()) {
    show_status(q(std::string(row.refusal)));
    return;
  }
  begin_command();
  input.params = prepare_command(row.preparation, input.names);
  row.open_form(*feature_panel, input);
  if (row.preparation == Preparation::plane_picking)
    viewport->activate_plane_picker([this](const Value& record) { _on_plane_picked_for_construction(record); });
  show_status(q(std::string(row.hint)));
}

Value MainWindow::prepare_command(Preparation preparation, const QStringList& names) {
  const std::optional<BodyFace>& face = viewport->selected_face;
  switch (preparation) {
    case Preparation::extrude_arrow: return place_extrude_arrow(names);
    case Preparation::last_sketch:
      if (document->sketches.empty()) return Value();
      return {{"sketch_name", document->sketches.back().first}};
    case Preparation::hole_face:
      if (!face) return Value::object();
      return {{"body_name", face->body_name},
              {"face_index", face->face.face_idx},
              {"face_origin", triple(face->face.center)},
              {"face_normal", triple(face->face.normal)},
              {"face_desc", face_profile_name(face->body_name, face->face)}};
    case Preparation::shell_face:
      if (!face) return Value::object();
      return {{"body_name", face->body_name},
              {"open_face_index", face->face.face_idx},
              {"open_face_desc", face_profile_name(face->body_name, face->face)}};
    case Preparation::edge_picking:
      viewport->clear_edge_selection();
      viewport->set_selection_mode(selection_modes::EDGE_PICKER);
      break;
    case Preparation::plane_picking: active_construction_ref_data.reset(); break;
    case Preparation::none: break;
  }
  return Value();
}

Value MainWindow::place_extrude_arrow(const QStringList& profiles) {
  ExtrudeArrowGizmo& arrow = viewport->extrude_gizmo;
  const double distance = extrude_arrow_distance();
  QString preset = profiles.isEmpty() ? QString() : profiles.front();
  std::array<float, 3> base{0, 0, 0};
  Vec3 normal{0, 0, 1};
  if (const std::optional<BodyFace>& face = viewport->selected_face) {
    preset = q(listed_face_name(*document, face->body_name, face->face));
    base = to_float3(face->face.center);
    normal = face->face.normal;
  } else if (!document->sketches.empty()) {
    const auto& [name, record] = document->sketches.back();
    preset = q(name);
    base = to_float3(get_vec3(record.plane_data, "origin").value_or(gp_XYZ(0, 0, 0)));
    const gp_XYZ n = get_vec3(record.plane_data, "normal").value_or(gp_XYZ(0, 0, 1));
    normal = {n.X(), n.Y(), n.Z()};
  }
  if (!arrow.visible) {
    arrow.direction = normal;
    arrow.set_active(true, base, distance);
    viewport->update();
  }
  return {{"sketch_name", preset.toStdString()}, {"distance", distance}};
}

void MainWindow::on_extrude() { run_tool(Tool::extrude); }
void MainWindow::on_revolve() { run_tool(Tool::revolve); }
void MainWindow::on_hole() { run_tool(Tool::hole); }
void MainWindow::on_create_box() { run_tool(Tool::box); }
void MainWindow::on_create_cylinder() { run_tool(Tool::cylinder); }
void MainWindow::on_create_sphere() { run_tool(Tool::sphere); }
void MainWindow::on_fillet() { run_tool(Tool::fillet); }
void MainWindow::on_chamfer() { run_tool(Tool::chamfer); }
void MainWindow::on_shell() { run_tool(Tool::shell); }
void MainWindow::on_mirror() { run_tool(Tool::mirror); }
void MainWindow::on_offset_plane() { run_tool(Tool::offset_plane); }
void MainWindow::on_angle_plane() { run_tool(Tool::angle_plane); }
void MainWindow::on_midplane() { run_tool(Tool::midplane); }
void MainWindow::on_sweep() { run_tool(Tool::sweep); }
void MainWindow::on_loft() { run_tool(Tool::loft); }
void MainWindow::on_rib() { run_tool(Tool::rib); }
void MainWindow::on_emboss() { run_tool(Tool::emboss); }
void MainWindow::on_move() { run_tool(Tool::move); }
void MainWindow::on_scale() { run_tool(Tool::scale); }

void MainWindow::create_without_form(const CommandRow& row) {
  NewFeature made = row.build(BuildInput{Value::object(), *document, Value()});
  commit_feature(std::move(made.feature), q(made.success_message), made.zoom_fit, made.keep_edge_picker_on_error,
                 false);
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
  const CommandRow* row = commands.find_tool(feature_panel->current_tool);
  const Picks picks = row ? row->picks : Picks::nothing;
  if (picks == Picks::opening_face) {
    feature_panel->set_selected_shell_face(body_name, face.face_idx, name);
    show_status(QStringLiteral("SHELL: Selected opening surface '%1'. Click OK or press Enter.").arg(name));
  } else if (picks == Picks::hole_face) {
    feature_panel->set_hole_surface_placement(body_name, face.face_idx, {origin.X(), origin.Y(), origin.Z()},
                                              {normal.X(), normal.Y(), normal.Z()}, u, v, name);
    show_status(QStringLiteral("HOLE: Placed on '%1' at (X: %2, Y: %3 mm). Adjust size/threads and click OK.")
                    .arg(name, q(signed_one_decimal(u)), q(signed_one_decimal(v))));
  } else if (picks == Picks::profile || picks == Picks::body_surface) {
    // A profile is handed over by the name the form's list gives the face.
    const QString profile = picks == Picks::profile ? q(listed_face_name(*document, body, face)) : name;
    feature_panel->select_profile_or_surface(profile, body_name);
    if (row->preparation == Preparation::extrude_arrow) {
      const double distance = extrude_arrow_distance();
      ExtrudeArrowGizmo& arrow = viewport->extrude_gizmo;
      arrow.direction = face.normal;
      arrow.set_active(true, to_float3(origin), distance);
      viewport->update();
    }
    show_status(QStringLiteral("%1: Graphically selected surface '%2'.").arg(tool_id(row->tool).toUpper(), name));
  }
}

void MainWindow::on_plane_selected_from_browser(const QString& plane_name) {
  const std::string name = plane_name.toStdString();
  const Value* construction = document->construction_planes.find(name);
  if (viewport->selection_mode == selection_modes::PLANE_PICKER && (is_origin_plane_name(name) || construction)) {
    const Value record = construction ? *construction : origin_plane_record(name);
    if (viewport->on_plane_picked_callback) {
      viewport->take_plane_pick_callback()(record);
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
