// The commands the search palette lists, in the palette's order.
#include "ui/shell/command_row_parts.h"
#include "ui/shell/format_texts.h"

namespace corvalen::ui::command_parts {

// Builds the rows in three steps whose order is the palette's order: a fixed block from save to
// fit, the rows of export_rows(), then the two sketch constraints. Moving a row here therefore
// moves its palette entry. The ribbon does not go through run: ribbon_receiver connects the
// ribbon's signal straight to a window slot, while run is called with the window and the row. For
// save both end in on_save_design, so replacing that slot means changing both members. Each call
// returns a fresh vector that the caller owns.
std::vector<CommandRow> listed_rows() {
  using F = FeatureType;
  using L = Listed;
  using N = FormNames;
  using P = Preparation;
  using R = RibbonBar;
  using M = MainWindow;
  // A member that a row leaves out keeps its default, and the designators must follow the order in
  // which CommandRow declares them, or the row does not compile. Apart from combine, three shapes
  // occur. Extrude, box, cylinder, fillet and chamfer pair open_form with build and set no run.
  // Sphere sets build and run together, as without_form stands in for a form. The others set run
  // without build. Fillet uses list_form because show_fillet takes the names as well as the
  // values; box uses map_form, which passes the values only.
  std::vector<CommandRow> rows = {
      {.id = "save",
       .texts = {.caption = "Save",
                 .tool_tip = "Save current CAD design (Ctrl+S)",
                 .icon = "save",
                 .palette_title = "Save Design",
                 .palette_description = save_description(),
                 .listed = L::always},
       .run = call<&M::on_save_design>,
       .ribbon_signal = &R::save_requested,
       .ribbon_receiver = to_slot<&M::on_save_design>},
      {.id = "save_as",
       .texts = {.menu_text = "Save As... (Ctrl+Shift+S)",
                 .icon = "save_as",
                 .palette_title = "Save Design As...",
                 .palette_description = save_as_description(),
                 .listed = L::always},
       .run = call<&M::on_save_as_design>,
       .ribbon_signal = &R::save_as_requested,
       .ribbon_receiver = to_slot<&M::on_save_as_design>},
      {.id = "open_design",
       .texts = {.menu_text = open_menu_text(),
                 .icon = "open",
                 .palette_title = "Open Design...",
                 .palette_description = open_description(),
                 .listed = L::always},
       .run = call<&M::on_open_design>,
       .ribbon_signal = &R::open_requested,
       .ribbon_receiver = to_slot<&M::on_open_design>},
      {.id = "import_design",
       .feature_type = F::IMPORT,
       .texts = {.menu_text = import_menu_text(),
                 .icon = "import_cad",
                 .palette_title = "Import CAD Design...",
                 .palette_description = import_description(),
                 .listed = L::always},
       .run = call<&M::on_import_design>,
       .ribbon_signal = &R::import_design_requested,
       .ribbon_receiver = to_slot<&M::on_import_design>},
      {.id = "extrude",
       .tool = Tool::extrude,
       .feature_type = F::EXTRUDE,
       .names = N::profiles,
       .picks = Picks::profile,
       .texts = {.caption = "Extrude",
                 .tool_tip = "Push or pull a 2D sketch profile into a 3D solid",
                 .icon = "extrude",
                 .palette_title = "Extrude",
                 .palette_description = "⬆ Create extruded solid from sketch profile",
                 .listed = L::always,
                 .form_title = "EXTRUDE"},
       .refusal = "⚠ No sketches or 3D surfaces available. Please create a sketch or 3D body first.",
       .hint = "EXTRUDE: Click any 3D surface or select a sketch profile, drag the 3D arrow, then press Enter.",
       .preparation = P::extrude_arrow,
       .open_form = list_form<&Panel::show_extrude>,
       .build = build_extrude,
       .ribbon_signal = &R::extrude_requested,
       .ribbon_receiver = to_slot<&M::on_extrude>},
      {.id = "sketch",
       .tool = Tool::select_plane,
       .feature_type = F::SKETCH,
       .texts = {.caption = "Create Sketch",
                 .tool_tip = "Start a new 2D sketch on planar face or origin plane",
                 .icon = "sketch",
                 .palette_title = "Create Sketch",
                 .palette_description = "📐 Start a new 2D sketch on plane or planar face",
                 .listed = L::always,
                 .form_title = "SKETCH PLANE"},
       .run = call<&M::on_start_interactive_sketch>,
       .ribbon_signal = &R::create_sketch_requested,
       .ribbon_receiver = to_slot<&M::on_start_interactive_sketch>},
      {.id = "grid_pattern",
       .tool = Tool::grid_pattern,
       .texts = {.palette_title = "Grid / Rectangular Pattern",
                 .palette_description = "⊞ Repeat 2D sketch shapes in rows and columns",
                 .listed = L::always},
       .run = sketch_pattern},
      {.id = "circular_pattern",
       .tool = Tool::circular_pattern,
       .texts = {.palette_title = "Revolve / Circular Pattern",
                 .palette_description = "↻ Repeat 2D sketch shapes radially around a center point",
                 .listed = L::always},
       .run = sketch_pattern},
      {.id = "linear_pattern",
       .tool = Tool::linear_pattern,
       .texts = {.palette_title = "Linear Pattern",
                 .palette_description = "⋯ Repeat 2D sketch shapes along a linear direction",
                 .listed = L::always},
       .run = sketch_pattern},
      {.id = "box",
       .tool = Tool::box,
       .feature_type = F::BOX,
       .texts = {.caption = "Box",
                 .menu_text = "Box Primitive",
                 .icon = "box",
                 .palette_title = "Box",
                 .palette_description = "🧊 Create a parametric 3D rectangular box",
                 .listed = L::always,
                 .form_title = "BOX"},
       .hint = "BOX: Enter dimensions in side panel and press Enter or click OK.",
       .open_form = map_form<&Panel::show_box>,
       .build = build_box,
       .ribbon_signal = &R::box_requested,
       .ribbon_receiver = to_slot<&M::on_create_box>},
      {.id = "cylinder",
       .tool = Tool::cylinder,
       .feature_type = F::CYLINDER,
       .texts = {.caption = "Cylinder",
                 .menu_text = "Cylinder Primitive",
                 .icon = "cylinder",
                 .palette_title = "Cylinder",
                 .palette_description = "🥫 Create a parametric 3D cylinder",
                 .listed = L::always,
                 .form_title = "CYLINDER"},
       .hint = "CYLINDER: Enter radius & height in side panel and press Enter or click OK.",
       .open_form = map_form<&Panel::show_cylinder>,
       .build = build_cylinder,
       .ribbon_signal = &R::cylinder_requested,
       .ribbon_receiver = to_slot<&M::on_create_cylinder>},
      {.id = "sphere",
       .tool = Tool::sphere,
       .feature_type = F::SPHERE,
       .texts = {.caption = "Sphere",
                 .menu_text = "Sphere Primitive",
                 .icon = "sphere",
                 .palette_title = "Sphere",
                 .palette_description = "⚪ Create a parametric 3D sphere",
                 .listed = L::always},
       .build = build_sphere,
       .run = without_form,
       .ribbon_signal = &R::sphere_requested,
       .ribbon_receiver = to_slot<&M::on_create_sphere>},
      {.id = "fillet",
       .tool = Tool::fillet,
       .feature_type = F::FILLET,
       .names = N::bodies,
       .picks = Picks::edges,
       .texts = {.caption = "Fillet",
                 .tool_tip = "Round edges of 3D solids by clicking them in viewport",
                 .icon = "fillet",
                 .palette_title = "Fillet",
                 .palette_description = "⌒ Round interior or exterior edges of a solid",
                 .listed = L::always,
                 .form_title = "FILLET"},
       .refusal = "⚠ No 3D bodies available to fillet.",
       .hint = "FILLET: Click edges directly on the 3D body with your mouse to select, then click OK or press "
               "Enter.",
       .preparation = P::edge_picking,
       .open_form = list_form<&Panel::show_fillet>,
       .build = build_fillet,
       .ribbon_signal = &R::fillet_requested,
       .ribbon_receiver = to_slot<&M::on_fillet>},
      {.id = "chamfer",
       .tool = Tool::chamfer,
       .feature_type = F::CHAMFER,
       .names = N::bodies,
       .picks = Picks::edges,
       .texts = {.caption = "Chamfer",
                 .tool_tip = "Bevel edges of 3D solids by clicking them in viewport",
                 .icon = "chamfer",
                 .palette_title = "Chamfer",
                 .palette_description = "⊿ Bevel sharp edges with a flat angle",
                 .listed = L::always,
                 .form_title = "CHAMFER"},
       .refusal = "⚠ No 3D bodies available to chamfer.",
       .hint = "CHAMFER: Click edges directly on the 3D body with your mouse to select, then click OK or press "
               "Enter.",
       .preparation = P::edge_picking,
       .open_form = list_form<&Panel::show_chamfer>,
       .build = build_chamfer,
       .ribbon_signal = &R::chamfer_requested,
       .ribbon_receiver = to_slot<&M::on_chamfer>},
      // The combine feature has no command: its palette entry and ribbon item run nothing.
      {.id = "combine",
       .tool = Tool::combine,
       .feature_type = F::COMBINE,
       .texts = {.caption = "Combine",
                 .menu_text = "Combine (Boolean Join/Cut)",
                 .icon = "combine",
                 .palette_title = "Combine",
                 .palette_description = "⛙ Boolean Join, Cut, or Intersect multiple bodies",
                 .listed = L::always}},
      {.id = "fit",
       .texts = {.caption = "Fit (F)",
                 .tool_tip = "Auto-frame camera to fit all 3D bodies",
                 .icon = "fit",
                 .palette_title = "Zoom to Fit",
                 .palette_description = "🔍 Auto-frame camera to fit all 3D bodies",
                 .listed = L::always},
       .run = zoom_to_fit,
       .ribbon_signal = &R::zoom_fit_requested,
       .ribbon_receiver = to_slot<&M::zoom_to_fit>},
  };
  // Then the export commands of the format table, and the sketch constraints.
  for (const CommandRow& row : export_rows()) rows.push_back(row);
  // These come last and are marked L::while_sketching, whereas the fixed block above uses
  // L::always. They set no tool, feature type or ribbon signal. Both share sketch_constraint, so
  // the row passed to it is what tells the two calls apart. The elements of an initializer list
  // are const, so insert copies the rows into the vector, and CommandRow has to stay copyable.
  rows.insert(rows.end(), {
      {.id = "horizontal",
       .texts = {.caption = "Horizontal",
                 .menu_text = "Horizontal Constraint",
                 .icon = "horiz",
                 .palette_title = "Horizontal Constraint",
                 .palette_description = "⊟ Solve the sketch's horizontal constraints",
                 .listed = L::while_sketching},
       .run = sketch_constraint},
      {.id = "vertical",
       .texts = {.caption = "Vertical",
                 .menu_text = "Vertical Constraint",
                 .icon = "vert",
                 .palette_title = "Vertical Constraint",
                 .palette_description = "⊞ Solve the sketch's vertical constraints",
                 .listed = L::while_sketching},
       .run = sketch_constraint},
  });
  return rows;
}

namespace {

// The ribbon's export item of a format and the window's slot it reaches; none for a format the ribbon
// has no item for.
struct RibbonWiring {
  // A RibbonBar signal without parameters. It stays null in the value that {} gives, so a row
  // built from that has nothing to connect.
  void (RibbonBar::*signal)() = nullptr;
  // Makes the connection when called with the ribbon, the signal above and the window. It needs
  // that signal as an argument, so the two members are set together or left null together.
  RibbonReceiver receiver = nullptr;
};

// Pairs formats with their wiring by hand, since signals and slots are class members that have to
// be named at compile time. Each to_slot instantiation turns one slot into a plain function that
// fits RibbonReceiver. For Stl the result is export_stl_requested and a function that connects it
// to on_export_stl; a ribbon click then reaches that slot directly and not through the row's run.
RibbonWiring export_wiring(kernel::ModelFormat format) {
  switch (format) {
    case kernel::ModelFormat::Step: return {&RibbonBar::export_step_requested, to_slot<&MainWindow::on_export_step>};
    case kernel::ModelFormat::Stl: return {&RibbonBar::export_stl_requested, to_slot<&MainWindow::on_export_stl>};
    // A format added to the enum later compiles without a case here and gets a null signal and
    // receiver. Giving it a ribbon item takes a case above that names its signal and slot.
    default: return {};
  }
}

}  // namespace

// Derives the export commands from the kernel's format table, so a format that passes the filter
// gets its command without a row being written by hand. listed_rows() places the result between
// fit and horizontal. If the table held Step, a read-only format and a third, writable one with a
// menu text, two rows would come out: Step with ribbon wiring, and the third with null wiring but
// the same run. If no format passes, the vector is empty and listed_rows() adds nothing.
std::vector<CommandRow> export_rows() {
  std::vector<CommandRow> rows;
  for (const kernel::ModelFormatRow& format : kernel::model_formats()) {
    // Both conditions count: a format that cannot be written has nothing to run, and one without a
    // menu text has no item to show. Either way it gets no row.
    if (!format.write || format.export_menu.empty()) continue;
    // Both members are null for a format other than Step and Stl.
    const RibbonWiring wiring = export_wiring(format.format);
    // Id, texts and icon come from functions keyed by the format, so a row cannot mix the data of
    // two formats. export_model is shared by these rows and is called with the row, whose
    // export_format tells one export from another.
    rows.push_back({.id = export_command_id(format.format),
                    .texts = export_command_texts(format.format, export_command_icon(format.format)),
                    .export_format = format.format,
                    .run = export_model,
                    .ribbon_signal = wiring.signal,
                    .ribbon_receiver = wiring.receiver});
  }
  return rows;
}

}  // namespace corvalen::ui::command_parts
