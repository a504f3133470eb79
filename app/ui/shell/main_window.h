#pragma once
// The one top-level window: owns the design and every panel, wires them, and turns keys into commands.
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QMainWindow>
#include <QList>
#include <QStringList>

#include "core/document/document.h"
#include "core/kernel/shape_io.h"
#include "core/sketcher/sketch_entities.h"
#include "core/value.h"
#include "ui/command_table.h"
#include "ui/shell/design_changes.h"
#include "ui/shell/file_on_disk.h"
#include "ui/shell/key_routing.h"
#include "ui/shell/new_feature_builder.h"
#include "ui/shell/standard_commands.h"

class QSplitter;
class QVBoxLayout;

namespace corvalen::ui {

class BrowserTree;
class CorvalenSplashScreen;
class FeatureInspectorPanel;
class FormPreviews;
class RibbonBar;
class ShortcutSearchPalette;
class TimelineBar;
class TutorialCoachOverlay;
class Viewport3D;
class WelcomeHubOverlay;

inline const QString WINDOW_TITLE = QStringLiteral("Corvalen — Parametric 3D CAD (Ubuntu Native)");
inline const QString READY_STATUS = QStringLiteral(
    "Corvalen Ready  |  Shift+MMB: Orbit  |  MMB: Pan  |  Wheel: Zoom  |  'S': Search Tools  |  Ctrl+Z: Undo");

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr, bool show_welcome_hub = true);
  ~MainWindow() override;

  // Runs the command's action, or opens its form; an unknown id is logged as a warning.
  void run_command(const QString& command_id);
  void run(const CommandRow& row);
  // Builds a command's feature with its defaults and commits it without a form (the sphere).
  void create_without_form(const CommandRow& row);
  // In sketch mode selects the pattern tool; outside it refuses.
  void run_pattern_command(const QString& tool);
  void zoom_to_fit();
  // The feature the open form edits, and the sketch feature reopened for editing.
  const std::optional<std::string>& edited_feature_id() const { return editing_feature_id; }
  const std::optional<std::string>& edited_sketch_feature() const { return editing_sketch_feature; }

  void on_undo();
  void on_redo();

  // Hands a face of a body to the open form, as a click on it in the viewport does (main_window_commands.cpp).
  void on_face_selected_in_viewport(const QString& body_name, const corvalen::FaceInfo& face,
                                    const std::array<double, 3>& hit_point);
  // Opens the feature's form with its stored values, or reopens its sketch (main_window_features.cpp).
  void on_edit_feature(const QString& feature_id);

  // Welcome hub and tutorials (main_window_welcome.cpp).
  void on_show_welcome_hub();
  void on_start_tutorial(const QString& tutorial_id);
  // Tutorial steps performed by the program (TutorialSteps, main_window_tutorials.cpp).
  void on_perform_tutorial_step(const QString& action_id);

  // File commands (main_window_files.cpp).
  void on_new_file();
  bool on_save_design();
  bool on_save_as_design();
  bool on_open_design();
  bool on_import_design();
  // Writes the design's bodies to a file of the format, named by the user (the format table's texts).
  void export_as(kernel::ModelFormat format);

  // Samples (main_window_samples.cpp).
  void on_load_sample_project(const QString& sample_id);

  // Sketch workflow (main_window_sketch.cpp).
  void on_start_interactive_sketch();
  void on_plane_selected_from_panel(const corvalen::Value& plane_record);
  void on_apply_constraint(const QString& constraint_kind);
  void on_finish_sketch();
  void on_cancel_sketch();
  void on_import_logo();
  // Reopens a sketch feature in the sketcher with its records rebuilt; other ids change nothing.
  void on_edit_sketch_feature(const QString& feature_id);

 public Q_SLOTS:
  // The openers that the palette's ids and the ribbon's signals reach; each runs its command's row
  // (main_window_commands.cpp, main_window_files.cpp).
  void on_tool_selected(const QString& command_id);
  void on_extrude();
  void on_revolve();
  void on_hole();
  void on_create_box();
  void on_create_cylinder();
  void on_create_sphere();
  void on_fillet();
  void on_chamfer();
  void on_shell();
  void on_mirror();
  void on_offset_plane();
  void on_angle_plane();
  void on_midplane();
  void on_sweep();
  void on_loft();
  void on_rib();
  void on_emboss();
  void on_move();
  void on_scale();
  void on_export_step();
  void on_export_stl();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Refreshes the unsaved-changes mark after input that may have drawn in the open sketch.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class MainWindowProbe;  // tests/ui/support: the window's parts, edit state and receivers

  void on_viewport_coords_changed(double u, double v);
  void on_show_splash();
  void on_body_selected_from_tree(const QString& body_name);
  void show_operation_error(const QString& title, const QString& message);
  QStringList body_names() const;
  QStringList sketch_names() const;
  // Unsaved changes (main_window_changes.cpp).
  bool has_unsaved_changes() const;
  // The window's modes as the key router sees them.
  KeyContext key_context() const;
  // True in sketch mode when the sketch holds other records than when it was opened (anything drawn
  // in a new sketch, any change to a reopened one).
  bool open_sketch_has_drawing() const;
  // True when the design may be replaced or closed: it has no unsaved changes, or asked, the user
  // saved them (Save; the save succeeded) or let them go (Discard). Cancel gives false.
  bool may_replace_design();

  // Receivers of the viewport, the browser and the inspector (main_window_commands.cpp, main_window_features.cpp).
  void on_plane_selected_from_browser(const QString& plane_name);
  void on_gizmo_distance_changed(double distance);
  void on_feature_panel_confirmed(const QString& tool, const corvalen::Value& params);
  void on_feature_panel_cancelled();
  void on_feature_panel_param_changed(const QString& tool, const corvalen::Value& params);
  void on_commit_gizmo_extrude();
  void on_viewport_edge_selection_changed(const QString& body_name, const QList<int>& edge_indices);
  void on_viewport_mode_cancelled();
  void on_welcome_new_project();

  // Receivers of the sketch workflow (main_window_sketch.cpp).
  void on_sketch_tool_changed(const QString& tool_id);
  void on_dimension_edit(const corvalen::SketchEntity& entity);
  void on_pattern_selection_changed(int selected_count);
  void on_pattern_select_all();
  void on_pattern_clear_selection();
  void on_pattern_pick_center_toggled(bool on);
  void on_pattern_center_picked(double u, double v);

  std::unique_ptr<Document> document;
  std::optional<std::string> editing_sketch_feature;  // feature id of the sketch reopened for editing
  std::optional<Value> active_sketch_plane_data;
  std::optional<std::string> editing_feature_id;
  std::optional<Value> active_construction_ref_data;

  QWidget* central_widget = nullptr;
  QVBoxLayout* main_layout = nullptr;
  RibbonBar* ribbon = nullptr;
  QSplitter* splitter = nullptr;
  BrowserTree* browser_tree = nullptr;
  Viewport3D* viewport = nullptr;
  FeatureInspectorPanel* feature_panel = nullptr;
  TimelineBar* timeline = nullptr;
  ShortcutSearchPalette* shortcut_palette = nullptr;
  TutorialCoachOverlay* tutorial_coach = nullptr;
  WelcomeHubOverlay* welcome_hub = nullptr;
  // The commands that the ribbon, the palette, the openers and OK run (command_table.h), with an export
  // command for each format the format table writes as the window is made.
  CommandTable commands{standard_command_rows()};

  // The names the command forms offer (main_window_commands.cpp).
  QStringList _get_available_profiles_and_surfaces() const;
  QStringList _get_available_construction_planes() const;
  // The plane a construction plane form picked in the viewport becomes its reference.
  void _on_plane_picked_for_construction(const corvalen::Value& record);
  void setup_menus();
  void setup_status_bar();
  void connect_signals();
  void place_overlays();
  void perform_key_action(const KeyRoute& route);
  void show_status(const QString& text);
  // Sketch workflow (main_window_sketch.cpp).
  // Every connection whose receiver is a sketch-workflow slot.
  void connect_sketch_signals();
  // Before the design is replaced or refilled: closes an open sketch or form, drops edit state and picks.
  void leave_open_commands();
  // Cancels an open sketch (its drawing is dropped) or an open form, and clears the edit state.
  void cancel_open_sketch_and_form();
  // Leaves sketch mode: solid tab, no extrude arrow, no pattern preview, inspector hidden.
  void close_sketch_mode();
  // The number of shapes a sketch pattern can copy in the open sketch.
  int patternable_count() const;
  // Records what the just opened sketch holds, against which later drawing counts as a change.
  void remember_opened_sketch();
  // True when nothing drawn would be lost by dropping the open sketch, or the user let it go.
  bool may_drop_open_sketch();

  // Opener steps (main_window_commands.cpp).
  // Opens a command's form: refuses when its list is empty, prepares, opens, shows the hint.
  void open_command_form(const CommandRow& row);
  // Every form a command opens creates: the edit state and a waiting plane pick are dropped.
  void begin_command();
  QStringList form_names(FormNames names) const;
  // A command's preparation; gives the map its form opens with (null for none).
  Value prepare_command(Preparation preparation, const QStringList& names);
  // Stands the extrude arrow on the preset profile unless it is shown; gives the extrude form's map.
  Value place_extrude_arrow(const QStringList& profiles);
  // The shown arrow's distance, else the default extrude distance.
  double extrude_arrow_distance() const;

  // Runs the row of a tool's command (the openers).
  void run_tool(Tool tool);

  // Confirm branches and the commit (main_window_features.cpp).
  // What OK does with the map of the open form's command.
  void confirm(const CommandRow& row, const Value& params);
  void confirm_sketch_pattern(Tool tool, const Value& params);
  void confirm_edit(const Value& params);
  // Builds the row's feature from the map and commits it.
  void confirm_new_feature(const CommandRow& row, const Value& params);
  // Commits a built feature, then the viewport picks as usual again; the extrude arrow commits here too,
  // with the inspector hidden and left so (`report_in_inspector` false).
  void commit_new_feature(NewFeature made, bool report_in_inspector);
  // Adds the feature at the marker; one that reports an error is removed again, its error shown
  // (in the inspector too when `report_in_inspector`), and the result is false.
  bool _commit_3d_feature(std::unique_ptr<BaseFeature> feature, const QString& success_message, bool zoom_fit = false,
                          bool keep_edge_picker_on_error = false, bool report_in_inspector = true);

  // Unsaved changes and the title (main_window_changes.cpp).
  // The title as given, with the unsaved-changes mark ("*") in front while there are changes.
  void set_design_title(const QString& title);
  // A change callback that keeps the unsaved-changes mark up to date while the window lives.
  Document::ChangeCallback changes_callback();
  void mark_design_unchanged();
  // Shows "*" while the design or the open sketch has changes; `design_rechecked` compares the design
  // with the saved one again, otherwise the last comparison holds.
  void refresh_modified_mark(bool design_rechecked);
  // The design's file name, or its name while it has no file.
  QString design_label() const;
  // Finishes an open sketch that holds drawing, as every save and export does first; false when it could
  // not be built, and the failure's box then ends with `not_done` ("Nothing was saved.").
  bool finish_sketch_before(const QString& not_done);
  // The success text, unless a feature before the marker failed: then the line naming it.
  void show_status_after_recompute(const QString& success);
  // After a recompute: names a feature that failed and did not fail before in the status line.
  void report_newly_failed_features();

  // Files (main_window_files.cpp): the new design that New, the hub and a tutorial start.
  void start_new_design();
  bool save_to(const std::string& path);
  // The design's file when nothing changed it behind the window, else the user's choice: overwrite,
  // Save As, or cancel (false).
  bool save_over_own_file();
  void show_saved(const std::string& path);

  std::unique_ptr<CorvalenSplashScreen> _about_splash;
  std::unique_ptr<FormPreviews> form_previews_;
  DesignChanges design_changes_;
  bool design_modified_ = false;  // the design (not the open sketch) differed from the saved one when last compared
  std::optional<Value> opened_sketch_records_;
  FileOnDisk design_file_;  // the design's file as this window last read or wrote it
  std::set<std::string> failed_feature_ids_;
  QString failure_consequence_;  // what did not happen because the operation failed, added to its error
};

}  // namespace corvalen::ui
