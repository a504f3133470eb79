// Profile forms: extrude (with its box, slider and arrow kept in step), revolve, sweep, loft, rib,
// emboss, and the routing of a clicked face into their profile combos.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/features/extrude_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

constexpr int EXTRUDE_SLIDER_MIN = -100;
constexpr int EXTRUDE_SLIDER_MAX = 100;
const QStringList THREE_OPERATIONS = {QStringLiteral("New Body"), QStringLiteral("Join"), QStringLiteral("Cut")};

// Appends `name` to `combo` when missing; returns its index.
int ensure_item(QComboBox* combo, const QString& name) {
  if (combo->findText(name) < 0) combo->addItem(name);
  return combo->findText(name);
}

}  // namespace

void FeatureInspectorPanel::build_profile_combo(const QString& caption, const QStringList& profiles,
                                                bool last_by_default) {
  add_caption(caption);
  combo_sketch = make_combo(profiles);
  seed_name_combo(combo_sketch, "sketch_name", last_by_default ? -1 : 0);
  watch(combo_sketch, "sketch_name");
  add_widget(combo_sketch);
}

void FeatureInspectorPanel::show_extrude(const QStringList& profiles, const Value& params) {
  begin_form(Tool::extrude, QStringLiteral("FEATURE"), params,
             &FeatureInspectorPanel::gather_extrude);
  build_profile_combo(QStringLiteral("Profile / Sketch:"), profiles, true);
  connect(combo_sketch, &QComboBox::currentIndexChanged, this, [this] { emit_extrude_change(); });

  const double distance = seeded_number("distance", ExtrudeParams{}.distance);
  add_caption(QStringLiteral("Distance:"));
  QHBoxLayout* row = add_row(8);
  spin_dist = seeded_box("distance", {-1000, 1000}, distance, QStringLiteral(" mm"));
  row->addWidget(spin_dist);
  connect(spin_dist, &QDoubleSpinBox::valueChanged, this, &FeatureInspectorPanel::on_extrude_box_changed);

  slider_dist = new QSlider(Qt::Horizontal);
  slider_dist->setRange(EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX);
  slider_dist->setValue(slider_position(distance, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  add_widget(slider_dist);
  connect(slider_dist, &QSlider::valueChanged, this, &FeatureInspectorPanel::on_extrude_slider_changed);

  chk_symmetric = add_flag(QStringLiteral("Symmetric (Both Sides)"), "symmetric", false);
  connect(chk_symmetric, &QCheckBox::toggled, this, [this] { emit_extrude_change(); });

  add_caption(QStringLiteral("Operation:"));
  combo_op = make_combo({QStringLiteral("Join"), QStringLiteral("Cut"), QStringLiteral("New Body"),
                         QStringLiteral("Intersect")});
  const std::optional<QString> operation = stored_text(seed_, "operation");
  if (operation)
    seed_choice_combo(combo_op, operation);
  else
    combo_op->setCurrentText(distance < 0 ? QStringLiteral("Cut") : QStringLiteral("Join"));
  add_widget(combo_op);
  watch(combo_op, "operation");
  connect(combo_op, &QComboBox::currentIndexChanged, this, [this] { emit_extrude_change(); });
  end_form();
}

void FeatureInspectorPanel::on_extrude_box_changed(double value) {
  if (is_updating_ui) return;
  is_updating_ui = true;
  if (slider_dist) slider_dist->setValue(slider_position(value, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  apply_extrude_sign_rule(value);
  is_updating_ui = false;
  emit_extrude_change();
}

void FeatureInspectorPanel::on_extrude_slider_changed(int value) {
  if (is_updating_ui) return;
  is_updating_ui = true;
  if (spin_dist) spin_dist->setValue(value);
  apply_extrude_sign_rule(value);
  is_updating_ui = false;
  emit_extrude_change();
}

void FeatureInspectorPanel::set_extrude_distance_from_gizmo(double distance) {
  if (current_tool != Tool::extrude) return;
  is_updating_ui = true;
  if (spin_dist) spin_dist->setValue(distance);
  if (slider_dist) slider_dist->setValue(slider_position(distance, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  apply_extrude_sign_rule(distance);
  is_updating_ui = false;
  emit_extrude_change();
}

void FeatureInspectorPanel::apply_extrude_sign_rule(double distance) {
  if (!combo_op) return;
  const QString operation = operation_after_sign(combo_op->currentText(), distance);
  if (operation != combo_op->currentText()) combo_op->setCurrentText(operation);
}

void FeatureInspectorPanel::emit_extrude_change() {
  if (is_updating_ui || current_tool != Tool::extrude) return;
  Q_EMIT param_changed(tool_id(current_tool), gather_extrude());
}

Value FeatureInspectorPanel::gather_extrude() const {
  Value map = Value::object();
  put(map, "sketch_name", text_value(text_or(combo_sketch)));
  put(map, "distance", value_or(spin_dist, ExtrudeParams{}.distance));
  put(map, "symmetric", checked_or(chk_symmetric, false));
  put(map, "operation", text_value(text_or(combo_op, QString::fromLatin1(EXTRUDE_FORM_OPERATION))));
  return map;
}

void FeatureInspectorPanel::show_revolve(const QStringList& profiles, const Value& params) {
  begin_form(Tool::revolve, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_revolve);
  build_profile_combo(QStringLiteral("Profile / Sketch:"), profiles, true);
  combo_axis = add_coded_choice(QStringLiteral("Axis:"), "axis", REVOLVE_AXES);
  spin_angle = add_number(QStringLiteral("Angle:"), "angle", {1, 360}, RevolveParams{}.angle, QStringLiteral(" °"));
  combo_op = add_choice(QStringLiteral("Operation:"), "operation", THREE_OPERATIONS);
  end_form();
}

void FeatureInspectorPanel::show_sweep(const QStringList& profiles, const Value& params) {
  begin_form(Tool::sweep, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_sweep);
  const auto build = [&](const QString& caption, QPointer<QComboBox>& field, const char* key, int fallback) {
    add_caption(caption);
    field = make_combo(profiles);
    seed_name_combo(field, key, fallback);
    watch(field, key);
    add_widget(field);
  };
  build(QStringLiteral("Profile Sketch:"), combo_prof_sketch, "profile_sketch", 0);
  build(QStringLiteral("Path / Trajectory Sketch:"), combo_path_sketch, "path_sketch", profiles.size() >= 2 ? 1 : 0);
  combo_op = add_choice(QStringLiteral("Operation:"), "operation", THREE_OPERATIONS + QStringList{"Intersect"});
  end_form();
}

void FeatureInspectorPanel::show_loft(const QStringList& profiles, const Value& params) {
  begin_form(Tool::loft, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_loft);
  loft_pick_slot = 1;
  const Value names = seed_.value("sketch_names", Value());
  const auto build = [&](const QString& caption, QPointer<QComboBox>& field, std::size_t i) {
    add_caption(caption);
    field = make_combo(profiles);
    if (names.is_array() && names.size() > i && names[i].is_string() && !names[i].empty())
      field->setCurrentIndex(ensure_item(field, to_qstring(names[i])));
    else if (field->count() > 0)
      field->setCurrentIndex(std::min(int(i), field->count() - 1));
    watch(field, "sketch_names");
    add_widget(field);
  };
  build(QStringLiteral("Profile 1 (Start):"), combo_loft_p1, 0);
  build(QStringLiteral("Profile 2 (End):"), combo_loft_p2, 1);
  chk_ruled = add_flag(QStringLiteral("Ruled Surface (Linear transition)"), "ruled", false);
  combo_op = add_choice(QStringLiteral("Operation:"), "operation", THREE_OPERATIONS);
  end_form();
}

void FeatureInspectorPanel::show_rib(const QStringList& profiles, const Value& params) {
  begin_form(Tool::rib, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_rib);
  build_profile_combo(QStringLiteral("Sketch Profile / Curve:"), profiles, false);
  const RibParams defaults;
  spin_thickness =
      add_number(QStringLiteral("Thickness:"), "thickness", {0.2, 200}, defaults.thickness, QStringLiteral(" mm"));
  spin_depth = add_number(QStringLiteral("Depth:"), "depth", {0.5, 500}, defaults.depth, QStringLiteral(" mm"));
  end_form();
}

void FeatureInspectorPanel::show_emboss(const QStringList& profiles, const Value& params) {
  begin_form(Tool::emboss, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_emboss);
  build_profile_combo(QStringLiteral("Sketch Profile / Text / Logo:"), profiles, false);
  combo_emboss_type = add_coded_choice(QStringLiteral("Effect:"), "emboss_type", EMBOSS_EFFECTS);
  spin_depth = add_number(QStringLiteral("Depth / Height:"), "depth", {0.1, 100}, EmbossParams{}.depth,
                          QStringLiteral(" mm"));
  end_form();
}

Value FeatureInspectorPanel::gather_revolve() const {
  Value map = Value::object();
  put(map, "sketch_name", text_value(text_or(combo_sketch)));
  put(map, "axis", text_value(code_for_text(REVOLVE_AXES, text_or(combo_axis))));
  put(map, "angle", value_or(spin_angle, RevolveParams{}.angle));
  put(map, "operation", text_value(text_or(combo_op)));
  return map;
}

Value FeatureInspectorPanel::gather_sweep() const {
  Value map = Value::object();
  put(map, "profile_sketch", text_value(text_or(combo_prof_sketch)));
  put(map, "path_sketch", text_value(text_or(combo_path_sketch)));
  put(map, "operation", text_value(text_or(combo_op)));
  return map;
}

Value FeatureInspectorPanel::gather_loft() const {
  Value map = Value::object();
  put(map, "sketch_names", Value::array({text_value(text_or(combo_loft_p1)), text_value(text_or(combo_loft_p2))}));
  put(map, "ruled", checked_or(chk_ruled, LoftParams{}.ruled));
  put(map, "operation", text_value(text_or(combo_op)));
  return map;
}

Value FeatureInspectorPanel::gather_rib() const {
  const RibParams defaults;
  Value map = Value::object();
  put(map, "sketch_name", text_value(text_or(combo_sketch)));
  put(map, "thickness", value_or(spin_thickness, defaults.thickness));
  put(map, "depth", value_or(spin_depth, defaults.depth));
  return map;
}

Value FeatureInspectorPanel::gather_emboss() const {
  Value map = Value::object();
  put(map, "sketch_name", text_value(text_or(combo_sketch)));
  put(map, "depth", value_or(spin_depth, EmbossParams{}.depth));
  put(map, "emboss_type", text_value(emboss_type_for_text(text_or(combo_emboss_type))));
  return map;
}

void FeatureInspectorPanel::select_profile_or_surface(const QString& profile_name, const QString& body_name) {
  const Tool t = current_tool;
  if (t == Tool::extrude || t == Tool::revolve || t == Tool::rib || t == Tool::emboss) {
    if (combo_sketch) combo_sketch->setCurrentIndex(ensure_item(combo_sketch, profile_name));
  } else if (t == Tool::sweep) {
    if (combo_prof_sketch) combo_prof_sketch->setCurrentIndex(ensure_item(combo_prof_sketch, profile_name));
  } else if (t == Tool::loft) {
    if (!combo_loft_p1 || !combo_loft_p2) return;
    QComboBox* target = loft_pick_slot == 2 ? combo_loft_p2.data() : combo_loft_p1.data();
    loft_pick_slot = loft_pick_slot == 2 ? 1 : 2;
    ensure_item(combo_loft_p1, profile_name);
    ensure_item(combo_loft_p2, profile_name);
    target->setCurrentIndex(target->findText(profile_name));
  } else if (t == Tool::mirror) {
    if (!body_name.isEmpty() && combo_body && combo_body->findText(body_name) >= 0)
      combo_body->setCurrentIndex(combo_body->findText(body_name));
  }
}

}  // namespace corvalen::ui
