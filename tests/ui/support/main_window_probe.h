/*
 * Gives tests direct access to a window through a small object that holds nothing but a reference
 * to it. Accessors return the window's own members, so a write through them changes the window at
 * once, although the accessors are const. The receivers are forwarded as plain calls with no
 * signal involved.
 */
#pragma once
// Reaches a main window's parts, edit state and receivers, for tests and benchmarks that drive it as
// its own connections do: probe_of(window).viewport(), probe_of(window).on_sketch_tool_changed(id).
#include <memory>
#include <optional>
#include <string>

#include <QStringList>

#include "ui/shell/main_window.h"

namespace corvalen::ui {

class MainWindowProbe {
 public:
  // A test reads and drives the window through the probe, whether it holds the window const or not.
  explicit MainWindowProbe(const MainWindow& window) : window_(const_cast<MainWindow&>(window)) {}

  // Static and const, so a caller with a const window needs no probe object.
  static QStringList profiles_and_surfaces(const MainWindow& window) {
    return window._get_available_profiles_and_surfaces();
  }

  // These come back as references to the window's own holders: a test can set, replace or clear
  // them in place. Ownership of the document stays with the window, and a raw pointer taken from
  // it dangles once the document is replaced.
  std::unique_ptr<Document>& document() const { return window_.document; }
  std::optional<std::string>& editing_sketch_feature() const { return window_.editing_sketch_feature; }
  std::optional<Value>& active_sketch_plane_data() const { return window_.active_sketch_plane_data; }
  std::optional<std::string>& editing_feature_id() const { return window_.editing_feature_id; }
  std::optional<Value>& active_construction_ref_data() const { return window_.active_construction_ref_data; }
  CommandTable& commands() const { return window_.commands; }

  // Plain copies of the window's pointers, passed on without a null check.
  QWidget* central_widget() const { return window_.central_widget; }
  QVBoxLayout* main_layout() const { return window_.main_layout; }
  RibbonBar* ribbon() const { return window_.ribbon; }
  QSplitter* splitter() const { return window_.splitter; }
  BrowserTree* browser_tree() const { return window_.browser_tree; }
  Viewport3D* viewport() const { return window_.viewport; }
  FeatureInspectorPanel* feature_panel() const { return window_.feature_panel; }
  TimelineBar* timeline() const { return window_.timeline; }
  ShortcutSearchPalette* shortcut_palette() const { return window_.shortcut_palette; }
  TutorialCoachOverlay* tutorial_coach() const { return window_.tutorial_coach; }
  WelcomeHubOverlay* welcome_hub() const { return window_.welcome_hub; }

  bool has_unsaved_changes() const { return window_.has_unsaved_changes(); }

  // The receivers, called as the signals connected to them would.
  void on_viewport_coords_changed(double u, double v) const { window_.on_viewport_coords_changed(u, v); }
  // Runs before the call returns, and only this receiver runs: anything else connected to the same
  // signal is not told.
  void on_feature_panel_confirmed(const QString& tool, const Value& params) const {
    window_.on_feature_panel_confirmed(tool, params);
  }
  void on_feature_panel_param_changed(const QString& tool, const Value& params) const {
    window_.on_feature_panel_param_changed(tool, params);
  }
  void on_sketch_tool_changed(const QString& tool_id) const { window_.on_sketch_tool_changed(tool_id); }
  void on_dimension_edit(const SketchEntity& entity) const { window_.on_dimension_edit(entity); }
  void show_operation_error(const QString& title, const QString& message) const {
    window_.show_operation_error(title, message);
  }

 private:
  // Not owned: the window must outlive the probe.
  MainWindow& window_;
};

// The probe is a temporary, yet what its accessors return stays usable after the statement,
// because it refers to the window and not to the probe.
inline MainWindowProbe probe_of(const MainWindow& window) { return MainWindowProbe(window); }

}  // namespace corvalen::ui
