// The hole and thread form: placement on a clicked face or a sketch, hole type sub-panels, the ISO
// metric thread table, and the live map that drives the viewport's hole preview.
#include <type_traits>

#include <QVBoxLayout>

#include "core/features/hole_feature.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

const QString DIRECT_PLACEMENT = QStringLiteral("Direct 3D Surface Placement (No Sketch)");

QStringList thread_size_names() {
  QStringList names;
  for (const ThreadSize& size : ISO_METRIC_THREADS)
    names << QString::fromUtf8(size.name.data(), qsizetype(size.name.size()));
  return names;
}

Value placement_value(const Value& map, const char* key) {
  return map.is_object() ? map.value(key, Value()) : Value();
}

Value triple(const std::array<double, 3>& v) { return Value::array({v[0], v[1], v[2]}); }

}  // namespace

void FeatureInspectorPanel::show_hole(const QStringList& bodies, const Value& params, const QStringList& sketches) {
  begin_form(Tool::hole, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::_gather_hole_params);
  const HoleParams defaults;
  hole_face_index = placement_value(seed_, "face_index");
  hole_face_origin = placement_value(seed_, "face_origin");
  hole_face_normal = placement_value(seed_, "face_normal");
  hole_face_desc = stored_text(seed_, "face_desc").value_or(QString());
  const auto live = [this](auto* widget) {
    using Widget = std::remove_pointer_t<decltype(widget)>;
    const auto emit_change = [this] { emit_hole_change(); };
    if constexpr (std::is_base_of_v<QComboBox, Widget>)
      connect(widget, &QComboBox::currentIndexChanged, this, emit_change);
    else if constexpr (std::is_base_of_v<QDoubleSpinBox, Widget>)
      connect(widget, &QDoubleSpinBox::valueChanged, this, emit_change);
    else
      connect(widget, &QCheckBox::toggled, this, emit_change);
    return widget;
  };
  const QString mm = QStringLiteral(" mm");

  build_body_combo(bodies);
  live(combo_body.data());

  add_caption(QStringLiteral("Placement Surface:"));
  QLabel* label = nullptr;
  hole_surf_card = make_selection_card(label, 4);
  lbl_hole_surface = label;
  refresh_hole_card();
  add_widget(hole_surf_card);

  add_caption(QStringLiteral("Placement Mode / Sketch (Optional):"));
  combo_hole_sketch = make_combo(QStringList{DIRECT_PLACEMENT} + sketches);
  seed_name_combo(combo_hole_sketch, "sketch_name", 0);
  watch(combo_hole_sketch, "sketch_name");
  live(combo_hole_sketch.data());
  add_widget(combo_hole_sketch);

  combo_hole_type = add_choice(QStringLiteral("Hole Type:"), "hole_type",
                               {QStringLiteral("Simple"), QStringLiteral("Counterbore"), QStringLiteral("Countersink")});
  connect(combo_hole_type, &QComboBox::currentIndexChanged, this, [this] {
    sync_hole_panels();
    emit_hole_change();
  });

  // A sub-panel with a caption above two live boxes, one under the other (side by side they do not fit).
  const auto build_pair = [&](QPointer<QWidget>& container, const QString& caption, QDoubleSpinBox* first,
                              QDoubleSpinBox* second) {
    QVBoxLayout* layout = nullptr;
    container = make_sub_panel(6, layout);
    add_caption(caption, layout);
    layout->addWidget(live(first));
    layout->addWidget(live(second));
    add_widget(container);
  };
  spin_cbore_dia = seeded_box("cbore_diameter", {0.5, 500}, 16.0, mm, QStringLiteral("Ø "));
  spin_cbore_depth = seeded_box("cbore_depth", {0.2, 200}, 5.0, mm, QStringLiteral("D: "));
  build_pair(cbore_container, QStringLiteral("Counterbore Diameter & Depth:"), spin_cbore_dia, spin_cbore_depth);
  spin_csink_dia = seeded_box("csink_diameter", {0.5, 500}, HOLE_FORM_CSINK_DIAMETER, mm, QStringLiteral("Ø "));
  spin_csink_angle = seeded_box("csink_angle", {30, 150}, 90.0, QStringLiteral(" °"));
  build_pair(csink_container, QStringLiteral("Countersink Diameter & Angle:"), spin_csink_dia, spin_csink_angle);

  chk_threaded = add_flag(QStringLiteral("Threaded (ISO Metric Tapped Hole)"), "is_threaded", false);
  connect(chk_threaded, &QCheckBox::toggled, this, &FeatureInspectorPanel::on_threaded_toggled);

  QVBoxLayout* thread_layout = nullptr;
  thread_container = make_sub_panel(6, thread_layout);
  add_caption(QStringLiteral("Thread Size & Pitch:"), thread_layout);
  combo_thread_size = make_combo(thread_size_names());
  const QString size = stored_text(seed_, "thread_size").value_or(QStringLiteral("M10x1.5"));
  combo_thread_size->setCurrentIndex(std::max(0, combo_thread_size->findText(size)));
  watch(combo_thread_size, "thread_size");
  connect(combo_thread_size, &QComboBox::currentTextChanged, this, &FeatureInspectorPanel::on_thread_size_changed);
  thread_layout->addWidget(combo_thread_size);
  spin_thread_pitch = seeded_box("thread_pitch", {0.25, 10, 0.25}, 1.5, mm, QStringLiteral("P: "));
  thread_layout->addWidget(live(spin_thread_pitch.data()));
  chk_thread_modeled =
      add_flag(QStringLiteral("Modeled 3D Threads (Cut Helical Grooves)"), "thread_modeled", true, thread_layout);
  live(chk_thread_modeled.data());
  add_widget(thread_container);

  spin_diameter = add_number(QStringLiteral("Hole / Tap Diameter:"), "diameter", {0.2, 500}, defaults.diameter, mm);
  spin_depth = add_number(QStringLiteral("Depth:"), "depth", {0.5, 1000}, defaults.depth, mm);
  chk_through_all = add_flag(QStringLiteral("Through All"), "through_all", defaults.through_all);
  live(spin_diameter.data());
  live(spin_depth.data());
  live(chk_through_all.data());

  add_caption(QStringLiteral("Surface Position (X, Y):"));
  spin_cx = seeded_box("center_x", {-2000, 2000}, 0.0, mm, QStringLiteral("X: "));
  spin_cy = seeded_box("center_y", {-2000, 2000}, 0.0, mm, QStringLiteral("Y: "));
  add_widget(live(spin_cx.data()));
  add_widget(live(spin_cy.data()));

  combo_axis = add_coded_choice(QStringLiteral("Fallback Direction / Axis:"), "axis", HOLE_AXES);
  live(combo_axis.data());

  sync_hole_panels();
  end_form();
  emit_hole_change();
}

void FeatureInspectorPanel::sync_hole_panels() {
  const QString type = text_or(combo_hole_type);
  if (cbore_container) cbore_container->setVisible(type == QLatin1String("Counterbore"));
  if (csink_container) csink_container->setVisible(type == QLatin1String("Countersink"));
  if (thread_container) thread_container->setVisible(checked_or(chk_threaded, false));
}

void FeatureInspectorPanel::on_threaded_toggled(bool on) {
  sync_hole_panels();
  if (on)
    on_thread_size_changed(text_or(combo_thread_size));
  else
    emit_hole_change();
}

void FeatureInspectorPanel::on_thread_size_changed(const QString& name) {
  if (const ThreadSize* size = find_iso_metric_thread(name.toStdString())) {
    is_updating_ui = true;
    if (spin_thread_pitch) spin_thread_pitch->setValue(size->pitch);
    if (spin_diameter) spin_diameter->setValue(size->major_diameter);
    is_updating_ui = false;
  }
  emit_hole_change();
}

void FeatureInspectorPanel::set_hole_surface_placement(const QString& body_name, int face_index,
                                                       const std::array<double, 3>& origin,
                                                       const std::array<double, 3>& normal, double x, double y,
                                                       const QString& desc) {
  is_updating_ui = true;
  if (!body_name.isEmpty() && combo_body && combo_body->findText(body_name) >= 0)
    combo_body->setCurrentIndex(combo_body->findText(body_name));
  hole_face_index = face_index;
  hole_face_origin = triple(origin);
  hole_face_normal = triple(normal);
  hole_face_desc = desc;
  for (const char* key : {"face_index", "face_origin", "face_normal", "face_desc"}) touched_.insert(key);
  if (spin_cx) spin_cx->setValue(round_to_cents(x));
  if (spin_cy) spin_cy->setValue(round_to_cents(y));
  refresh_hole_card();
  is_updating_ui = false;
  emit_hole_change();
}

void FeatureInspectorPanel::refresh_hole_card() {
  if (!lbl_hole_surface) return;
  std::optional<int> index;
  if (hole_face_index.is_number()) index = hole_face_index.get<int>();
  lbl_hole_surface->setText(hole_surface_text(!hole_face_origin.is_null(), index, hole_face_desc));
}

void FeatureInspectorPanel::emit_hole_change() {
  if (is_updating_ui || current_tool != Tool::hole) return;
  Q_EMIT param_changed(tool_id(current_tool), _gather_hole_params());
}

Value FeatureInspectorPanel::_gather_hole_params() const {
  Value map = Value::object();
  const bool open = combo_hole_type != nullptr;
  const auto set = [&](const char* key, Value current, Missing missing = Missing::current) {
    put(map, key, std::move(current), missing, open);
  };
  const HoleParams defaults;
  set("body_name", combo_body ? text_value(combo_body->currentText()) : Value(), Missing::null);
  const QString sketch = text_or(combo_hole_sketch);
  set("sketch_name", sketch.isEmpty() || sketch.startsWith(QLatin1String("Direct 3D")) ? Value() : text_value(sketch),
      Missing::null);
  set("diameter", value_or(spin_diameter, defaults.diameter));
  set("depth", value_or(spin_depth, defaults.depth));
  set("through_all", checked_or(chk_through_all, defaults.through_all));
  set("center_x", value_or(spin_cx, defaults.center_x));
  set("center_y", value_or(spin_cy, defaults.center_y));
  set("axis", combo_axis ? text_value(code_for_text(HOLE_AXES, combo_axis->currentText())) : Value("Z"));
  set("face_index", hole_face_index);
  set("face_origin", hole_face_origin);
  set("face_normal", hole_face_normal);
  set("face_desc", text_value(hole_face_desc));
  set("hole_type", text_value(text_or(combo_hole_type, QStringLiteral("Simple"))));
  set("cbore_diameter", value_or(spin_cbore_dia, defaults.cbore_diameter));
  set("cbore_depth", value_or(spin_cbore_depth, defaults.cbore_depth));
  set("csink_diameter", value_or(spin_csink_dia, HOLE_FORM_CSINK_DIAMETER));
  set("csink_angle", value_or(spin_csink_angle, defaults.csink_angle));
  set("is_threaded", checked_or(chk_threaded, defaults.is_threaded));
  set("thread_size", text_value(text_or(combo_thread_size, QStringLiteral("M10x1.5"))));
  set("thread_pitch", value_or(spin_thread_pitch, defaults.thread_pitch));
  set("thread_modeled", checked_or(chk_thread_modeled, defaults.thread_modeled));
  return map;
}

}  // namespace corvalen::ui
