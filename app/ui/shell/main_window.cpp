// The main window's construction, wiring, overlays, keys, undo routing and status texts.
#include "ui/shell/main_window.h"

#include <variant>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/number_format.h"
#include "core/sample_projects/sample_projects.h"
#include "ui/dialogs.h"
#include "ui/look/dark_theme.h"
#include "ui/look/emblem.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/feature_deletion.h"
#include "ui/shell/splash_screen.h"
#include "ui/shell/status_tip_keeper.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/tutorials.h"
#include "ui/shell/viewport_form_previews.h"
#include "ui/shell/welcome_hub.h"
#include "ui/sketch_tools.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/viewport3d.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// Decides whether a typed letter belongs to the focused widget. A read-only field does not count,
// so single-key commands still work there, and no focus at all (null) gives false.
bool is_editable_field(const QWidget* widget) {
  if (!widget) return false;
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return false;
}

// The platform's own bindings come first, because a menu shows the first shortcut of an action.
// The two extras are added where the platform lacks them, and the contains() test keeps a sequence
// from being listed twice.
QList<QKeySequence> redo_key_sequences() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& extra : {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))})
    if (!keys.contains(extra)) keys.append(extra);
  return keys;
}

// The window's slot of a command's name where it declares one ("export_step" reaches on_export_step).
QMetaMethod named_slot(std::string_view command_id) {
  // The text must equal the slot's signature as moc records it, with empty parentheses, so just
  // slots without parameters are found. For an unknown name indexOfSlot gives -1 and method(-1) an
  // invalid QMetaMethod, which callers can test with isValid().
  const QByteArray signature = QByteArray::fromStdString("on_" + std::string(command_id) + "()");
  return MainWindow::staticMetaObject.method(MainWindow::staticMetaObject.indexOfSlot(signature.constData()));
}

}  // namespace

// The order of construction matters: the design comes first because the tree, the viewport and the
// timeline are built on it, then the panels, then the menus and connections that point at them. A
// new panel must be made before setup_menus() if a menu item targets it.
MainWindow::MainWindow(QWidget* parent, bool show_welcome_hub) : QMainWindow(parent) {
  set_design_title(WINDOW_TITLE);
  setWindowIcon(create_corvalen_icon());
  resize(1300, 840);
  setStyleSheet(QString::fromUtf8(DARK_THEME_QSS));

  document = std::make_unique<Document>("Untitled");

  central_widget = new QWidget(this);
  setCentralWidget(central_widget);
  main_layout = new QVBoxLayout(central_widget);
  main_layout->setContentsMargins(0, 0, 0, 0);
  main_layout->setSpacing(0);

  ribbon = new RibbonBar(commands, this);
  main_layout->addWidget(ribbon);

  splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setContentsMargins(0, 0, 0, 0);
  browser_tree = new BrowserTree(*document, this);
  browser_tree->setMinimumWidth(190);
  splitter->addWidget(browser_tree);
  viewport = new Viewport3D(document.get(), this);
  splitter->addWidget(viewport);
  feature_panel = new FeatureInspectorPanel(commands, this);
  splitter->addWidget(feature_panel);
  feature_panel->hide();
  // The panel gets a plain pointer while the window keeps the ownership, so the previews must not
  // be replaced without handing the panel the new object.
  form_previews_ = std::make_unique<ViewportFormPreviews>(*viewport);
  feature_panel->set_form_previews(form_previews_.get());
  splitter->setStretchFactor(0, 0);
  // Only the viewport has a stretch factor, so a wider window gives its extra width to the 3D view
  // while the side panels keep theirs.
  splitter->setStretchFactor(1, 1);
  splitter->setStretchFactor(2, 0);
  // The sizes follow the addWidget order: tree, viewport, inspector. They are weights rather than
  // exact widths: their sum of 1330 exceeds the window's 1300, and QSplitter spreads the
  // difference.
  splitter->setSizes({200, 850, 280});
  main_layout->addWidget(splitter, 1);

  timeline = new TimelineBar(*document, this);
  // The lambda looks up the document when it is called, not now, so it follows the window's
  // current design.
  timeline->confirm_delete = [this](int index) { return confirm_feature_deletion(this, *document, index); };
  main_layout->addWidget(timeline);
  document->add_change_callback(changes_callback());

  shortcut_palette = new ShortcutSearchPalette(commands, this);
  connect(shortcut_palette, &ShortcutSearchPalette::tool_selected, this, &MainWindow::on_tool_selected);

  tutorial_coach = new TutorialCoachOverlay(viewport);
  connect(tutorial_coach, &TutorialCoachOverlay::perform_step_requested, this, &MainWindow::on_perform_tutorial_step);

  // A child of the central widget but in no layout, so it lies over the panels and nothing but
  // place_overlays() moves it when the window changes size.
  welcome_hub = new WelcomeHubOverlay(central_widget);
  connect(welcome_hub, &WelcomeHubOverlay::new_project_requested, this, &MainWindow::on_welcome_new_project);
  connect(welcome_hub, &WelcomeHubOverlay::open_project_requested, this, &MainWindow::on_import_design);
  connect(welcome_hub, &WelcomeHubOverlay::sample_project_selected, this, &MainWindow::on_load_sample_project);
  connect(welcome_hub, &WelcomeHubOverlay::tutorial_selected, this, &MainWindow::on_start_tutorial);

  // These need the palette, the viewport, the timeline and the inspector as live receivers; a
  // connection to a null object would fail.
  setup_menus();
  setup_status_bar();
  connect_signals();

  if (show_welcome_hub) {
    on_show_welcome_hub();
  } else {
    // A child widget that was never hidden appears together with its parent, so leaving out the
    // call above would not be enough.
    welcome_hub->hide();
  }
  // Taken after everything above, so that whatever the setup did to the design does not count as a
  // user's change.
  mark_design_unchanged();
  // The filter sees the events of the whole application, so it goes in last, when the members it
  // may reach are set.
  qApp->installEventFilter(this);
}

// The filter goes before the members are destroyed, so that no event reaches eventFilter() on a
// half-destroyed window.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::setup_menus() {
  QMenu* file_menu = menuBar()->addMenu(QStringLiteral("File"));
  file_menu->addAction(QStringLiteral("New Design"), QKeySequence::New, this, &MainWindow::on_new_file);
  file_menu->addAction(QStringLiteral("Open Design..."), QKeySequence::Open, this, &MainWindow::on_open_design);
  file_menu->addAction(QStringLiteral("Save Design"), QKeySequence::Save, this, &MainWindow::on_save_design);
  file_menu->addAction(QStringLiteral("Save Design As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), this,
                       &MainWindow::on_save_as_design);
  file_menu->addAction(QStringLiteral("Import CAD / Design..."), QKeySequence(QStringLiteral("Ctrl+I")), this,
                       &MainWindow::on_import_design);
  QMenu* samples = file_menu->addMenu(QStringLiteral("Open Sample Project"));
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    // The action fires long after this loop has ended, so its lambda holds its own copy of the id.
    const QString id = QString::fromStdString(sample.id);
    samples->addAction(menu_text(QString::fromStdString(sample.title + " (" + sample.category + ")")), this,
                       [this, id] { on_load_sample_project(id); });
  }
  file_menu->addSeparator();
  // The commands with a File menu item, in table order: each reaches its slot, or runs its row.
  for (const CommandRow& row : commands.rows()) {
    if (row.texts.file_menu_text.empty()) continue;
    QAction* item = file_menu->addAction(menu_text(qt_text(row.texts.file_menu_text)));
    // A command with an on_ slot of its name is connected to that slot, and the signal's checked
    // flag is dropped because the slot takes no argument. Any other command is run by id, so a new
    // table row needs no slot to work from the menu.
    if (const QMetaMethod slot = named_slot(row.id); slot.isValid())
      connect(item, QMetaMethod::fromSignal(&QAction::triggered), this, slot);
    else
      connect(item, &QAction::triggered, this, [this, id = qt_text(row.id)] { run_command(id); });
  }
  file_menu->addSeparator();
  // Exit goes through close(), as the title bar's button does, so closeEvent() can still refuse.
  file_menu->addAction(QStringLiteral("Exit"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit_menu = menuBar()->addMenu(QStringLiteral("Edit"));
  edit_menu->addAction(QStringLiteral("Undo"), QKeySequence::Undo, this, &MainWindow::on_undo);
  QAction* redo = edit_menu->addAction(QStringLiteral("Redo"), this, &MainWindow::on_redo);
  // setShortcuts takes the whole list; the addAction overload used for Undo would give the item
  // just the standard key.
  redo->setShortcuts(redo_key_sequences());
  edit_menu->addSeparator();
  // Qt matches shortcuts before it delivers a key press, so S usually opens the palette from here.
  // The same key in route_key serves presses that reach keyPressEvent(), so a changed key has to
  // be changed in both places. The F key below works the same way.
  edit_menu->addAction(QStringLiteral("Shortcut Search ('S')"), QKeySequence(Qt::Key_S), shortcut_palette,
                       &ShortcutSearchPalette::show_at_cursor);

  QMenu* view_menu = menuBar()->addMenu(QStringLiteral("View"));
  view_menu->addAction(QStringLiteral("Zoom to Fit ('F')"), QKeySequence(Qt::Key_F), viewport, &Viewport3D::zoom_to_fit);

  QMenu* help_menu = menuBar()->addMenu(QStringLiteral("Help"));
  help_menu->addAction(QStringLiteral("Welcome Hub (Start / Tutorials / Samples)..."), this,
                       &MainWindow::on_show_welcome_hub);
  QMenu* tutorials = help_menu->addMenu(QStringLiteral("Interactive Tutorials"));
  for (const TutorialRecord& tutorial : INTERACTIVE_TUTORIALS)
    tutorials->addAction(menu_text(tutorial.title), this, [this, id = tutorial.id] { on_start_tutorial(id); });
  help_menu->addSeparator();
  help_menu->addAction(QStringLiteral("About Corvalen / Splash Screen..."), this, &MainWindow::on_show_splash);
}

void MainWindow::setup_status_bar() {
  show_status(READY_STATUS);
  new StatusTipKeeper(this, statusBar());
  show_cut_messages_in_tool_tip(*statusBar());
}

void MainWindow::connect_signals() {
  // Each command's ribbon signal reaches its named slot, or runs its row; the sketch workflow's
  // receivers are wired by connect_sketch_signals.
  for (std::size_t index = 0; index < commands.rows().size(); ++index) {
    // The lambda below captures the index, not this reference, and fetches the row from the table
    // when the signal fires.
    const CommandRow& row = commands.rows()[index];
    if (!row.ribbon_signal) continue;
    // Such a row makes its own connection. Going on to the general one as well would run the
    // command twice for one click.
    if (row.ribbon_receiver) {
      row.ribbon_receiver(*ribbon, row.ribbon_signal, *this);
      continue;
    }
    connect(ribbon, row.ribbon_signal, this, [this, index] { run(commands.rows()[index]); });
  }
  // The ribbon's signals of the export commands' names reach the slots of those names; the commands it
  // declares no signal for come by id.
  for (const CommandRow& row : commands.rows()) {
    // The slot is not tested here as it is for the File menu, so an export command whose name the
    // ribbon declares as a signal also needs an on_ slot of that name in the window.
    if (const QMetaMethod signal = RibbonBar::signal_of_command(row.id); row.export_format && signal.isValid())
      connect(ribbon, signal, this, named_slot(row.id));
  }
  connect(ribbon, &RibbonBar::command_requested, this, &MainWindow::run_command);

  connect(viewport, &Viewport3D::coords_changed, this, &MainWindow::on_viewport_coords_changed);
  connect(viewport, &Viewport3D::extrude_distance_changed, this, &MainWindow::on_gizmo_distance_changed);
  connect(viewport, &Viewport3D::edge_selection_changed, this, &MainWindow::on_viewport_edge_selection_changed);
  connect(viewport, &Viewport3D::face_selected, this, &MainWindow::on_face_selected_in_viewport);
  connect(viewport, &Viewport3D::mode_cancelled, this, &MainWindow::on_viewport_mode_cancelled);
  // The change goes through the ribbon, as the select_tool key action does, rather than straight
  // to the sketch. With the ribbon as context object, the connection ends when the ribbon does.
  connect(viewport, &Viewport3D::tool_cancelled, ribbon, [this] { ribbon->select_sketch_tool(sketch_tool_id(SketchTool::select)); });
  connect(viewport, &Viewport3D::sketch_error_occurred, this, &MainWindow::show_operation_error);

  connect(browser_tree, &BrowserTree::named_view_clicked, viewport, &Viewport3D::set_camera_orientation);
  connect(browser_tree, &BrowserTree::body_selected, this, &MainWindow::on_body_selected_from_tree);
  connect(browser_tree, &BrowserTree::plane_selected, this, &MainWindow::on_plane_selected_from_browser);

  connect(timeline, &TimelineBar::edit_feature_requested, this, &MainWindow::on_edit_feature);

  // OK confirms the open form's command; the tool name of feature_confirmed is for those outside the window.
  connect(feature_panel, &FeatureInspectorPanel::command_confirmed, this, &MainWindow::confirm);
  connect(feature_panel, &FeatureInspectorPanel::feature_cancelled, this, &MainWindow::on_feature_panel_cancelled);
  connect(feature_panel, &FeatureInspectorPanel::param_changed, this, &MainWindow::on_feature_panel_param_changed);
  connect(feature_panel, &FeatureInspectorPanel::edge_cleared, viewport, &Viewport3D::clear_edge_selection);
  connect_sketch_signals();
}

void MainWindow::show_status(const QString& text) { statusBar()->showMessage(shown_text(text)); }

void MainWindow::zoom_to_fit() { viewport->zoom_to_fit(); }

void MainWindow::show_operation_error(const QString& title, const QString& message) {
  // Both may hold a feature's name from a file.
  const QString shown_title = shown_text(title);
  const QString shown_message = shown_text(message);
  // The consequence is joined by a space in the one-line status text and by a blank line in the
  // box. It stays out of the inspector's banner, which shows the message alone.
  const bool with_consequence = !failure_consequence_.isEmpty();
  // Both texts go into a single arg() call, which fills the places in one pass. With chained
  // calls, a "%2" inside a feature's name would be taken for a place to fill.
  show_status(QStringLiteral("⚠ %1: %2").arg(shown_title, shown_message) +
              (with_consequence ? u' ' + failure_consequence_ : QString()));
  // The banner is only for an open form; with the inspector hidden, the status line and the box
  // carry the error.
  if (!feature_panel->isHidden()) feature_panel->show_error_banner(shown_message);
  if (operation_warning_boxes_enabled())
    show_warning(this, shown_title,
                 with_consequence ? shown_message + QStringLiteral("\n\n") + failure_consequence_ : shown_message);
}

void MainWindow::on_undo() {
  // While a sketch is open, undo belongs to it alone. Even with no step left it returns here, so
  // repeated presses cannot roll the timeline back under the open sketch.
  if (viewport->in_sketch()) {
    if (viewport->undo_sketch_step()) show_status(QStringLiteral("Undo sketch action."));
    // False because a sketch step leaves the design itself as it was; its last comparison still
    // holds, and the open sketch is what has to be looked at.
    refresh_modified_mark(false);
    return;
  }
  // Outside a sketch, undo moves the timeline marker instead of reverting an edit. The text below
  // reads timeline_index after the move, so it names the new position, and it gives way to an
  // error line if a feature before the marker failed.
  timeline->on_roll_prev();
  show_status_after_recompute(QStringLiteral("Timeline rolled back to feature %1.").arg(document->timeline_index));
}

// Mirrors on_undo(): the sketch's own steps while one is open, otherwise the marker moves forward.
// The two must keep the same split, or a step undone in one place would be redone in another.
void MainWindow::on_redo() {
  if (viewport->in_sketch()) {
    if (viewport->redo_sketch_step()) show_status(QStringLiteral("Redo sketch action."));
    refresh_modified_mark(false);
    return;
  }
  timeline->on_roll_next();
  show_status_after_recompute(QStringLiteral("Timeline rolled forward to feature %1.").arg(document->timeline_index));
}

void MainWindow::on_body_selected_from_tree(const QString& body_name) {
  viewport->select_body(body_name.toStdString());
  document->selected_body = body_name.toStdString();
}

void MainWindow::on_show_splash() {
  // Kept in a member because show() returns at once and a local object would vanish with this
  // call. Assigning a new one destroys the splash of an earlier call, so at most one exists.
  _about_splash = std::make_unique<CorvalenSplashScreen>();
  _about_splash->set_stage(1.0, QStringLiteral("Corvalen Pro Studio • Powered by Veltraven Engineering"));
  _about_splash->show();
  _about_splash->raise();
}

void MainWindow::on_viewport_coords_changed(double u, double v) {
  // Pointer moves outside a sketch must not overwrite the status text of the last command.
  if (!viewport->in_sketch()) return;
  const auto signed_one_decimal = [](double value) { return QString::fromStdString(format_signed(value, 1)); };
  // The record may be no object, or may have no name; the line then says "Sketch Plane".
  const Value& plane_record = viewport->sketch_session().active_plane_info;
  const std::string plane = plane_record.is_object() && plane_record.contains("name")
                                ? get_string(plane_record, "name", "Sketch Plane")
                                : std::string("Sketch Plane");
  const QString tool = sketch_tool_id(viewport->sketch().active_tool).toUpper();
  // One arg() call with all four texts, so that a plane name containing a percent sign and a digit
  // is shown as it is.
  show_status(QStringLiteral("SKETCH [%1] • [%2]  |  X: %3 mm   Y: %4 mm  |  Click to draw, Esc/Ctrl+Z to undo, "
                             "'✔ Finish Sketch' to commit")
                  .arg(QString::fromStdString(plane), tool, signed_one_decimal(u), signed_one_decimal(v)));
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  place_overlays();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  place_overlays();
}

// Runs after the base class has handled the event, so the parents' sizes are up to date where the
// layout has acted. isHidden() asks about the overlay itself; isVisible() would also be false
// while the window is not yet shown, and the overlay would miss that resize.
void MainWindow::place_overlays() {
  // Show and resize events can arrive while the constructor is still making the overlays.
  if (welcome_hub && !welcome_hub->isHidden()) welcome_hub->center_in_parent();
  if (tutorial_coach && !tutorial_coach->isHidden()) tutorial_coach->reposition_in_parent();
}

// Built afresh for each key press and never stored, so the router cannot act on a mode that has
// ended.
KeyContext MainWindow::key_context() const {
  KeyContext context;
  context.typing_in_field = is_editable_field(QApplication::focusWidget());
  const SketchSession& sketch = viewport->sketch_session();
  context.sketch_mode = sketch.is_sketch_mode;
  context.inspector_visible = !feature_panel->isHidden();
  context.dimension_entry_visible = viewport->dimension_entry()->isVisible();
  context.extrude_arrow_visible = viewport->solid_preview().extrude_gizmo.visible;
  // Read in and out of sketch mode alike, so the session must hold a sketch manager even when no
  // sketch is open.
  context.select_tool_active = sketch.sketch_manager->active_tool == SketchTool::select;
  // monostate stands for no entity picked. Either a first pick or a running placement counts as
  // pending, since Escape has to clear both.
  context.dimension_pick_pending =
      !std::holds_alternative<std::monostate>(sketch.dimension_first_entity) || sketch.dimension_placement_active;
  context.dimension_hovered = sketch.dimension_hovered != nullptr;
  return context;
}

// Gets the presses that no shortcut took and that the focused widget left unhandled. A routed key
// returns without the base class and stays accepted, so it travels no further.
void MainWindow::keyPressEvent(QKeyEvent* event) {
  const KeyRoute route = route_key({event->key(), event->modifiers(), event->isAutoRepeat()}, key_context());
  if (route.action == KeyAction::pass_on) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  perform_key_action(route);
}

void MainWindow::perform_key_action(const KeyRoute& route) {
  switch (route.action) {
    case KeyAction::show_palette: shortcut_palette->show_at_cursor(); break;
    case KeyAction::zoom_to_fit: viewport->zoom_to_fit(); break;
    case KeyAction::hide_dimension_entry: viewport->hide_dimension_entry(); break;
    // Cancel and OK go to the panel's own handlers, because confirm() needs the open command's row
    // and its map of values, which the panel supplies through command_confirmed.
    case KeyAction::cancel_inspector: feature_panel->on_cancel_clicked(); break;
    case KeyAction::confirm_inspector: feature_panel->on_ok_clicked(); break;
    case KeyAction::commit_extrude_arrow: on_commit_gizmo_extrude(); break;
    // The one action that reads route.tool; it is empty for the others.
    case KeyAction::select_tool: ribbon->select_sketch_tool(route.tool); break;
    case KeyAction::clear_dimension_pick: viewport->clear_dimension_pick(); break;
    case KeyAction::hide_extrude_arrow: viewport->hide_extrude_arrow(); break;
    case KeyAction::remove_hovered_dimension: viewport->remove_hovered_dimension(); break;
    case KeyAction::finish_sketch: on_finish_sketch(); break;
    case KeyAction::undo: on_undo(); break;
    case KeyAction::redo: on_redo(); break;
    // pass_on never gets here, as keyPressEvent() deals with it first. A KeyAction added without a
    // case would end here silently: the key would do nothing and not reach QMainWindow either.
    default: break;
  }
}

}  // namespace corvalen::ui
