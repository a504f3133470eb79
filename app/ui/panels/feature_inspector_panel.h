#pragma once
// The right-hand inspector: one tool form at a time, whose values go to the main window as a
// parameter map. It never reads or changes the document and reports only through its signals.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QFrame>
#include <QString>
#include <QStringList>

#include "core/value.h"
#include "ui/panels/forms/form_fields.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/tools.h"

class QHBoxLayout;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvalen::ui {

class CommandTable;
class FormPreviews;

class FeatureInspectorPanel : public QFrame, public FormFields {
  Q_OBJECT

 public:
  explicit FeatureInspectorPanel(QWidget* parent = nullptr);

  // The open form's tool; none at start and after Cancel.
  Tool current_tool = Tool::none;
  std::vector<int> selected_edge_indices;
  bool is_updating_ui = false;
  std::optional<int> selected_shell_face_index;
  QString selected_shell_face_desc;
  int loft_pick_slot = 1;
  // Hole placement; null values stand for absent.
  Value hole_face_index;
  Value hole_face_origin;
  Value hole_face_normal;
  QString hole_face_desc;
  int pattern_total_count = 0;

  // Frame widgets, made once.
  QFrame* header_card = nullptr;
  QLabel* title_label = nullptr;
  QLabel* badge_label = nullptr;
  QPushButton* btn_close = nullptr;
  QFrame* error_banner_frame = nullptr;
  QLabel* lbl_error_banner = nullptr;
  QScrollArea* scroll_area = nullptr;
  QWidget* body_widget = nullptr;
  QVBoxLayout* body_layout = nullptr;
  QFrame* footer_frame = nullptr;
  QPushButton* btn_cancel = nullptr;
  QPushButton* btn_ok = nullptr;

  // Previews to drop when their form is replaced or closed (not owned; may stay unset).
  void set_form_previews(FormPreviews* previews) { previews_ = previews; }
  // The commands whose rows give the forms their titles (the standard table until set; must outlive the panel).
  void set_commands(const CommandTable& commands) { commands_ = &commands; }
  // Puts the open form under another command's tool: its title, and the tool that OK confirms.
  void open_as(Tool tool);

  // Profile forms
  void show_extrude(const QStringList& profiles, const Value& params = Value());
  void show_revolve(const QStringList& profiles, const Value& params = Value());
  void show_sweep(const QStringList& profiles, const Value& params = Value());
  void show_loft(const QStringList& profiles, const Value& params = Value());
  void show_rib(const QStringList& profiles, const Value& params = Value());
  void show_emboss(const QStringList& profiles, const Value& params = Value());
  // Body forms
  void show_fillet(const QStringList& bodies, const Value& params = Value());
  void show_chamfer(const QStringList& bodies, const Value& params = Value());
  void show_shell(const QStringList& bodies, const Value& params = Value());
  void show_mirror(const QStringList& bodies, const Value& params = Value());
  void show_move(const QStringList& bodies, const Value& params = Value());
  void show_scale(const QStringList& bodies, const Value& params = Value());
  // Primitives and construction planes
  void show_box(const Value& params = Value());
  void show_cylinder(const Value& params = Value());
  void show_offset_plane(const QStringList& references, const Value& params = Value());
  void show_angle_plane(const QStringList& references, const Value& params = Value());
  void show_midplane(const QStringList& references, const Value& params = Value());
  void show_plane_selector(const std::vector<Value>& planes);
  // Hole and sketch pattern
  void show_hole(const QStringList& bodies, const Value& params = Value(), const QStringList& sketches = {});
  void show_sketch_pattern(const QString& pattern_type = QStringLiteral("grid_pattern"), const Value& params = Value(),
                           int selected_count = 0, int total_count = 0);

  // Picks fed from the viewport
  void set_extrude_distance_from_gizmo(double distance);
  void set_selected_edges(const std::vector<int>& edge_indices);
  void set_selected_shell_face(const QString& body_name, std::optional<int> face_index, const QString& desc = {});
  void select_profile_or_surface(const QString& profile_name, const QString& body_name = {});
  void set_hole_surface_placement(const QString& body_name, int face_index, const std::array<double, 3>& origin,
                                  const std::array<double, 3>& normal, double x, double y, const QString& desc = {});
  void update_pattern_selection_count(int selected_count, int total_count = 0);
  void set_pattern_center(double x, double y);

  Value _gather_hole_params() const;
  Value _gather_sketch_pattern_params() const;
  // The parameter map that OK sends for the open form; empty when no form is open.
  Value gather_params() const;

  // Hiding the panel closes its form: the hole preview is dropped with it.
  void setVisible(bool visible) override;

  void clear_body();
  void show_error_banner(const QString& message);
  void clear_error_banner();
  void on_ok_clicked();
  void on_cancel_clicked();

 Q_SIGNALS:
  void feature_confirmed(const QString& tool, const corvalen::Value& params);
  void feature_cancelled();
  void plane_selected(const corvalen::Value& plane);
  void param_changed(const QString& tool, const corvalen::Value& params);
  void edge_cleared();
  void pattern_select_all_requested();
  void pattern_clear_selection_requested();
  void pattern_pick_center_toggled(bool checked);

 private:
  // How a key the seed map lacks is written while its widget is untouched.
  enum class Missing { current, omit, null };
  // The open form's map builder.
  using Gather = Value (FeatureInspectorPanel::*)() const;

  void build_frame();
  // Steps 1 to 5 of every opener.
  // The title is the one of the tool's command row.
  void begin_form(Tool tool, const QString& badge, const Value& params, Gather gather, bool with_footer = true);
  const CommandTable& commands() const;
  // The title of the tool's command row.
  QString form_title(Tool tool) const;
  // Steps 7 and 8.
  void end_form();

  // Building blocks that add to the body layout.
  void add_caption(const QString& text, QLayout* layout = nullptr);
  void add_widget(QWidget* widget, QLayout* layout = nullptr);
  QHBoxLayout* add_row(int spacing, QLayout* layout = nullptr);

  // Seeding from the open form's map; each records the key so that OK writes it back as stored
  // until the widget changes.
  void watch(QObject* widget, const char* key);
  // A combo of names: the stored text is appended when missing and selected; else `fallback_index`.
  void seed_name_combo(QComboBox* combo, const char* key, int fallback_index);
  void seed_choice_combo(QComboBox* combo, const std::optional<QString>& text);
  double seeded_number(const char* key, double fallback) const;
  // Seeded and watched widgets; the add_ forms also put a caption above and add to the layout.
  QDoubleSpinBox* seeded_box(const char* key, BoxRange range, double fallback, const QString& suffix = {},
                             const QString& prefix = {});
  QDoubleSpinBox* add_number(const QString& caption, const char* key, BoxRange range, double fallback,
                             const QString& suffix = {});
  // Items selected by the stored text, or by the text of the stored code.
  QComboBox* add_choice(const QString& caption, const char* key, const QStringList& items);
  QComboBox* add_coded_choice(const QString& caption, const char* key, std::span<const ChoiceCode> table);
  QCheckBox* add_flag(const QString& text, const char* key, bool fallback, QLayout* layout = nullptr);
  int seeded_int(const char* key, int fallback) const;
  bool seeded_flag(const char* key, bool fallback) const;
  // With `seeded` false (the form is not open) the current value is written as it is.
  void put(Value& map, const char* key, Value current, Missing missing = Missing::current, bool seeded = true) const;

  // Form pieces
  void build_body_combo(const QStringList& bodies);
  void build_edge_form(const QStringList& bodies, const Value& params, bool fillet);
  void build_plane_form(Tool tool, const QStringList& references, const Value& params);
  void build_profile_combo(const QString& caption, const QStringList& profiles, bool last_by_default);
  void refresh_edge_label();
  void refresh_shell_label();
  void refresh_hole_card();
  void sync_hole_panels();
  void sync_pattern_panels();

  // Live reactions
  void on_extrude_box_changed(double value);
  void on_extrude_slider_changed(int value);
  void apply_extrude_sign_rule(double distance);
  void emit_extrude_change();
  void on_threaded_toggled(bool on);
  void on_thread_size_changed(const QString& name);
  void emit_hole_change();
  void on_pattern_type_changed(int index);
  void emit_pattern_change();

  // Map builders, one per form
  Value gather_extrude() const;
  Value gather_revolve() const;
  Value gather_sweep() const;
  Value gather_loft() const;
  Value gather_rib() const;
  Value gather_emboss() const;
  Value gather_body() const;
  Value gather_edges(const char* size_key, const QPointer<QDoubleSpinBox>& size, double fallback) const;
  Value gather_fillet() const;
  Value gather_chamfer() const;
  Value gather_shell() const;
  Value gather_mirror() const;
  Value gather_move() const;
  Value gather_scale() const;
  Value gather_box() const;
  Value gather_cylinder() const;
  Value gather_plane() const;

  Value seed_;
  Gather gather_ = nullptr;
  std::set<std::string> touched_;
  FormPreviews* previews_ = nullptr;
  const CommandTable* commands_ = nullptr;
};

}  // namespace corvalen::ui
