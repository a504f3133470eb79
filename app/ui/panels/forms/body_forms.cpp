// Body forms: fillet and chamfer with their edge card, shell with its opening-face card, mirror,
// move and scale.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/features/body_operation_features.h"
#include "core/features/shell_feature.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

constexpr int RADIUS_SLIDER_MIN = 1;
constexpr int RADIUS_SLIDER_MAX = 50;

Value edge_list_value(const std::vector<int>& indices) {
  Value list = Value::array();
  for (int index : indices) list.push_back(index);
  return list;
}

}  // namespace

void FeatureInspectorPanel::build_body_combo(const QStringList& bodies) {
  add_caption(QStringLiteral("Target Body:"));
  combo_body = make_combo(bodies);
  seed_name_combo(combo_body, "body_name", 0);
  watch(combo_body, "body_name");
  add_widget(combo_body);
}

void FeatureInspectorPanel::show_fillet(const QStringList& bodies, const Value& params) {
  begin_form(Tool::fillet, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_fillet);
  build_edge_form(bodies, params, true);
}

void FeatureInspectorPanel::show_chamfer(const QStringList& bodies, const Value& params) {
  begin_form(Tool::chamfer, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_chamfer);
  build_edge_form(bodies, params, false);
}

void FeatureInspectorPanel::build_edge_form(const QStringList& bodies, const Value& params, bool fillet) {
  selected_edge_indices.clear();
  const Value stored = params.is_object() ? params.value("edge_indices", Value()) : Value();
  if (stored.is_array())
    for (const Value& index : stored)
      if (index.is_number()) selected_edge_indices.push_back(index.get<int>());

  build_body_combo(bodies);
  add_caption(QStringLiteral("Edge Selection:"));
  QLabel* label = nullptr;
  edge_status_card = make_selection_card(label, 6);
  lbl_selected_edges = label;
  QHBoxLayout* card_row = add_row(6, edge_status_card->layout());
  btn_clear_edges = make_small_card_button(QStringLiteral("Clear Selection"));
  card_row->addWidget(btn_clear_edges);
  card_row->addStretch();
  connect(btn_clear_edges, &QPushButton::clicked, this, [this] {
    selected_edge_indices.clear();
    touched_.insert("edge_indices");
    refresh_edge_label();
    Q_EMIT edge_cleared();
  });
  refresh_edge_label();
  add_widget(edge_status_card);

  if (fillet) {
    spin_radius = add_number(QStringLiteral("Radius:"), "radius", {0.1, 500}, FILLET_FORM_RADIUS,
                             QStringLiteral(" mm"));
    slider_radius = new QSlider(Qt::Horizontal);
    slider_radius->setRange(RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX);
    slider_radius->setValue(slider_position(spin_radius->value(), RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX));
    add_widget(slider_radius);
    connect(slider_radius, &QSlider::valueChanged, this, [this](int value) {
      if (is_updating_ui) return;
      is_updating_ui = true;
      if (spin_radius) spin_radius->setValue(value);
      is_updating_ui = false;
    });
    connect(spin_radius, &QDoubleSpinBox::valueChanged, this, [this](double value) {
      if (is_updating_ui) return;
      is_updating_ui = true;
      if (slider_radius) slider_radius->setValue(slider_position(value, RADIUS_SLIDER_MIN, RADIUS_SLIDER_MAX));
      is_updating_ui = false;
    });
  } else {
    spin_dist = add_number(QStringLiteral("Distance:"), "length", {0.1, 500}, CHAMFER_FORM_LENGTH,
                           QStringLiteral(" mm"));
  }

  add_caption(QStringLiteral("Selection Scope:"));
  combo_edges = make_combo(choice_texts(EDGE_SCOPES));
  if (const auto code = stored_text(seed_, "selection_type"))
    combo_edges->setCurrentText(edge_scope_text_for_code(*code));
  watch(combo_edges, "selection_type");
  watch(combo_edges, "edge_indices");
  add_widget(combo_edges);

  lbl_fillet_warning = new QLabel;
  lbl_fillet_warning->setWordWrap(true);
  lbl_fillet_warning->setStyleSheet(QStringLiteral("color: #ff6b6b; font-size: 8.5pt; font-weight: bold;"));
  add_widget(lbl_fillet_warning);
  end_form();
}

void FeatureInspectorPanel::refresh_edge_label() {
  if (lbl_selected_edges) lbl_selected_edges->setText(edge_selection_text(int(selected_edge_indices.size())));
}

void FeatureInspectorPanel::set_selected_edges(const std::vector<int>& edge_indices) {
  selected_edge_indices = edge_indices;
  touched_.insert("edge_indices");
  refresh_edge_label();
}

void FeatureInspectorPanel::show_shell(const QStringList& bodies, const Value& params) {
  begin_form(Tool::shell, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_shell);
  selected_shell_face_index = stored_int(seed_, "open_face_index");
  selected_shell_face_desc = stored_text(seed_, "open_face_desc").value_or(QString());
  build_body_combo(bodies);
  add_caption(QStringLiteral("Opening Surface (Faces to Remove):"));
  QLabel* label = nullptr;
  shell_face_card = make_selection_card(label, 4);
  lbl_shell_face = label;
  auto* reset = make_small_card_button(QStringLiteral("Reset to Top Face"));
  shell_face_card->layout()->addWidget(reset);
  connect(reset, &QPushButton::clicked, this,
          [this] { set_selected_shell_face(text_or(combo_body), std::nullopt, QString()); });
  refresh_shell_label();
  add_widget(shell_face_card);
  spin_thickness =
      add_number(QStringLiteral("Inside Thickness:"), "thickness", {0.1, 500}, ShellParams{}.thickness,
                                  QStringLiteral(" mm"));
  chk_open_top = add_flag(QStringLiteral("Remove Top Face (Open Container)"), "open_top", ShellParams{}.open_top);
  end_form();
}

void FeatureInspectorPanel::refresh_shell_label() {
  if (lbl_shell_face) lbl_shell_face->setText(shell_face_text(selected_shell_face_index, selected_shell_face_desc));
}

void FeatureInspectorPanel::set_selected_shell_face(const QString& body_name, std::optional<int> face_index,
                                                    const QString& desc) {
  if (!body_name.isEmpty() && combo_body && combo_body->findText(body_name) >= 0)
    combo_body->setCurrentIndex(combo_body->findText(body_name));
  selected_shell_face_index = face_index;
  selected_shell_face_desc = desc;
  touched_.insert("open_face_index");
  touched_.insert("open_face_desc");
  refresh_shell_label();
}

void FeatureInspectorPanel::show_mirror(const QStringList& bodies, const Value& params) {
  begin_form(Tool::mirror, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_mirror);
  build_body_combo(bodies);
  combo_plane = add_coded_choice(QStringLiteral("Mirror Plane:"), "plane", MIRROR_PLANES);
  chk_join = add_flag(QStringLiteral("Join with Original (Symmetry Union)"), "join_with_original",
                      MirrorParams{}.join_with_original);
  end_form();
}

void FeatureInspectorPanel::show_move(const QStringList& bodies, const Value& params) {
  begin_form(Tool::move, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_move);
  build_body_combo(bodies);
  const auto build_row = [this](const QString& caption, std::array<QPointer<QDoubleSpinBox>*, 3> fields,
                                std::array<const char*, 3> keys, BoxRange range, const QString& suffix) {
    // One box under another: three boxes side by side do not fit the panel's width.
    add_caption(caption);
    const QString prefixes[] = {QStringLiteral("X: "), QStringLiteral("Y: "), QStringLiteral("Z: ")};
    for (int i = 0; i < 3; ++i) {
      *fields[i] = seeded_box(keys[i], range, 0.0, suffix, prefixes[i]);
      add_widget(*fields[i]);
    }
  };
  build_row(QStringLiteral("Translate (X, Y, Z):"), {&spin_dx, &spin_dy, &spin_dz}, {"dx", "dy", "dz"},
            {-2000, 2000}, QStringLiteral(" mm"));
  build_row(QStringLiteral("Rotate (X, Y, Z Degrees):"), {&spin_rx, &spin_ry, &spin_rz}, {"rx", "ry", "rz"},
            {-360, 360}, QStringLiteral(" °"));
  chk_copy = add_flag(QStringLiteral("Create Copy (Duplicate)"), "copy", MoveParams{}.copy);
  end_form();
}

void FeatureInspectorPanel::show_scale(const QStringList& bodies, const Value& params) {
  begin_form(Tool::scale, QStringLiteral("MODIFY"), params,
             &FeatureInspectorPanel::gather_scale);
  build_body_combo(bodies);
  spin_scale_factor = add_number(QStringLiteral("Scale Factor:"), "factor", {0.01, 100, 0.1}, ScaleParams{}.factor);
  end_form();
}

Value FeatureInspectorPanel::gather_body() const {
  Value map = Value::object();
  put(map, "body_name", text_value(text_or(combo_body)), Missing::omit);
  return map;
}

Value FeatureInspectorPanel::gather_edges(const char* size_key, const QPointer<QDoubleSpinBox>& size,
                                          double fallback) const {
  Value map = gather_body();
  put(map, size_key, value_or(size, fallback));
  const QString scope = edge_scope_code_for_text(text_or(combo_edges));
  put(map, "selection_type", text_value(scope));
  put(map, "edge_indices", scope == QLatin1String("selected") ? edge_list_value(selected_edge_indices) : Value());
  return map;
}

Value FeatureInspectorPanel::gather_fillet() const { return gather_edges("radius", spin_radius, FILLET_FORM_RADIUS); }

Value FeatureInspectorPanel::gather_chamfer() const { return gather_edges("length", spin_dist, CHAMFER_FORM_LENGTH); }

Value FeatureInspectorPanel::gather_shell() const {
  const ShellParams defaults;
  Value map = gather_body();
  put(map, "thickness", value_or(spin_thickness, defaults.thickness));
  put(map, "open_face_index", selected_shell_face_index ? Value(*selected_shell_face_index) : Value());
  put(map, "open_face_desc", text_value(selected_shell_face_desc));
  put(map, "open_top", checked_or(chk_open_top, defaults.open_top));
  return map;
}

Value FeatureInspectorPanel::gather_mirror() const {
  Value map = gather_body();
  put(map, "plane", text_value(code_for_text(MIRROR_PLANES, text_or(combo_plane))));
  put(map, "join_with_original", checked_or(chk_join, MirrorParams{}.join_with_original));
  return map;
}

Value FeatureInspectorPanel::gather_move() const {
  const MoveParams defaults;
  Value map = gather_body();
  put(map, "dx", value_or(spin_dx, defaults.dx));
  put(map, "dy", value_or(spin_dy, defaults.dy));
  put(map, "dz", value_or(spin_dz, defaults.dz));
  put(map, "rx", value_or(spin_rx, defaults.rx));
  put(map, "ry", value_or(spin_ry, defaults.ry));
  put(map, "rz", value_or(spin_rz, defaults.rz));
  put(map, "copy", checked_or(chk_copy, defaults.copy));
  return map;
}

Value FeatureInspectorPanel::gather_scale() const {
  Value map = gather_body();
  put(map, "factor", value_or(spin_scale_factor, ScaleParams{}.factor));
  return map;
}

}  // namespace corvalen::ui
