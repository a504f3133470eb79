/*
 * Holds the standard command rows and the table that finds them by id, by tool name or by a
 * feature's type. command_rows() builds the rows from small adapter functions, which give panel
 * forms, window slots and ribbon connections the plain function types that a row can store.
 * standard_commands() builds one shared table on its first call. The lookups return pointers into
 * the table's rows, or null when nothing fits. Row order matters: the id and tool lookups take the
 * first match, and the form lookup falls back on the first form of a type.
 */
#include "ui/shell/command_table.h"

#include <string>

#include <QtGlobal>

#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

using Panel = FeatureInspectorPanel;
using ListForm = void (Panel::*)(const QStringList&, const Value&);
using MapForm = void (Panel::*)(const Value&);

template <ListForm show>
void list_form(Panel& panel, const FormInput& input) {
  (panel.*show)(input.names, input.params);
}

// For forms that need no list of names, such as box and cylinder; only the values are passed on.
template <MapForm show>
void map_form(Panel& panel, const FormInput& input) {
  (panel.*show)(input.params);
}

// Written out because show_hole takes the sketches as a third argument, which fits neither of the
// two method types above.
void hole_form(Panel& panel, const FormInput& input) { panel.show_hole(input.names, input.params, input.sketches); }

// The size is passed along because a string_view need not end in a null character.
QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Accepts only slots that return void; call_file takes those that return bool. The unnamed row
// parameter is there for the signature that run shares with functions that do read the row.
template <void (MainWindow::*slot)()>
void call(MainWindow& window, const CommandRow&) {
  (window.*slot)();
}

// The slot's bool is dropped here, so code that has to know the result must call the slot itself
// instead of running the row.
template <bool (MainWindow::*slot)()>
void call_file(MainWindow& window, const CommandRow&) {
  (window.*slot)();
}

void zoom_to_fit(MainWindow& window, const CommandRow&) { window.viewport->zoom_to_fit(); }

// Thanks to auto this takes slots of either return type, as Qt ignores what a connected slot
// returns. The signal has no parameters, so the slot must be callable without arguments.
template <auto slot>
void to_slot(RibbonBar& ribbon, void (RibbonBar::*signal)(), MainWindow& window) {
  // Each call adds a connection: wiring the same signal twice would run the slot twice per click.
  // Qt drops the connection when either object is destroyed.
  QObject::connect(&ribbon, signal, &window, slot);
}

// Separate from to_slot because the receiver is the viewport and not the window.
void to_zoom_to_fit(RibbonBar& ribbon, void (RibbonBar::*signal)(), MainWindow& window) {
  // The viewport has to exist by now: Qt makes no connection to a null receiver, and a viewport
  // assigned later would not be picked up.
  QObject::connect(&ribbon, signal, window.viewport, &Viewport3D::zoom_to_fit);
}

// The row's id doubles as the argument: running the grid_pattern row calls
// run_pattern_command("grid_pattern"). Renaming the id of a pattern row changes what the window
// receives.
void sketch_pattern(MainWindow& window, const CommandRow& row) { window.run_pattern_command(q(row.id)); }

// Here too the id is the argument: the vertical row calls on_apply_constraint("vertical").
void sketch_constraint(MainWindow& window, const CommandRow& row) { window.on_apply_constraint(q(row.id)); }

// Hands over the whole row, because the sphere row that uses it has a build function but no form
// to collect values.
void without_form(MainWindow& window, const CommandRow& row) { window.create_without_form(row); }

// The three plane rows share F::PLANE, and offset_plane must stay first among them, because
// form_for() falls back on it when no plane type matches. Id and tool are separate keys: the
// sketch row is found by command("sketch") and by find_tool("select_plane"), while
// command("select_plane") logs a warning and returns null.
std::vector<CommandRow> command_rows() {
  using F = FeatureType;
  using N = FormNames;
  using P = Preparation;
  using R = RibbonBar;
  // Rows with an open_form also set build and leave run unset; the others set run, apart from
  // combine. The patterns and the two constraints have no ribbon_signal, so they carry no ribbon
  // connection of their own.
  return {
      {.id = "sketch",
       .tool = "select_plane",
       .feature_type = F::SKETCH,
       .run = call<&MainWindow::on_start_interactive_sketch>,
       .ribbon_signal = &R::create_sketch_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_start_interactive_sketch>},
      {.id = "extrude",
       .tool = "extrude",
       .feature_type = F::EXTRUDE,
       .names = N::profiles,
       .refusal = "⚠ No sketches or 3D surfaces available. Please create a sketch or 3D body first.",
       .hint = "EXTRUDE: Click any 3D surface or select a sketch profile, drag the 3D arrow, then press Enter.",
       .preparation = P::extrude_arrow,
       .open_form = list_form<&Panel::show_extrude>,
       .build = build_extrude,
       .ribbon_signal = &R::extrude_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_extrude>},
      {.id = "revolve",
       .tool = "revolve",
       .feature_type = F::REVOLVE,
       .names = N::profiles,
       .refusal = "⚠ No sketches or 3D surfaces available to revolve.",
       .hint = "REVOLVE: Click any 3D surface or select a profile & axis in side panel, then click OK.",
       .preparation = P::last_sketch,
       .open_form = list_form<&Panel::show_revolve>,
       .build = build_revolve,
       .ribbon_signal = &R::revolve_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_revolve>},
      {.id = "sweep",
       .tool = "sweep",
       .feature_type = F::SWEEP,
       .names = N::profiles,
       .hint = "SWEEP: Click a 3D surface or select Profile and Path sketches, then click OK.",
       .open_form = list_form<&Panel::show_sweep>,
       .build = build_sweep,
       .ribbon_signal = &R::sweep_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_sweep>},
      {.id = "loft",
       .tool = "loft",
       .feature_type = F::LOFT,
       .names = N::profiles,
       .hint = "LOFT: Click 3D surfaces or select start & end profiles, then click OK.",
       .open_form = list_form<&Panel::show_loft>,
       .build = build_loft,
       .ribbon_signal = &R::loft_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_loft>},
      {.id = "rib",
       .tool = "rib",
       .feature_type = F::RIB,
       .names = N::profiles,
       .refusal = "⚠ No sketches or surfaces available for Rib.",
       .hint = "RIB: Select sketch profile or surface, thickness, and depth, then click OK.",
       .open_form = list_form<&Panel::show_rib>,
       .build = build_rib,
       .ribbon_signal = &R::rib_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_rib>},
      {.id = "emboss",
       .tool = "emboss",
       .feature_type = F::EMBOSS,
       .names = N::profiles,
       .refusal = "⚠ No sketches or surfaces available for Emboss.",
       .hint = "EMBOSS: Click a 3D surface or select sketch with text/shapes/logo, then click OK.",
       .open_form = list_form<&Panel::show_emboss>,
       .build = build_emboss,
       .ribbon_signal = &R::emboss_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_emboss>},
      {.id = "hole",
       .tool = "hole",
       .feature_type = F::HOLE,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to place hole in.",
       .hint = "HOLE & THREAD: Click any 3D surface on a body to place hole graphically, configure threads, and "
               "click OK.",
       .preparation = P::hole_face,
       .open_form = hole_form,
       .build = build_hole,
       .ribbon_signal = &R::hole_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_hole>},
      {.id = "box",
       .tool = "box",
       .feature_type = F::BOX,
       .hint = "BOX: Enter dimensions in side panel and press Enter or click OK.",
       .open_form = map_form<&Panel::show_box>,
       .build = build_box,
       .ribbon_signal = &R::box_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_create_box>},
      {.id = "cylinder",
       .tool = "cylinder",
       .feature_type = F::CYLINDER,
       .hint = "CYLINDER: Enter radius & height in side panel and press Enter or click OK.",
       .open_form = map_form<&Panel::show_cylinder>,
       .build = build_cylinder,
       .ribbon_signal = &R::cylinder_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_create_cylinder>},
      {.id = "sphere",
       .tool = "sphere",
       .feature_type = F::SPHERE,
       .build = build_sphere,
       .run = without_form,
       .ribbon_signal = &R::sphere_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_create_sphere>},
      {.id = "fillet",
       .tool = "fillet",
       .feature_type = F::FILLET,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to fillet.",
       .hint = "FILLET: Click edges directly on the 3D body with your mouse to select, then click OK or press "
               "Enter.",
       .preparation = P::edge_picking,
       .open_form = list_form<&Panel::show_fillet>,
       .build = build_fillet,
       .ribbon_signal = &R::fillet_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_fillet>},
      {.id = "chamfer",
       .tool = "chamfer",
       .feature_type = F::CHAMFER,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to chamfer.",
       .hint = "CHAMFER: Click edges directly on the 3D body with your mouse to select, then click OK or press "
               "Enter.",
       .preparation = P::edge_picking,
       .open_form = list_form<&Panel::show_chamfer>,
       .build = build_chamfer,
       .ribbon_signal = &R::chamfer_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_chamfer>},
      {.id = "shell",
       .tool = "shell",
       .feature_type = F::SHELL,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to shell.",
       .hint = "SHELL: Click any 3D surface on the body to choose the opening face, adjust thickness, and click OK.",
       .preparation = P::shell_face,
       .open_form = list_form<&Panel::show_shell>,
       .build = build_shell,
       .ribbon_signal = &R::shell_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_shell>},
      // The combine feature has no command: its palette entry and ribbon item run nothing.
      {.id = "combine", .tool = "combine", .feature_type = F::COMBINE},
      {.id = "mirror",
       .tool = "mirror",
       .feature_type = F::MIRROR,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to mirror.",
       .hint = "MIRROR: Choose symmetry plane in side panel, then click OK or press Enter.",
       .open_form = list_form<&Panel::show_mirror>,
       .build = build_mirror,
       .ribbon_signal = &R::mirror_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_mirror>},
      {.id = "move",
       .tool = "move",
       .feature_type = F::MOVE,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to move or copy.",
       .hint = "MOVE / COPY: Select target body, enter translation/rotation offsets, then click OK.",
       .open_form = list_form<&Panel::show_move>,
       .build = build_move,
       .ribbon_signal = &R::move_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_move>},
      {.id = "scale",
       .tool = "scale",
       .feature_type = F::SCALE,
       .names = N::bodies,
       .refusal = "⚠ No 3D bodies available to scale.",
       .hint = "SCALE: Select target body, enter uniform scale factor, then click OK.",
       .open_form = list_form<&Panel::show_scale>,
       .build = build_scale,
       .ribbon_signal = &R::scale_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_scale>},
      {.id = "offset_plane",
       .tool = "offset_plane",
       .feature_type = F::PLANE,
       .plane_type = "offset",
       .names = N::references,
       .hint = "OFFSET PLANE: Click face or plane in viewport (or choose from list), specify distance, then click OK.",
       .preparation = P::plane_picking,
       .open_form = list_form<&Panel::show_offset_plane>,
       .build = build_plane,
       .ribbon_signal = &R::offset_plane_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_offset_plane>},
      {.id = "angle_plane",
       .tool = "angle_plane",
       .feature_type = F::PLANE,
       .plane_type = "angle",
       .names = N::references,
       .hint = "PLANE AT ANGLE: Click face or plane in viewport (or choose from list), specify rotation angle, then "
               "click OK.",
       .preparation = P::plane_picking,
       .open_form = list_form<&Panel::show_angle_plane>,
       .build = build_plane,
       .ribbon_signal = &R::angle_plane_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_angle_plane>},
      {.id = "midplane",
       .tool = "midplane",
       .feature_type = F::PLANE,
       .plane_type = "midplane",
       .names = N::references,
       .hint = "MIDPLANE: Click face or plane in viewport (or choose from list), specify span distance, then click "
               "OK.",
       .preparation = P::plane_picking,
       .open_form = list_form<&Panel::show_midplane>,
       .build = build_plane,
       .ribbon_signal = &R::midplane_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_midplane>},
      {.id = "grid_pattern", .tool = "grid_pattern", .run = sketch_pattern},
      {.id = "circular_pattern", .tool = "circular_pattern", .run = sketch_pattern},
      {.id = "linear_pattern", .tool = "linear_pattern", .run = sketch_pattern},
      {.id = "horizontal", .run = sketch_constraint},
      {.id = "vertical", .run = sketch_constraint},
      {.id = "import_logo", .run = call<&MainWindow::on_import_logo>, .ribbon_signal = &R::import_logo_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_import_logo>},
      {.id = "fit", .run = zoom_to_fit, .ribbon_signal = &R::zoom_fit_requested,
       .ribbon_receiver = to_zoom_to_fit},
      {.id = "export_step", .run = call<&MainWindow::on_export_step>, .ribbon_signal = &R::export_step_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_export_step>},
      {.id = "export_stl", .run = call<&MainWindow::on_export_stl>, .ribbon_signal = &R::export_stl_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_export_stl>},
      {.id = "save", .run = call_file<&MainWindow::on_save_design>, .ribbon_signal = &R::save_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_save_design>},
      {.id = "save_as", .run = call_file<&MainWindow::on_save_as_design>, .ribbon_signal = &R::save_as_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_save_as_design>},
      {.id = "open_design", .run = call_file<&MainWindow::on_open_design>, .ribbon_signal = &R::open_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_open_design>},
      {.id = "import_design",
       .feature_type = F::IMPORT,
       .run = call_file<&MainWindow::on_import_design>,
       .ribbon_signal = &R::import_design_requested,
       .ribbon_receiver = to_slot<&MainWindow::on_import_design>},
  };
}

}  // namespace

// Keeps the rows in the order given and does not check for duplicates; of two rows with the same
// id, command() finds only the earlier.
CommandTable::CommandTable(std::vector<CommandRow> rows) : rows_(std::move(rows)) {}

// The returned pointer leads into rows_, so it is valid only while the table lives and no add()
// makes the vector reallocate.
const CommandRow* CommandTable::command(std::string_view id) const {
  for (const CommandRow& row : rows_)
    if (row.id == id) return &row;
  // The std::string copy supplies the null-terminated text that %s needs and a string_view does
  // not promise.
  qWarning("Unknown command id '%s'", std::string(id).c_str());
  return nullptr;
}

// Silent on a miss, so it suits a mere test whether a tool has a command; command_for_tool() is
// the variant that logs.
const CommandRow* CommandTable::find_tool(std::string_view tool) const {
  // Rows without a tool hold an empty one. Without this check an empty name would match the first
  // of them, which is horizontal in the standard table.
  if (tool.empty()) return nullptr;
  for (const CommandRow& row : rows_)
    if (row.tool == tool) return &row;
  return nullptr;
}

// An empty name ends in the warning as well, because find_tool() returns null for it.
const CommandRow* CommandTable::command_for_tool(std::string_view tool) const {
  const CommandRow* row = find_tool(tool);
  if (!row) qWarning("Unknown tool name '%s'", std::string(tool).c_str());
  return row;
}

// Takes the first row of the feature's type that has a form, then lets a row with the stored plane
// type replace it. For a plane stored as "midplane", offset_plane is taken first, angle_plane does
// not match, and midplane replaces it. For an unknown plane type offset_plane stays. A box has one
// row, so its first match is final.
const CommandRow* CommandTable::form_for(const BaseFeature& feature) const {
  const CommandRow* form = nullptr;
  bool known = false;
  // The empty fallback matches no row, because the test below skips rows whose plane_type is
  // empty; such a feature keeps the first form.
  const std::string stored_plane_type = get_string(feature.parameters, "plane_type", "");
  for (const CommandRow& row : rows_) {
    if (row.feature_type != feature.feature_type) continue;
    // Set before the form check, so that a type with a row but no form, such as sphere or combine,
    // is not logged as unknown.
    known = true;
    if (!row.open_form) continue;
    // Construction planes: the form of the stored plane type, else the first (the offset plane).
    if (!form || (!row.plane_type.empty() && row.plane_type == stored_plane_type)) form = &row;
  }
  // Null thus has two meanings for the caller: a type without a row, which is logged, and a type
  // whose rows have no form, which is not.
  if (!known) {
    qWarning("Unknown feature type '%s'", std::string(feature_type_value(feature.feature_type)).c_str());
  }
  return form;
}

// The new row goes last, so an earlier row with the same id or tool still wins. Growth may move
// the rows, which leaves pointers from earlier lookups dangling.
void CommandTable::add(CommandRow row) { rows_.push_back(row); }

// The table is handed out as const, so add() cannot be called on it and pointers into its rows
// stay valid until the program ends.
const CommandTable& standard_commands() {
  // A local static is built once, on the first call, even if several threads make that call at the
  // same time.
  static const CommandTable table(command_rows());
  return table;
}

}  // namespace corvalen::ui
