/*
 * Builds both ribbon tabs from command rows and sketch tools, and turns clicks into signals
 * without running a command itself. Buttons and menu items of a command emit that command's
 * signal, so a listener cannot tell which was used. Sketch tools instead go through
 * select_sketch_tool, which updates the checked state held in tool_buttons_ before it announces
 * the choice. That table is filled while the sketch tab is built, so the tab must exist before a
 * tool is selected. set_sketch_mode decides which of the two tabs is usable.
 */
#include "ui/panels/ribbon_bar.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/command_table.h"
#include "ui/panels/ribbon_group.h"
#include "ui/panels/ribbon_row.h"

namespace corvalen::ui {
namespace {

// The row of a command the ribbon shows; an empty row (logged) when the table has none.
const CommandRow& row_of(const CommandTable& commands, std::string_view id) {
  // Static, so the reference handed out for an unknown id stays valid after the return, and
  // callers need no null check.
  static const CommandRow none{};
  const CommandRow* row = commands.command(id);
  return row ? *row : none;
}

}  // namespace

RibbonBar::RibbonBar(const CommandTable& commands, QWidget* parent) : QWidget(parent) {
  setFixedHeight(128);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tab_widget = new QTabWidget(this);
  tab_widget->setDocumentMode(true);
  layout->addWidget(tab_widget);

  // The order of the addTab calls fixes the indices: SOLID is 0 and SKETCH is 1. The constructor
  // and set_sketch_mode use these numbers directly, so a tab inserted before either of them would
  // shift what they enable.
  tab_widget->addTab(build_solid_tab(commands), "SOLID");
  sketch_tab = build_sketch_tab(commands);
  tab_widget->addTab(sketch_tab, "SKETCH");
  tab_widget->setTabEnabled(1, false);
  tab_widget->setCurrentIndex(0);
}

RibbonButton* RibbonBar::command_button(const CommandRow& row, Signal signal, const QString* tool_tip) {
  // The pointer is read only during this call, so a caller may pass the address of a local string.
  // Null selects the row's own tool tip.
  auto* button = new RibbonButton(qt_text(row.texts.caption), qt_text(row.texts.icon),
                                  tool_tip ? *tool_tip : qt_text(row.texts.tool_tip), this);
  connect(button, &QToolButton::clicked, this, signal);
  return button;
}

RibbonButton* RibbonBar::tool_button(const QString& caption, const QString& icon_key, const QString& tooltip,
                                     SketchTool tool) {
  auto* button = new RibbonButton(caption, icon_key, tooltip, this);
  button->setCheckable(true);
  // A click has already toggled the checkable button when this runs. select_sketch_tool then sets
  // the state again from the tool, so clicking the active tool leaves it checked instead of
  // switching it off.
  connect(button, &QToolButton::clicked, this, [this, tool] { select_sketch_tool(sketch_tool_id(tool)); });
  return button;
}

RibbonButton* RibbonBar::hidden_button(RibbonButton* button) {
  // These buttons are children of the ribbon but sit in no layout. Without the explicit hide they
  // would appear on top of the ribbon when it is shown, since Qt shows children along with their
  // parent unless they were hidden themselves. A hidden button still holds its checked state and
  // still reacts to click() from code.
  button->hide();
  return button;
}

void RibbonBar::add_command_item(RibbonMenuButton* menu, const CommandRow& row, Signal signal) {
  // Calling a signal through its member pointer emits it, so the item does the same as a button
  // made by command_button.
  menu->add_action_item(qt_text(row.texts.menu_text), qt_text(row.texts.icon),
                        [this, signal] { (this->*signal)(); });
}

void RibbonBar::add_export_commands(RibbonMenuButton* menu, const CommandTable& commands) {
  for (const CommandRow& row : commands.rows()) {
    if (!row.export_format) continue;
    // Looked up once per row while the menu is built. A row with the id "export_step" finds
    // export_step_requested, while an export row whose id matches no signal falls back to
    // command_requested with its id, so a new format in the table needs no change here.
    const QMetaMethod signal = signal_of_command(row.id);
    const QString id = qt_text(row.id);
    const auto request = [this, signal, id] {
      // A direct connection runs the signal at once in this thread, as a plain emit would.
      if (signal.isValid())
        signal.invoke(this, Qt::DirectConnection);
      else
        emit command_requested(id);
    };
    menu->add_action_item(qt_text(row.texts.menu_text), qt_text(row.texts.icon), request);
    // The hidden button shares the menu item's closure, so both take the same branch.
    auto* button = hidden_button(
        new RibbonButton(qt_text(row.texts.caption), qt_text(row.texts.icon), qt_text(row.texts.tool_tip), this));
    connect(button, &QToolButton::clicked, this, request);
    export_buttons.push_back(button);
  }
}

RibbonButton* RibbonBar::add_constraint(RibbonMenuButton* menu, const CommandRow& row) {
  // The row's id is what listeners receive as the constraint kind, so renaming an id in the table
  // changes the signal's argument. The closures hold their own copy of it.
  const QString kind = qt_text(row.id);
  menu->add_action_item(qt_text(row.texts.menu_text), qt_text(row.texts.icon),
                        [this, kind] { emit apply_constraint_requested(kind); });
  auto* button = hidden_button(new RibbonButton(qt_text(row.texts.caption), qt_text(row.texts.icon), {}, this));
  connect(button, &QToolButton::clicked, this, [this, kind] { emit apply_constraint_requested(kind); });
  return button;
}

QAction* RibbonBar::add_tool_item(RibbonMenuButton* menu, const QString& text, const QString& icon_key,
                                  SketchTool tool) {
  // The action is returned so that a split button can use it as its main item. It has no checked
  // state; the tool's entry in tool_buttons_ carries that.
  return menu->add_action_item(text, icon_key, [this, tool] { select_sketch_tool(sketch_tool_id(tool)); });
}

QWidget* RibbonBar::build_solid_tab(const CommandTable& commands) {
  // The explicit return type keeps this a reference; a deduced one would copy each row.
  const auto row = [&commands](std::string_view id) -> const CommandRow& { return row_of(commands, id); };
  btn_sketch = command_button(row("sketch"), &RibbonBar::create_sketch_requested);
  btn_extrude = command_button(row("extrude"), &RibbonBar::extrude_requested);
  btn_revolve = command_button(row("revolve"), &RibbonBar::revolve_requested);
  btn_create_menu = new RibbonMenuButton("Create ▼", "box", "More 3D solid creation tools", this);
  add_command_item(btn_create_menu, row("sweep"), &RibbonBar::sweep_requested);
  add_command_item(btn_create_menu, row("loft"), &RibbonBar::loft_requested);
  add_command_item(btn_create_menu, row("rib"), &RibbonBar::rib_requested);
  add_command_item(btn_create_menu, row("emboss"), &RibbonBar::emboss_requested);
  add_command_item(btn_create_menu, row("hole"), &RibbonBar::hole_requested);
  btn_create_menu->menu->addSeparator();
  add_command_item(btn_create_menu, row("box"), &RibbonBar::box_requested);
  add_command_item(btn_create_menu, row("cylinder"), &RibbonBar::cylinder_requested);
  add_command_item(btn_create_menu, row("sphere"), &RibbonBar::sphere_requested);

  btn_construct_menu = new RibbonMenuButton("Construct ▼", "offset_plane", "Create construction datum planes", this);
  add_command_item(btn_construct_menu, row("offset_plane"), &RibbonBar::offset_plane_requested);
  add_command_item(btn_construct_menu, row("angle_plane"), &RibbonBar::angle_plane_requested);
  add_command_item(btn_construct_menu, row("midplane"), &RibbonBar::midplane_requested);

  btn_fillet = command_button(row("fillet"), &RibbonBar::fillet_requested);
  btn_chamfer = command_button(row("chamfer"), &RibbonBar::chamfer_requested);
  btn_modify_menu = new RibbonMenuButton("Modify ▼", "combine", "More 3D solid modification tools", this);
  add_command_item(btn_modify_menu, row("shell"), &RibbonBar::shell_requested);
  add_command_item(btn_modify_menu, row("combine"), &RibbonBar::combine_requested);
  add_command_item(btn_modify_menu, row("mirror"), &RibbonBar::mirror_requested);
  btn_modify_menu->menu->addSeparator();
  add_command_item(btn_modify_menu, row("move"), &RibbonBar::move_requested);
  add_command_item(btn_modify_menu, row("scale"), &RibbonBar::scale_requested);

  btn_fit = command_button(row("fit"), &RibbonBar::zoom_fit_requested);
  btn_import_logo = command_button(row("import_logo"), &RibbonBar::import_logo_requested);
  btn_save = command_button(row("save"), &RibbonBar::save_requested);
  btn_import_menu = new RibbonMenuButton("Import ▼", "import_cad", "Import CAD models or open designs (Ctrl+I)", this);
  add_command_item(btn_import_menu, row("import_design"), &RibbonBar::import_design_requested);
  add_command_item(btn_import_menu, row("open_design"), &RibbonBar::open_requested);
  add_command_item(btn_import_menu, row("save_as"), &RibbonBar::save_as_requested);
  btn_export_menu = new RibbonMenuButton("Export ▼", "step", "Export CAD or 3D print formats", this);
  add_export_commands(btn_export_menu, commands);

  // Second set of buttons for the commands the menus above offer. They must name the same signals
  // as their menu items; if one pair is changed alone, the button and the item start different
  // commands.
  btn_sweep = hidden_button(command_button(row("sweep"), &RibbonBar::sweep_requested));
  btn_loft = hidden_button(command_button(row("loft"), &RibbonBar::loft_requested));
  btn_rib = hidden_button(command_button(row("rib"), &RibbonBar::rib_requested));
  btn_emboss = hidden_button(command_button(row("emboss"), &RibbonBar::emboss_requested));
  btn_hole = hidden_button(command_button(row("hole"), &RibbonBar::hole_requested));
  btn_box = hidden_button(command_button(row("box"), &RibbonBar::box_requested));
  btn_cylinder = hidden_button(command_button(row("cylinder"), &RibbonBar::cylinder_requested));
  btn_sphere = hidden_button(command_button(row("sphere"), &RibbonBar::sphere_requested));
  btn_offset_plane = hidden_button(command_button(row("offset_plane"), &RibbonBar::offset_plane_requested));
  btn_angle_plane = hidden_button(command_button(row("angle_plane"), &RibbonBar::angle_plane_requested));
  btn_midplane = hidden_button(command_button(row("midplane"), &RibbonBar::midplane_requested));
  btn_shell = hidden_button(command_button(row("shell"), &RibbonBar::shell_requested));
  btn_combine = hidden_button(command_button(row("combine"), &RibbonBar::combine_requested));
  btn_mirror = hidden_button(command_button(row("mirror"), &RibbonBar::mirror_requested));
  btn_move = hidden_button(command_button(row("move"), &RibbonBar::move_requested));
  btn_scale = hidden_button(command_button(row("scale"), &RibbonBar::scale_requested));

  return new RibbonRow({create_ribbon_group("Create", {btn_sketch, btn_extrude, btn_revolve, btn_create_menu}),
                   create_ribbon_group("Construct", {btn_construct_menu}),
                   create_ribbon_group("Modify", {btn_fillet, btn_chamfer, btn_modify_menu}),
                   create_ribbon_group("Inspect", {btn_fit, btn_import_logo}),
                   create_ribbon_group("Project", {btn_save, btn_import_menu}),
                   create_ribbon_group("Export", {btn_export_menu})});
}

QWidget* RibbonBar::build_sketch_tab(const CommandTable& commands) {
  const auto row = [&commands](std::string_view id) -> const CommandRow& { return row_of(commands, id); };
  btn_sk_line = tool_button("Line (L)", "line", "Draw line chain from point to point", SketchTool::line);
  btn_sk_rect_menu = new RibbonMenuButton("Rectangle ▼", "rect", "2-Point or Center Rectangle", this);
  // The item added here is both the first menu entry and what the button's main part triggers, so
  // one click picks the 2-point rectangle and the arrow leads to the centered one. The circle menu
  // works the same way, while the shapes, pattern and constraint menus have no main item and just
  // open.
  btn_sk_rect_menu->set_main_item(add_tool_item(btn_sk_rect_menu, "2-Point Rectangle (R)", "rect", SketchTool::rect));
  add_tool_item(btn_sk_rect_menu, "Center Rectangle", "center_rect", SketchTool::center_rect);
  btn_sk_circle_menu = new RibbonMenuButton("Circle ▼", "circle", "Center Circle or Ellipse", this);
  btn_sk_circle_menu->set_main_item(add_tool_item(btn_sk_circle_menu, "Center Circle (C)", "circle", SketchTool::circle));
  add_tool_item(btn_sk_circle_menu, "Parametric Ellipse", "ellipse", SketchTool::ellipse);
  btn_sk_shapes_menu = new RibbonMenuButton("Shapes ▼", "arc", "Arcs, Slots & Polygons", this);
  add_tool_item(btn_sk_shapes_menu, "3-Point Arc", "arc", SketchTool::arc);
  add_tool_item(btn_sk_shapes_menu, "Elongated Slot", "slot", SketchTool::slot);
  add_tool_item(btn_sk_shapes_menu, "Regular Polygon (Hexagon)", "polygon", SketchTool::polygon);
  btn_sk_fillet = tool_button("Fillet", "fillet_2d", "Round corners between intersecting sketch lines", SketchTool::fillet);
  btn_sk_project = tool_button("Project (P)", "project", "Project edges from solid body into sketch plane", SketchTool::project);
  btn_sk_dim = tool_button("Dimension (D)", "dim", "Click any entity or pair of edges to inspect and edit dimensions",
                           SketchTool::dimension);
  btn_sk_text = tool_button("Text", "text", "Add parametric text and letters to sketch", SketchTool::text);
  // The logo command appears on both tabs with one signal, but here it takes the row's sketch tip.
  // It is a command and not a tool, so it is not checkable and has no place in tool_buttons_.
  const QString logo_tip = qt_text(row("import_logo").texts.sketch_tip);
  btn_sk_logo = command_button(row("import_logo"), &RibbonBar::import_logo_requested, &logo_tip);
  btn_sk_pattern_menu = new RibbonMenuButton("Pattern ▼", "grid_pattern",
                                             "Rectangular Grid, Circular Revolve & Linear Sketch Patterns", this);
  add_tool_item(btn_sk_pattern_menu, "Rectangular / Grid Pattern", "grid_pattern", SketchTool::grid_pattern);
  add_tool_item(btn_sk_pattern_menu, "Circular / Revolve Pattern", "circular_pattern", SketchTool::circular_pattern);
  add_tool_item(btn_sk_pattern_menu, "Linear / Angled Pattern", "linear_pattern", SketchTool::linear_pattern);
  btn_sk_const_menu = new RibbonMenuButton("Constraints ▼", "horiz", "SolveSpace geometric constraints", this);
  btn_sk_horizontal = add_constraint(btn_sk_const_menu, row("horizontal"));
  btn_sk_vertical = add_constraint(btn_sk_const_menu, row("vertical"));
  btn_cancel_sketch = create_exit_sketch_button("✖  CANCEL", false);
  connect(btn_cancel_sketch, &QPushButton::clicked, this, &RibbonBar::cancel_sketch_requested);
  btn_finish_sketch = create_exit_sketch_button("✔  FINISH SKETCH", true);
  connect(btn_finish_sketch, &QPushButton::clicked, this, &RibbonBar::finish_sketch_requested);

  btn_sk_rect = hidden_button(tool_button("Rectangle", "rect", {}, SketchTool::rect));
  btn_sk_center_rect = hidden_button(tool_button("Center Rectangle", "center_rect", {}, SketchTool::center_rect));
  btn_sk_circle = hidden_button(tool_button("Circle", "circle", {}, SketchTool::circle));
  btn_sk_arc = hidden_button(tool_button("Arc", "arc", {}, SketchTool::arc));
  btn_sk_slot = hidden_button(tool_button("Slot", "slot", {}, SketchTool::slot));
  btn_sk_poly = hidden_button(tool_button("Polygon", "polygon", {}, SketchTool::polygon));
  btn_sk_ellipse = hidden_button(tool_button("Ellipse", "ellipse", {}, SketchTool::ellipse));
  btn_sk_grid_pattern = hidden_button(tool_button("Grid Pattern", "grid_pattern", {}, SketchTool::grid_pattern));
  btn_sk_revolve_pattern =
      hidden_button(tool_button("Revolve Pattern", "circular_pattern", {}, SketchTool::circular_pattern));
  btn_sk_linear_pattern = hidden_button(tool_button("Linear Pattern", "linear_pattern", {}, SketchTool::linear_pattern));
  // Marks the rectangle as the starting tool without emitting sketch_tool_selected;
  // set_sketch_mode(true) selects it again and does emit.
  btn_sk_rect->setChecked(true);


  // One entry for each checkable tool button, so that choosing a tool clears the others. The
  // array's size of 15 is fixed in the header: one entry more does not compile, but one fewer
  // leaves a null button that select_sketch_tool would dereference. Change the size together with
  // this list.
  tool_buttons_ = {{{btn_sk_line, SketchTool::line},
                    {btn_sk_rect, SketchTool::rect},
                    {btn_sk_center_rect, SketchTool::center_rect},
                    {btn_sk_circle, SketchTool::circle},
                    {btn_sk_arc, SketchTool::arc},
                    {btn_sk_slot, SketchTool::slot},
                    {btn_sk_poly, SketchTool::polygon},
                    {btn_sk_ellipse, SketchTool::ellipse},
                    {btn_sk_fillet, SketchTool::fillet},
                    {btn_sk_project, SketchTool::project},
                    {btn_sk_text, SketchTool::text},
                    {btn_sk_dim, SketchTool::dimension},
                    {btn_sk_grid_pattern, SketchTool::grid_pattern},
                    {btn_sk_revolve_pattern, SketchTool::circular_pattern},
                    {btn_sk_linear_pattern, SketchTool::linear_pattern}}};

  // The exit group goes into the row's second list, apart from the tool groups.
  return new RibbonRow({create_ribbon_group("Sketch Shapes", {btn_sk_line, btn_sk_rect_menu, btn_sk_circle_menu,
                                                         btn_sk_shapes_menu, btn_sk_fillet, btn_sk_project,
                                                         btn_sk_dim, btn_sk_text, btn_sk_logo}),
                   create_ribbon_group("Pattern", {btn_sk_pattern_menu}),
                   create_ribbon_group("Constraints", {btn_sk_const_menu})},
                  {create_ribbon_group("Exit Sketch", {btn_cancel_sketch, btn_finish_sketch})});
}

QMetaMethod RibbonBar::signal_of_command(std::string_view command_id) {
  // indexOfSignal wants a null-terminated signature with its parentheses, and a string_view need
  // not end in a null, hence the copy. For "sketch" it looks for "sketch_requested()", which is
  // not declared (the signal is create_sketch_requested); the index is then -1 and the returned
  // method is invalid.
  const QByteArray signature = QByteArray::fromStdString(std::string(command_id) + "_requested()");
  return staticMetaObject.method(staticMetaObject.indexOfSignal(signature.constData()));
}

void RibbonBar::select_sketch_tool(const QString& tool_name) {
  const std::optional<SketchTool> chosen = sketch_tool_of(tool_name);
  // An empty optional equals no tool, so an unknown name unchecks every button, yet it is still
  // emitted below. setChecked does not emit clicked, so this loop cannot call back into
  // select_sketch_tool.
  for (const ToolButton& tool : tool_buttons_) tool.button->setChecked(chosen == tool.tool);
  emit sketch_tool_selected(tool_name);
}

void RibbonBar::set_sketch_mode(bool enabled) {
  if (enabled) {
    // The target tab is enabled and made current before the other is disabled. Disabling the
    // current tab first would make Qt choose another one by itself.
    tab_widget->setTabEnabled(1, true);
    tab_widget->setCurrentIndex(1);
    tab_widget->setTabEnabled(0, false);
    // Entering sketch mode starts with the rectangle, whatever was active in the last sketch, and
    // listeners are told through sketch_tool_selected.
    select_sketch_tool(sketch_tool_id(SketchTool::rect));
  } else {
    // Same order in reverse. The tool buttons keep their state and no tool signal is sent on
    // leaving.
    tab_widget->setTabEnabled(0, true);
    tab_widget->setCurrentIndex(0);
    tab_widget->setTabEnabled(1, false);
  }
}

}  // namespace corvalen::ui
