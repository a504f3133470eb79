// The main window's command dispatch and the openers that gather names and open the tool forms.
#include "core/features/extrude_feature.h"
#include "core/features/hole_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/shell_feature.h"
#include "core/features/sweep_feature.h"
#include "core/number_format.h"
#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/qt_text.h"
#include "ui/shell/command_name_lists.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// Keeps the order of the names, which matters to place_extrude_arrow: it takes the first entry as
// its fallback preset.
QStringList qt_list(const std::vector<std::string>& names) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) list << QString::fromStdString(name);
  return list;
}

Value triple(const std::array<double, 3>& v) { return Value::array({v[0], v[1], v[2]}); }

}  // namespace

void MainWindow::on_tool_selected(const QString& command_id) { run_command(command_id); }

// An id that is not in the command table is ignored without a message.
void MainWindow::run_command(const QString& command_id) {
  if (const CommandRow* row = commands.command(command_id.toStdString())) run(*row);
}

// A direct action wins over a form when a row has both; a row with neither does nothing.
void MainWindow::run(const CommandRow& row) {
  if (row.run)
    row.run(*this, row);
  else if (row.open_form)
    open_command_form(row);
}

void MainWindow::run_tool(Tool tool) {
  if (const CommandRow* row = commands.command_for_tool(tool)) run(*row);
}

// Patterns act on sketch shapes, so inside a sketch the ribbon's tool is selected and outside one
// the user only gets an explanation.
void MainWindow::run_pattern_command(const QString& tool) {
  if (viewport->in_sketch()) {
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

// A row that asks for no names gets an empty list. open_command_form refuses on an empty list when
// the row has a refusal text, so the two should not be combined in one row.
QStringList MainWindow::form_names(FormNames names) const {
  switch (names) {
    case FormNames::profiles: return _get_available_profiles_and_surfaces();
    case FormNames::bodies: return body_names();
    case FormNames::references: return _get_available_construction_planes();
    case FormNames::none: break;
  }
  return {};
}

// Clears the edit state so that the next confirmation creates a feature instead of changing an old
// one. Code that starts an edit must therefore set editing_feature_id after this call, as
// on_edit_feature does.
void MainWindow::begin_command() {
  editing_feature_id.reset();
  // A construction-plane (or sketch-plane) pick still waiting belongs to the command being replaced.
  if (viewport->selection_mode() == SelectionMode::plane_picker) viewport->set_selection_mode(SelectionMode::automatic);
}

// A visible arrow holds the distance in use, so that value is carried on; with no arrow the
// parameter default applies.
double MainWindow::extrude_arrow_distance() const {
  const ExtrudeArrowGizmo& arrow = viewport->solid_preview().extrude_gizmo;
  return arrow.visible ? arrow.distance : ExtrudeParams{}.distance;
}

void MainWindow::open_command_form(const CommandRow& row) {
  FormInput input{form_names(row.names), Value(), sketch_names()};
  // The refusal comes before begin_command, so a command that cannot start leaves a running edit
  // or a waiting plane pick as it was.
  if (!row.refusal.empty() && input.names.isEmpty()) {
    show_status(qt_text(row.refusal));
    return;
  }
  // Must run before prepare_command: the old command's state is dropped first, then the new
  // command sets its own picking mode and presets.
  begin_command();
  input.params = prepare_command(row.preparation, input.names);
  row.open_form(*feature_panel, input);
  // The picker starts only once the form is open, because a pick ends in
  // _on_plane_picked_for_construction, which selects the plane's name in that form.
  if (row.preparation == Preparation::plane_picking)
    viewport->activate_plane_picker([this](const Value& record) { _on_plane_picked_for_construction(record); });
  show_status(qt_text(row.hint));
}

// Returns the values the form starts with. A null Value or an empty object means there is nothing
// to preset. The edge and plane cases return null too, as their work is the change they make to
// the viewport or to the stored reference.
Value MainWindow::prepare_command(Preparation preparation, const QStringList& names) {
  const std::optional<BodyFace>& face = viewport->picks().selected_face;
  switch (preparation) {
    case Preparation::extrude_arrow: return place_extrude_arrow(names);
    case Preparation::last_sketch:
      if (document->sketches.empty()) return Value();
      // The sketch at the end of the document's collection is proposed. The key comes from the
      // parameter's field, so form and feature use the same name for it.
      return {{key_of(&RevolveParams::sketch_name), document->sketches.back().first}};
    case Preparation::sweep_sketches: {
      const SweepProposal proposal = propose_sweep_sketches(document->sketches);
      if (proposal.profile_sketch.empty()) return Value();
      return {{key_of(&SweepParams::profile_sketch), proposal.profile_sketch},
              {key_of(&SweepParams::path_sketch), proposal.path_sketch}};
    }
    case Preparation::hole_face:
      // Without a selected face the form opens with no placement, and a later click fills it
      // through on_face_selected_in_viewport.
      if (!face) return Value::object();
      return {{key_of(&HoleParams::body_name), face->body_name},
              {key_of(&HoleParams::face_index), face->face.face_idx},
              {key_of(&HoleParams::face_origin), triple(face->face.center)},
              {key_of(&HoleParams::face_normal), triple(face->face.normal)},
              {HOLE_FACE_DESC_KEY, face_profile_name(face->body_name, face->face)}};
    case Preparation::shell_face:
      if (!face) return Value::object();
      return {{key_of(&ShellParams::body_name), face->body_name},
              {key_of(&ShellParams::open_face_index), face->face.face_idx},
              {SHELL_FACE_DESC_KEY, face_profile_name(face->body_name, face->face)}};
    case Preparation::edge_picking:
      // Edges left over from an earlier command are dropped before picking starts, so the new
      // command begins with none selected.
      viewport->clear_edge_selection();
      viewport->set_selection_mode(SelectionMode::edge_picker);
      break;
    // Forgets a plane picked for an earlier command, which confirm_new_feature could otherwise
    // take as this one's reference.
    case Preparation::plane_picking: active_construction_ref_data.reset(); break;
    case Preparation::none: break;
  }
  return Value();
}

// Chooses the profile in the order selected face, last sketch, first listed profile. Only the
// first two also give the arrow a placement; otherwise the default-constructed one is used.
Value MainWindow::place_extrude_arrow(const QStringList& profiles) {
  const double distance = extrude_arrow_distance();
  QString preset = profiles.isEmpty() ? QString() : profiles.front();
  ArrowPlacement placement;
  if (const std::optional<BodyFace>& face = viewport->picks().selected_face) {
    preset = qt_text(listed_face_name(*document, face->body_name, face->face));
    placement = arrow_at_face_centre(face->face);
  } else if (!document->sketches.empty()) {
    const auto& [name, record] = document->sketches.back();
    preset = qt_text(name);
    placement = arrow_on_plane(record.plane_data);
  }
  // An arrow already on screen stays where it is. The distance was read from that arrow above, so
  // the form still opens with the value it shows: an arrow at 12.5 gives a form with 12.5.
  if (!viewport->solid_preview().extrude_gizmo.visible) viewport->show_extrude_arrow(placement, distance);
  return {{key_of(&ExtrudeParams::sketch_name), preset.toStdString()}, {key_of(&ExtrudeParams::distance), distance}};
}

// These slots look up the tool's row and end in run(), the same path a command chosen by id takes,
// so a change to the row reaches both.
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

// Builds from an empty parameter object and no reference, leaving the values to the row's builder.
// row.build is called without a test, so the row must have one. The final false keeps the
// inspector from being opened by an error.
void MainWindow::create_without_form(const CommandRow& row) {
  NewFeature made = row.build(BuildInput{Value::object(), *document, Value()});
  _commit_3d_feature(std::move(made.feature), qt_text(made.success_message), made.zoom_fit,
                     made.keep_edge_picker_on_error, false);
}

// Keeps the whole record for confirm_new_feature, while the form receives only the name. The
// "Custom Plane" fallback must match the one in picked_reference_name, because the confirmation
// compares that name with the form's choice to decide whether the pick still counts.
void MainWindow::_on_plane_picked_for_construction(const Value& record) {
  active_construction_ref_data = record;
  const QString name = qt_text(record.is_object() && record.contains("name") && record["name"].is_string()
                                   ? record["name"].get<std::string>()
                                   : std::string("Custom Plane"));
  feature_panel->select_reference_plane(name);
  show_status(QStringLiteral("Selected reference '%1' for construction plane. Adjust parameters and click OK.").arg(name));
}

// With the inspector hidden, a click on a face only names it in the status line. With a form open,
// the picks entry of the form's command row decides what the face is used for.
void MainWindow::on_face_selected_in_viewport(const QString& body_name, const FaceInfo& face, const Vec3& hit_point) {
  const std::string body = body_name.toStdString();
  const QString name = qt_text(face_profile_name(body, face));
  const FaceHitPlacement hit = place_face_hit(face, hit_point);

  if (feature_panel->isHidden()) {
    show_status(QStringLiteral("Selected Surface: %1  |  Click Extrude, Hole, Shell, Sketch, Loft, or Sweep to use "
                               "this surface.")
                    .arg(name));
    return;
  }
  const CommandRow* row = commands.find_tool(feature_panel->current_tool());
  // A tool without a row picks nothing and matches none of the branches below, so row is non-null
  // wherever it is dereferenced there.
  const Picks picks = row ? row->picks : Picks::nothing;
  if (picks == Picks::opening_face) {
    feature_panel->set_selected_shell_face(body_name, face.face_idx, name);
    show_status(QStringLiteral("SHELL: Selected opening surface '%1'. Click OK or press Enter.").arg(name));
  } else if (picks == Picks::hole_face) {
    feature_panel->set_hole_surface_placement(body_name, face.face_idx, hit.origin, hit.normal, hit.u, hit.v, name);
    show_status(QStringLiteral("HOLE: Placed on '%1' at (X: %2, Y: %3 mm). Adjust size/threads and click OK.")
                    .arg(name, qt_text(signed_one_decimal(hit.u)), qt_text(signed_one_decimal(hit.v))));
  } else if (picks == Picks::profile || picks == Picks::body_surface) {
    // A profile is handed over by the name the form's list gives the face.
    const QString profile = picks == Picks::profile ? qt_text(listed_face_name(*document, body, face)) : name;
    feature_panel->select_profile_or_surface(profile, body_name);
    // Picking another face moves the arrow there but keeps its current distance; a hidden arrow
    // appears with the default distance.
    if (row->preparation == Preparation::extrude_arrow)
      viewport->show_extrude_arrow(arrow_on_face(face), extrude_arrow_distance());
    show_status(QStringLiteral("%1: Graphically selected surface '%2'.").arg(tool_id(row->tool).toUpper(), name));
  }
}

// While a plane is being picked, the click answers that pick; at other times it only highlights a
// construction plane.
void MainWindow::on_plane_selected_from_browser(const QString& plane_name) {
  const std::string name = plane_name.toStdString();
  const Value* construction = document->construction_planes.find(name);
  if (viewport->selection_mode() == SelectionMode::plane_picker && (is_origin_plane_name(name) || construction)) {
    // The document's own construction plane wins if its name is also that of an origin plane.
    const Value record = construction ? *construction : origin_plane_record(name);
    // A waiting callback belongs to the command that started the picking and gets the record; with
    // none waiting, the general handler takes it.
    if (viewport->picks().on_plane_picked_callback) {
      viewport->take_plane_pick_callback()(record);
    } else {
      on_plane_selected_from_panel(record);
    }
    return;
  }
  // Outside plane picking an origin plane has nothing to highlight here, so the click ends without
  // a message.
  if (!construction) return;
  viewport->hover_construction_plane(name);
  show_status(QStringLiteral("Selected Construction Plane '%1' from Browser.").arg(plane_name));
}

// Carries a drag of the arrow into the form; on_feature_panel_param_changed carries typed values
// the other way. The operation shown is derived from the distance, by the same function
// on_commit_gizmo_extrude uses.
void MainWindow::on_gizmo_distance_changed(double distance) {
  feature_panel->set_extrude_distance_from_gizmo(distance);
  show_status(QStringLiteral("Extrude distance: %1 mm [%2] (Press Enter or click OK in side panel to commit)")
                  .arg(qt_text(signed_one_decimal(distance)), qt_text(arrow_operation(distance)).toUpper()));
}

}  // namespace corvalen::ui
