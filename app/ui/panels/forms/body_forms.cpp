// Body forms: fillet and chamfer with their edge card, shell with its opening-face card, mirror,
// move and scale.
#include <type_traits>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/features/body_operation_features.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/shell_feature.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

// QSlider holds whole numbers, so the slider covers 1 to 50 while the box beside it accepts 0.1 to
// 500.
constexpr int RADIUS_SLIDER_MIN = 1;
constexpr int RADIUS_SLIDER_MAX = 50;
// Shared by the fillet radius, the chamfer distance and the shell thickness. The lower bound keeps
// zero and negative sizes from being entered.
constexpr BoxRange EDGE_SIZE_RANGE{0.1, 500};
constexpr BoxRange TRANSLATE_RANGE{-2000, 2000};
constexpr BoxRange ROTATE_RANGE{-360, 360};
const QString DEGREES = QStringLiteral(" °");
const QString X_PREFIX = QStringLiteral("X: ");
const QString Y_PREFIX = QStringLiteral("Y: ");
const QString Z_PREFIX = QStringLiteral("Z: ");

// An empty selection gives an empty array, not null; gather_edges uses null for the scopes that
// carry no edge list.
Value edge_list_value(const std::vector<int>& indices) {
  Value list = Value::array();
  for (int index : indices) list.push_back(index);
  return list;
}

// Each body form takes its key from its own parameter struct, but all keep the combo in
// combo_body, which is what lets select_body serve any of them.
template <class Params>
FormRow body_row() {
  return name_row(&Params::body_name, QStringLiteral("Target Body:"))
      .when_missing(Missing::omit)
      .kept_in(&FormFields::combo_body);
}

// Declared without a general body, so another edge form needs its own specialisation before it can
// build.
template <class Params>
const FormRow& edge_size_row();

template <>
const FormRow& edge_size_row<FilletParams>() {
  // Keeping the box in spin_radius is required: add_radius_slider reads that field right after the
  // row is added.
  static const FormRow row = number_row(&FilletParams::radius, QStringLiteral("Radius:"), EDGE_SIZE_RANGE, MM)
                                 .starting_at(FILLET_FORM_RADIUS)
                                 .kept_in(&FormFields::spin_radius);
  return row;
}

template <>
const FormRow& edge_size_row<ChamferParams>() {
  static const FormRow row = number_row(&ChamferParams::length, QStringLiteral("Distance:"), EDGE_SIZE_RANGE, MM)
                                 .starting_at(CHAMFER_FORM_LENGTH)
                                 .kept_in(&FormFields::spin_dist);
  return row;
}

// Named members instead of a list, because show_shell places the opening-face card between the
// body and the thickness.
struct ShellRows {
  FormRow body = body_row<ShellParams>();
  FormRow thickness = number_row(&ShellParams::thickness, QStringLiteral("Inside Thickness:"), EDGE_SIZE_RANGE, MM)
                          .kept_in(&FormFields::spin_thickness);
  FormRow open_top = flag_row(&ShellParams::open_top, QStringLiteral("Remove Top Face (Open Container)"))
                         .kept_in(&FormFields::chk_open_top);
};
const ShellRows& shell_rows() {
  // Built at the first call and used by both show_shell and gather_shell, so the widgets shown and
  // the values gathered come from the same rows.
  static const ShellRows rows;
  return rows;
}

const std::vector<FormRow>& mirror_rows() {
  // Static storage matters here: show_fields takes a span of these rows, and they must outlive the
  // form.
  static const std::vector<FormRow> rows = {
      body_row<MirrorParams>(),
      coded_row(&MirrorParams::plane, QStringLiteral("Mirror Plane:"), MIRROR_PLANES).kept_in(&FormFields::combo_plane),
      flag_row(&MirrorParams::join_with_original, QStringLiteral("Join with Original (Symmetry Union)"))
          .kept_in(&FormFields::chk_join),
  };
  return rows;
}

// Translation then rotation, one box under another: three boxes side by side do not fit the panel's width.
// The first box of each group carries the group's caption.
const std::vector<FormRow>& move_rows() {
  using P = MoveParams;
  // This is also the order on screen, so dy and dz must stay right after dx, and ry and rz after
  // rx, to remain under the caption of their group.
  static const std::vector<FormRow> rows = {
      body_row<P>(),
      number_row(&P::dx, QStringLiteral("Translate (X, Y, Z):"), TRANSLATE_RANGE, MM)
          .with_prefix(X_PREFIX)
          .kept_in(&FormFields::spin_dx),
      number_row(&P::dy, {}, TRANSLATE_RANGE, MM).with_prefix(Y_PREFIX).kept_in(&FormFields::spin_dy),
      number_row(&P::dz, {}, TRANSLATE_RANGE, MM).with_prefix(Z_PREFIX).kept_in(&FormFields::spin_dz),
      number_row(&P::rx, QStringLiteral("Rotate (X, Y, Z Degrees):"), ROTATE_RANGE, DEGREES)
          .with_prefix(X_PREFIX)
          .kept_in(&FormFields::spin_rx),
      number_row(&P::ry, {}, ROTATE_RANGE, DEGREES).with_prefix(Y_PREFIX).kept_in(&FormFields::spin_ry),
      number_row(&P::rz, {}, ROTATE_RANGE, DEGREES).with_prefix(Z_PREFIX).kept_in(&FormFields::spin_rz),
      flag_row(&P::copy, QStringLiteral("Create Copy (Duplicate)")).kept_in(&FormFields::chk_copy),
  };
  return rows;
}

const std::vector<FormRow>& scale_rows() {
  // The minimum of 0.01 keeps a zero or negative factor from being entered.
  static const std::vector<FormRow> rows = {
      body_row<ScaleParams>(),
      number_row(&ScaleParams::factor, QStringLiteral("Scale Factor:"), {0.01, 100, 0.1})
          .kept_in(&FormFields::spin_scale_factor),
  };
  return rows;
}

}  // namespace

void FeatureInspectorPanel::show_fillet(const QStringList& bodies, const Value& params) {
  // The gatherer is a template defined further down in this source file, so its instances for
  // fillet and chamfer have to be made here.
  begin_form(Tool::fillet, QStringLiteral("MODIFY"), params, &FeatureInspectorPanel::gather_edges<FilletParams>);
  // Must follow begin_form: the builder does not receive params and reads the stored values from
  // seed_.
  build_edge_form<FilletParams>(bodies);
}

void FeatureInspectorPanel::show_chamfer(const QStringList& bodies, const Value& params) {
  begin_form(Tool::chamfer, QStringLiteral("MODIFY"), params, &FeatureInspectorPanel::gather_edges<ChamferParams>);
  build_edge_form<ChamferParams>(bodies);
}

// Links the slider and the radius box in both directions. The box must already exist, and it stays
// the source of the value, since gather_edges reads the size row and not the slider.
void FeatureInspectorPanel::add_radius_slider() {
  slider_radius = new QSlider(Qt::Horizontal);
  slider_radius->setRange(RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX);
  // Placed before the signals are connected, so that positioning the slider cannot write back. A
  // stored radius of 2.5 has no exact slider position, and the box would otherwise be changed to a
  // whole number just by opening the form.
  slider_radius->setValue(slider_position(spin_radius->value(), RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX));
  add_widget(slider_radius);
  connect(slider_radius, &QSlider::valueChanged, this, [this](int value) {
    // Stops the echo between the two widgets. Dragging to 12 sets the box to 12, whose own handler
    // then returns at once.
    if (is_updating_ui) return;
    is_updating_ui = true;
    if (spin_radius) spin_radius->setValue(value);
    is_updating_ui = false;
  });
  // The opposite direction: typing 2.5 moves the slider to a whole position while the flag is set,
  // so the slider's handler returns and the box keeps 2.5. Without the flag the typed fraction
  // would be lost.
  connect(spin_radius, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    if (is_updating_ui) return;
    is_updating_ui = true;
    if (slider_radius) slider_radius->setValue(slider_position(value, RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX));
    is_updating_ui = false;
  });
}

// Builds the whole body of either edge form. The picks are loaded before the card is made because
// its label shows their count, and stored values are put in the combo before it is watched, so
// seeding does not count as a change by the user.
template <class Params>
void FeatureInspectorPanel::build_edge_form(const QStringList& bodies) {
  const std::string_view edges_key = key_of(&Params::edge_indices);
  const std::string_view scope_key = key_of(&Params::selection_type);
  // The list belongs to the panel and not to one form, so picks left from an earlier form must go
  // first.
  selected_edge_indices.clear();
  const Value stored = seed_.value(std::string(edges_key), Value());
  // Null or a missing key leaves the selection empty, and entries that are not numbers are
  // skipped: [3, "x", 7] loads 3 and 7.
  if (stored.is_array())
    for (const Value& index : stored)
      if (index.is_number()) selected_edge_indices.push_back(index.get<int>());

  add_field(body_row<Params>(), nullptr, bodies);
  add_caption(QStringLiteral("Edge Selection:"));
  QLabel* label = nullptr;
  edge_status_card = make_selection_card(label, 6);
  lbl_selected_edges = label;
  QHBoxLayout* card_row = add_row(6, edge_status_card->layout());
  btn_clear_edges = make_small_card_button(QStringLiteral("Clear Selection"));
  card_row->addWidget(btn_clear_edges);
  card_row->addStretch();
  // No widget holds the edge list, so the key is marked as touched by hand; otherwise OK would
  // write the stored list back. The signal goes out last, when a listener that gathers the map
  // already finds the selection empty.
  connect(btn_clear_edges, &QPushButton::clicked, this, [this, edges_key] {
    selected_edge_indices.clear();
    touched_.insert(std::string(edges_key));
    refresh_edge_label();
    Q_EMIT edge_cleared();
  });
  refresh_edge_label();
  add_widget(edge_status_card);

  add_field(edge_size_row<Params>());
  if constexpr (std::is_same_v<Params, FilletParams>) add_radius_slider();

  add_caption(QStringLiteral("Selection Scope:"));
  combo_edges = make_combo(choice_texts(EDGE_SCOPES));
  // Without a stored scope the combo keeps its initial item.
  if (const auto code = stored_text(seed_, scope_key)) combo_edges->setCurrentText(edge_scope_text_for_code(*code));
  watch(combo_edges, scope_key);
  // The scope also decides whether an edge list is sent, so a change must release both keys. If a
  // form stored with edges [3, 7] is switched to another scope, the list has to become null and
  // not return as stored.
  watch(combo_edges, edges_key);
  // This combo is not made by make_field, so it is registered here for field_widget and other
  // lookups by key.
  row_widgets_[std::string(scope_key)] = combo_edges;
  add_widget(combo_edges);

  // Both edge forms get this label, despite its name; it starts empty.
  lbl_fillet_warning = new QLabel;
  lbl_fillet_warning->setWordWrap(true);
  lbl_fillet_warning->setStyleSheet(QStringLiteral("color: #ff6b6b; font-size: 8.5pt; font-weight: bold;"));
  add_widget(lbl_fillet_warning);
  end_form();
}

// The label is absent while no edge form is open, yet the selection may still be set then.
void FeatureInspectorPanel::refresh_edge_label() {
  if (lbl_selected_edges) lbl_selected_edges->setText(edge_selection_text(int(selected_edge_indices.size())));
}

// Replaces the selection without touching the scope combo, so the picks reach the map only while
// the scope is the one for selected edges.
void FeatureInspectorPanel::set_selected_edges(const std::vector<int>& edge_indices) {
  selected_edge_indices = edge_indices;
  // The fillet's key also stands for the chamfer form, which relies on both structs using the same
  // key for their edge list.
  touched_.insert(std::string(key_of(&FilletParams::edge_indices)));
  refresh_edge_label();
}

void FeatureInspectorPanel::show_shell(const QStringList& bodies, const Value& params) {
  begin_form(Tool::shell, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_shell);
  const ShellRows& rows = shell_rows();
  // An absent value means that no face is picked, which is a different state from face 0.
  selected_shell_face_index = stored_int(seed_, key_of(&ShellParams::open_face_index));
  selected_shell_face_desc = stored_text(seed_, SHELL_FACE_DESC_KEY).value_or(QString());
  add_field(rows.body, nullptr, bodies);
  add_caption(QStringLiteral("Opening Surface (Faces to Remove):"));
  QLabel* label = nullptr;
  shell_face_card = make_selection_card(label, 4);
  lbl_shell_face = label;
  auto* reset = make_small_card_button(QStringLiteral("Reset to Top Face"));
  shell_face_card->layout()->addWidget(reset);
  // Goes through the same setter as a viewport pick, so the reset also marks the face keys as
  // touched. Passing the combo's current text leaves the chosen body as it is.
  connect(reset, &QPushButton::clicked, this,
          [this] { set_selected_shell_face(text_or(combo_body), std::nullopt, QString()); });
  refresh_shell_label();
  add_widget(shell_face_card);
  add_field(rows.thickness);
  add_field(rows.open_top);
  end_form();
}

// An empty or unlisted name leaves the choice alone. The check on the index matters because
// setCurrentIndex(-1) would clear the combo.
void FeatureInspectorPanel::select_body(const QString& name) {
  const int index = combo_body && !name.isEmpty() ? combo_body->findText(name) : -1;
  if (index >= 0) combo_body->setCurrentIndex(index);
}

// Tests whether an index is present, not its value, so face 0 counts as picked. A picked face
// without a description gives an empty string instead of nullopt.
std::optional<QString> FeatureInspectorPanel::picked_shell_face() const {
  if (!selected_shell_face_index) return std::nullopt;
  return selected_shell_face_desc;
}

void FeatureInspectorPanel::refresh_shell_label() {
  if (lbl_shell_face) lbl_shell_face->setText(shell_face_text(selected_shell_face_index, selected_shell_face_desc));
}

void FeatureInspectorPanel::set_selected_shell_face(const QString& body_name, std::optional<int> face_index,
                                                    const QString& desc) {
  select_body(body_name);
  selected_shell_face_index = face_index;
  selected_shell_face_desc = desc;
  // Index and description are released together, since otherwise a new face could be saved with
  // the stored description of the old one.
  touched_.insert(std::string(key_of(&ShellParams::open_face_index)));
  touched_.insert(std::string(SHELL_FACE_DESC_KEY));
  refresh_shell_label();
}

void FeatureInspectorPanel::show_mirror(const QStringList& bodies, const Value& params) {
  show_fields(Tool::mirror, QStringLiteral("MODIFY"), mirror_rows(), params, bodies);
}

void FeatureInspectorPanel::show_move(const QStringList& bodies, const Value& params) {
  show_fields(Tool::move, QStringLiteral("MODIFY"), move_rows(), params, bodies);
}

void FeatureInspectorPanel::show_scale(const QStringList& bodies, const Value& params) {
  show_fields(Tool::scale, QStringLiteral("MODIFY"), scale_rows(), params, bodies);
}

// Writes the scope as its code and sends the picks only with the code "selected". With picks 3 and
// 7 that gives [3, 7], and another scope gives null. The picks themselves stay in the panel, so
// switching back brings them into the map again.
template <class Params>
Value FeatureInspectorPanel::gather_edges() const {
  Value map = Value::object();
  put_field(map, body_row<Params>());
  put_field(map, edge_size_row<Params>());
  const QString scope = edge_scope_code_for_text(text_or(combo_edges));
  put(map, key_of(&Params::selection_type), text_value(scope));
  put(map, key_of(&Params::edge_indices),
      scope == QLatin1String("selected") ? edge_list_value(selected_edge_indices) : Value());
  return map;
}

Value FeatureInspectorPanel::gather_shell() const {
  const ShellRows& rows = shell_rows();
  Value map = Value::object();
  put_field(map, rows.body);
  put_field(map, rows.thickness);
  // No picked face is written as null, while face 0 is written as the number 0.
  put(map, key_of(&ShellParams::open_face_index),
      selected_shell_face_index ? Value(*selected_shell_face_index) : Value());
  put(map, SHELL_FACE_DESC_KEY, text_value(selected_shell_face_desc));
  put_field(map, rows.open_top);
  return map;
}

}  // namespace corvalen::ui
