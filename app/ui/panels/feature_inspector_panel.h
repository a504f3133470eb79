#pragma once
// The right-hand inspector: one tool form at a time, whose values go to the main window as a
// parameter map. It never reads or changes the document and reports only through its signals.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QFrame>
#include <QString>
#include <QStringList>

#include "core/value.h"
#include "ui/panels/forms/form_fields.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/inspector_frame.h"
#include "ui/panels/inspector_state.h"
#include "ui/tools.h"

class QHBoxLayout;
class QLayout;

namespace corvalen::ui {

class CommandTable;
struct CommandRow;
class FormPreviews;

class FeatureInspectorPanel : public QFrame, private FormFields, private InspectorFrame, private InspectorState {
  Q_OBJECT
  Q_MOC_INCLUDE("ui/command_table.h")

 public:
  // The forms take their titles from the rows of `commands`, which must outlive the panel.
  explicit FeatureInspectorPanel(const CommandTable& commands, QWidget* parent = nullptr);

  // The open form's tool; none at start and after Cancel.
  Tool current_tool() const { return tool_; }
  // The description of the shell's picked opening face; none before a face is picked.
  std::optional<QString> picked_shell_face() const;
  // The description of the hole's placement face; none before a face is picked.
  std::optional<QString> hole_placement() const;

  // Previews to drop when their form is replaced or closed (not owned; may stay unset).
  void set_form_previews(FormPreviews* previews) { previews_ = previews; }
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
  // A form of presentation rows alone (a name combo is a row): each row's widget in row order, and OK sends
  // each row's value. `rows` must outlive the form; `names` fill its name combos.
  void show_fields(Tool tool, const QString& badge, std::span<const FormRow> rows, const Value& params = Value(),
                   const QStringList& names = {});
  // The open form's widget for the row of `key`, or null.
  QWidget* field_widget(std::string_view key) const;
  // Fills the open form's widget of `key` as a user does, its change signals going out; false when the form
  // has no such widget.
  bool set_number(std::string_view key, double value);
  bool set_flag(std::string_view key, bool checked);
  bool choose(std::string_view key, const QString& text);
  // Selects a listed body in the open form's body list.
  void select_body(const QString& name);
  // Selects the reference in the plane form's list, appended when missing.
  void select_reference_plane(const QString& name);

  // Picks fed from the viewport
  void set_extrude_distance_from_gizmo(double distance);
  void set_selected_edges(const std::vector<int>& edge_indices);
  void set_selected_shell_face(const QString& body_name, std::optional<int> face_index, const QString& desc = {});
  void select_profile_or_surface(const QString& profile_name, const QString& body_name = {});
  void set_hole_surface_placement(const QString& body_name, int face_index, const std::array<double, 3>& origin,
                                  const std::array<double, 3>& normal, double x, double y, const QString& desc = {});
  void update_pattern_selection_count(int selected_count, int total_count = 0);
  void set_pattern_center(double x, double y);

  // The pattern form's map, whether or not it is open.
  Value _gather_sketch_pattern_params() const;
  // The parameter map that OK sends for the open form; empty when no form is open.
  Value gather_params() const;

  // Hiding the panel closes its form: the hole preview is dropped with it.
  void setVisible(bool visible) override;

  void show_error_banner(const QString& message);
  void clear_error_banner();
  void on_ok_clicked();
  void on_cancel_clicked();

 Q_SIGNALS:
  void feature_confirmed(const QString& tool, const corvalen::Value& params);
  // The same OK with the row of the form's command, for the window that commits it; emitted first.
  void command_confirmed(const corvalen::ui::CommandRow& row, const corvalen::Value& params);
  void feature_cancelled();
  void plane_selected(const corvalen::Value& plane);
  void param_changed(const QString& tool, const corvalen::Value& params);
  void edge_cleared();
  void pattern_select_all_requested();
  void pattern_clear_selection_requested();
  void pattern_pick_center_toggled(bool checked);

 private:
  friend class InspectorProbe;  // tests/ui/support: reads and drives the form's widgets and state

  // The open form's map builder.
  using Gather = Value (FeatureInspectorPanel::*)() const;

  void build_frame();
  // Steps 1 to 5 of every opener.
  // The title is the one of the tool's command row.
  void begin_form(Tool tool, const QString& badge, const Value& params, Gather gather, bool with_footer = true);
  // The title of the tool's command row.
  QString form_title(Tool tool) const;
  // Steps 7 and 8.
  void end_form();
  // Empties the body, the error banner and the form fields for the next form.
  void clear_body();

  // Building blocks that add to the body layout.
  void add_caption(const QString& text, QLayout* layout = nullptr);
  void add_widget(QWidget* widget, QLayout* layout = nullptr);
  QHBoxLayout* add_row(int spacing, QLayout* layout = nullptr);

  // Seeding from the open form's map; each records the key so that OK writes it back as stored
  // until the widget changes.
  void watch(QObject* widget, std::string_view key);
  // A combo of names: the stored text is appended when missing and selected; else `fallback_index`.
  void seed_name_combo(QComboBox* combo, std::string_view key, int fallback_index);
  void seed_choice_combo(QComboBox* combo, const std::optional<QString>& text);
  double seeded_number(std::string_view key, double fallback) const;
  // Seeded and watched widgets of the pattern form; add_flag also adds to the layout.
  QDoubleSpinBox* seeded_box(std::string_view key, BoxRange range, double fallback, const QString& suffix = {},
                             const QString& prefix = {});
  QCheckBox* add_flag(const QString& text, std::string_view key, bool fallback, QLayout* layout = nullptr);
  int seeded_int(std::string_view key, int fallback) const;
  bool seeded_flag(std::string_view key, bool fallback) const;
  // With `seeded` false (the form is not open) the current value is written as it is.
  void put(Value& map, std::string_view key, Value current, Missing missing = Missing::current,
           bool seeded = true) const;

  // A row's widget, seeded from the open form's map (a choice by its stored text, or by the text of its
  // stored code) and watched, kept under its key and in the row's form field; not yet in a layout.
  QWidget* make_field(const FormRow& row, const QStringList& names = {});
  // The row's caption above (a flag has none) and its widget, added to `layout` or the body.
  QWidget* add_field(const FormRow& row, QLayout* layout = nullptr, const QStringList& names = {});
  void add_fields(std::span<const FormRow> rows, const QStringList& names = {});
  // The row's widget's value, or its starting value while the widget is missing.
  Value field_value(const FormRow& row) const;
  void put_field(Value& map, const FormRow& row, bool seeded = true) const;
  void put_fields(Value& map, std::span<const FormRow> rows, bool seeded = true) const;

  // Form pieces
  // The edge forms' body combo, edge card, size (the fillet's with its slider) and scope.
  template <class Params>
  void build_edge_form(const QStringList& bodies);
  void add_radius_slider();
  void build_plane_form(Tool tool, const QStringList& references, const Value& params);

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
  Value gather_loft() const;
  Value gather_emboss() const;
  template <class Params>
  Value gather_edges() const;
  Value gather_shell() const;
  Value gather_plane() const;
  Value _gather_hole_params() const;
  // The map of a form made of rows alone.
  Value gather_rows() const;

  Tool tool_ = Tool::none;
  Value seed_;
  Gather gather_ = nullptr;
  std::set<std::string, std::less<>> touched_;
  // The open form's rows when it is made of rows alone, and its widgets by key.
  std::span<const FormRow> rows_;
  std::map<std::string, QPointer<QWidget>, std::less<>> row_widgets_;
  FormPreviews* previews_ = nullptr;
  const CommandTable& commands_;
};

}  // namespace corvalen::ui
