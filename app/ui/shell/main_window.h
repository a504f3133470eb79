#pragma once
// The one top-level window: owns the design and every panel, wires them, and turns keys into commands.
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>

#include "core/document/document.h"
#include "core/value.h"
#include "ui/shell/key_routing.h"

class QSplitter;
class QVBoxLayout;

namespace corvalen::ui {

struct ExportTexts;
class CorvalenSplashScreen;
class RibbonBar;
class ShortcutSearchPalette;
class TutorialCoachOverlay;
class Viewport3D;
class WelcomeHubOverlay;

inline const QString WINDOW_TITLE = QStringLiteral("Corvalen — Parametric 3D CAD (Ubuntu Native)");
inline const QString READY_STATUS = QStringLiteral(
    "Corvalen Ready  |  Shift+MMB: Orbit  |  MMB: Pan  |  Wheel: Zoom  |  'S': Search Tools  |  Ctrl+Z: Undo");

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr, bool load_demo = false, bool show_welcome_hub = true);
  ~MainWindow() override;

  std::unique_ptr<Document> document;
  std::optional<std::string> editing_sketch_feature;  // feature id of the sketch reopened for editing
  std::optional<Value> active_sketch_plane_data;
  std::optional<std::string> editing_feature_id;
  std::optional<Value> active_construction_ref_data;

  QWidget* central_widget = nullptr;
  QVBoxLayout* main_layout = nullptr;
  RibbonBar* ribbon = nullptr;
  QSplitter* splitter = nullptr;
  Viewport3D* viewport = nullptr;
  ShortcutSearchPalette* shortcut_palette = nullptr;
  TutorialCoachOverlay* tutorial_coach = nullptr;
  WelcomeHubOverlay* welcome_hub = nullptr;

  void show_operation_error(const QString& title, const QString& message);
  // The window's modes as the key router sees them.
  KeyContext key_context() const;

 public Q_SLOTS:
  void on_undo();
  void on_redo();
  void on_viewport_coords_changed(double u, double v);
  void on_show_splash();

  // Welcome hub and tutorials (main_window_welcome.cpp).
  void on_show_welcome_hub();
  void on_welcome_new_project();
  void on_start_tutorial(const QString& tutorial_id);

  // File commands (main_window_files.cpp).
  void on_new_file();
  bool on_save_design();
  bool on_save_as_design();
  bool on_open_design();
  bool on_import_design();
  void on_export_step();
  void on_export_stl();

  // Tutorial steps performed by the program (main_window_tutorials.cpp).
  void on_perform_tutorial_step(const QString& action_id);

  // Samples (main_window_samples.cpp).
  void on_load_sample_project(const QString& sample_id);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void create_initial_demo_features();
  void setup_menus();
  void setup_status_bar();
  void connect_signals();
  void place_overlays();
  void perform_key_action(const KeyRoute& route);
  void show_status(const QString& text);
  void zoom_to_fit();
  // Before the design is replaced or refilled: closes an open sketch or form, drops edit state and picks.
  void leave_open_commands();

  void repaint_viewport();

  void clear_design_for_tutorial();
  void tutorial_create_base_sketch();
  void tutorial_extrude_base_body();
  void tutorial_sketch_on_top_face();
  void tutorial_extrude_cut_pocket();
  void tutorial_create_demo_box();
  void tutorial_confirm_shell();
  void tutorial_apply_demo_fillet();

  bool save_to(const std::string& path);
  void show_saved(const std::string& path);
  void export_bodies(const ExportTexts& texts);

  std::unique_ptr<CorvalenSplashScreen> _about_splash;
};

}  // namespace corvalen::ui
