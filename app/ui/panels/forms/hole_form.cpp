// The hole and thread form: placement on a clicked face or a sketch, hole type sub-panels, the ISO
// metric thread table, and the live map that drives the viewport's hole preview.
#include <initializer_list>

#include <QVBoxLayout>

#include "core/features/hole_feature.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// Must keep starting with "Direct 3D": _gather_hole_params recognises this item by that prefix and
// stores null instead of a sketch name.
const QString DIRECT_PLACEMENT = QStringLiteral("Direct 3D Surface Placement (No Sketch)");

// The items are the table's own names, so on_thread_size_changed can look the chosen text up
// again.
QStringList thread_size_names() {
  QStringList names;
  for (const ThreadSize& size : ISO_METRIC_THREADS)
    names << qt_text(size.name);
  return names;
}

// A map that is not an object, or that lacks the key, gives null, which the form treats as no face
// picked.
Value placement_value(const Value& map, std::string_view key) {
  return map.is_object() ? map.value(std::string(key), Value()) : Value();
}

Value triple(const std::array<double, 3>& v) { return Value::array({v[0], v[1], v[2]}); }

// The rows in the order the hole's map holds them; the placement pick and the thread table are the form's own.
struct HoleRows {
  using P = HoleParams;
  // These two must stay above the rows: members are initialized in declaration order, and the rows
  // below copy them.
  const QString mm = QStringLiteral(" mm");
  const QString diameter_prefix = QStringLiteral("Ø ");
  // If the stored map lacks a body and the combo is untouched, null is sent rather than the body
  // the combo happens to show.
  FormRow body = name_row(&P::body_name, QStringLiteral("Target Body:"))
                     .when_missing(Missing::null)
                     .kept_in(&FormFields::combo_body);
  FormRow sketch = name_row(&P::sketch_name, QStringLiteral("Placement Mode / Sketch (Optional):"))
                       .kept_in(&FormFields::combo_hole_sketch);
  FormRow diameter = number_row(&P::diameter, QStringLiteral("Hole / Tap Diameter:"), {0.2, 500}, mm)
                         .kept_in(&FormFields::spin_diameter);
  FormRow depth = number_row(&P::depth, QStringLiteral("Depth:"), {0.5, 1000}, mm).kept_in(&FormFields::spin_depth);
  FormRow through_all = flag_row(&P::through_all, QStringLiteral("Through All")).kept_in(&FormFields::chk_through_all);
  FormRow center_x =
      number_row(&P::center_x, {}, {-2000, 2000}, mm).with_prefix(QStringLiteral("X: ")).kept_in(&FormFields::spin_cx);
  FormRow center_y =
      number_row(&P::center_y, {}, {-2000, 2000}, mm).with_prefix(QStringLiteral("Y: ")).kept_in(&FormFields::spin_cy);
  FormRow axis =
      coded_row(&P::axis, QStringLiteral("Fallback Direction / Axis:"), HOLE_AXES).kept_in(&FormFields::combo_axis);
  FormRow hole_type =
      choice_row(&P::hole_type, QStringLiteral("Hole Type:"),
                 {QStringLiteral("Simple"), QStringLiteral("Counterbore"), QStringLiteral("Countersink")})
          .kept_in(&FormFields::combo_hole_type);
  FormRow cbore_diameter = number_row(&P::cbore_diameter, {}, {0.5, 500}, mm)
                               .with_prefix(diameter_prefix)
                               .kept_in(&FormFields::spin_cbore_dia);
  FormRow cbore_depth = number_row(&P::cbore_depth, {}, {0.2, 200}, mm)
                            .with_prefix(QStringLiteral("D: "))
                            .kept_in(&FormFields::spin_cbore_depth);
  // number_row first takes the core's default and starting_at then replaces it, so a new form
  // opens at 18 mm, not 16.
  FormRow csink_diameter = number_row(&P::csink_diameter, {}, {0.5, 500}, mm)
                               .with_prefix(diameter_prefix)
                               .starting_at(HOLE_FORM_CSINK_DIAMETER)
                               .kept_in(&FormFields::spin_csink_dia);
  FormRow csink_angle =
      number_row(&P::csink_angle, {}, {30, 150}, QStringLiteral(" °")).kept_in(&FormFields::spin_csink_angle);
  FormRow is_threaded =
      flag_row(&P::is_threaded, QStringLiteral("Threaded (ISO Metric Tapped Hole)")).kept_in(&FormFields::chk_threaded);
  FormRow thread_size = choice_row(&P::thread_size, {}, thread_size_names()).kept_in(&FormFields::combo_thread_size);
  // The third number is the step: the arrows move the pitch by 0.25 mm, while rows that give two
  // numbers step by 1.
  FormRow thread_pitch = number_row(&P::thread_pitch, {}, {0.25, 10, 0.25}, mm)
                             .with_prefix(QStringLiteral("P: "))
                             .kept_in(&FormFields::spin_thread_pitch);
  FormRow thread_modeled = flag_row(&P::thread_modeled, QStringLiteral("Modeled 3D Threads (Cut Helical Grooves)"))
                               .kept_in(&FormFields::chk_thread_modeled);
};
// Built once, on the first call, and shared by show_hole and _gather_hole_params, so the widgets
// and the map they are read into use the same keys and starting values.
const HoleRows& hole_rows() {
  static const HoleRows rows;
  return rows;
}

}  // namespace

// Builds the form from top to bottom, then sets which sub-panels show, and emits last, so that
// listeners get the complete starting map. Each field is added before it is connected, because the
// connections use the widget that add_field returns or stores in its FormFields member.
void FeatureInspectorPanel::show_hole(const QStringList& bodies, const Value& params, const QStringList& sketches) {
  begin_form(Tool::hole, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::_gather_hole_params);
  const HoleRows& rows = hole_rows();
  // The picked face has no input widget, so its four values live in members. They are read before
  // the card is built because refresh_hole_card shows them.
  hole_face_index = placement_value(seed_, key_of(&HoleParams::face_index));
  hole_face_origin = placement_value(seed_, key_of(&HoleParams::face_origin));
  hole_face_normal = placement_value(seed_, key_of(&HoleParams::face_normal));
  hole_face_desc = stored_text(seed_, HOLE_FACE_DESC_KEY).value_or(QString());
  // Connects a widget's change signal to emit_hole_change and returns the same widget, so it can
  // wrap add_field. A widget of another type is returned unconnected.
  const auto live = [this](QWidget* widget) {
    const auto emit_change = [this] { emit_hole_change(); };
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      connect(combo, &QComboBox::currentIndexChanged, this, emit_change);
    else if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
      connect(box, &QDoubleSpinBox::valueChanged, this, emit_change);
    else if (auto* check = qobject_cast<QCheckBox*>(widget))
      connect(check, &QCheckBox::toggled, this, emit_change);
    return widget;
  };

  live(add_field(rows.body, nullptr, bodies));

  add_caption(QStringLiteral("Placement Surface:"));
  // The factory needs a reference to a plain pointer, which the QPointer member cannot supply,
  // hence the local.
  QLabel* label = nullptr;
  hole_surf_card = make_selection_card(label, 4);
  lbl_hole_surface = label;
  refresh_hole_card();
  add_widget(hole_surf_card);

  // The direct item goes first because the row's name_index is 0, making it the choice when the
  // stored map names no sketch.
  live(add_field(rows.sketch, nullptr, QStringList{DIRECT_PLACEMENT} + sketches));

  // Not wrapped in live: the sub-panels have to follow the new type before the change is sent.
  add_field(rows.hole_type);
  connect(combo_hole_type, &QComboBox::currentIndexChanged, this, [this] {
    sync_hole_panels();
    emit_hole_change();
  });

  // A sub-panel with a caption above two live boxes, one under the other (side by side they do not fit).
  const auto build_pair = [&](QPointer<QWidget>& container, const QString& caption, const FormRow& first,
                              const FormRow& second) {
    QWidget* first_box = make_field(first);
    QWidget* second_box = make_field(second);
    QVBoxLayout* layout = nullptr;
    container = make_sub_panel(6, layout);
    // One caption serves both boxes, whose rows have no caption of their own; their prefixes or
    // suffixes tell them apart.
    add_caption(caption, layout);
    layout->addWidget(live(first_box));
    layout->addWidget(live(second_box));
    add_widget(container);
  };
  build_pair(cbore_container, QStringLiteral("Counterbore Diameter & Depth:"), rows.cbore_diameter, rows.cbore_depth);
  build_pair(csink_container, QStringLiteral("Countersink Diameter & Angle:"), rows.csink_diameter, rows.csink_angle);

  add_field(rows.is_threaded);
  // Goes to its own handler, since switching threads on also shows the panel and loads the size's
  // pitch and diameter.
  connect(chk_threaded, &QCheckBox::toggled, this, &FeatureInspectorPanel::on_threaded_toggled);

  QVBoxLayout* thread_layout = nullptr;
  thread_container = make_sub_panel(6, thread_layout);
  add_caption(QStringLiteral("Thread Size & Pitch:"), thread_layout);
  add_field(rows.thread_size, thread_layout);
  // Connected after add_field, so a size chosen while the combo is being built does not overwrite
  // a stored pitch or diameter with the table's.
  connect(combo_thread_size, &QComboBox::currentTextChanged, this, &FeatureInspectorPanel::on_thread_size_changed);
  live(add_field(rows.thread_pitch, thread_layout));
  live(add_field(rows.thread_modeled, thread_layout));
  add_widget(thread_container);

  for (const FormRow* row : {&rows.diameter, &rows.depth, &rows.through_all}) add_field(*row);
  live(spin_diameter.data());
  live(spin_depth.data());
  live(chk_through_all.data());

  add_caption(QStringLiteral("Surface Position (X, Y):"));
  live(add_field(rows.center_x));
  live(add_field(rows.center_y));

  live(add_field(rows.axis));

  sync_hole_panels();
  end_form();
  emit_hole_change();
}

// Threading is independent of the hole type, so a threaded counterbore shows two sub-panels.
// Hiding a panel leaves its values alone, and they are still sent. A missing combo reads as an
// empty type, which hides both type panels.
void FeatureInspectorPanel::sync_hole_panels() {
  const QString type = text_or(combo_hole_type);
  if (cbore_container) cbore_container->setVisible(type == QLatin1String("Counterbore"));
  if (csink_container) csink_container->setVisible(type == QLatin1String("Countersink"));
  if (thread_container) thread_container->setVisible(checked_or(chk_threaded, false));
}

// Switching on replaces the pitch and diameter with those of the chosen size; switching off keeps
// the numbers. Either branch emits, since on_thread_size_changed does so itself.
void FeatureInspectorPanel::on_threaded_toggled(bool on) {
  sync_hole_panels();
  if (on)
    on_thread_size_changed(text_or(combo_thread_size));
  else
    emit_hole_change();
}

void FeatureInspectorPanel::on_thread_size_changed(const QString& name) {
  if (const ThreadSize* size = find_iso_metric_thread(name.toStdString())) {
    // Mutes the two boxes while they are set. Otherwise a change of both would emit three times,
    // the first with the new pitch beside the old diameter.
    is_updating_ui = true;
    if (spin_thread_pitch) spin_thread_pitch->setValue(size->pitch);
    if (spin_diameter) spin_diameter->setValue(size->major_diameter);
    is_updating_ui = false;
  }
  // Sent even when the name is not in the table, as the chosen text itself has changed.
  emit_hole_change();
}

// Takes over a face picked in the viewport: body, face data, card and position change together
// while signals are muted, then a single map goes out.
void FeatureInspectorPanel::set_hole_surface_placement(const QString& body_name, int face_index,
                                                       const std::array<double, 3>& origin,
                                                       const std::array<double, 3>& normal, double x, double y,
                                                       const QString& desc) {
  is_updating_ui = true;
  select_body(body_name);
  hole_face_index = face_index;
  hole_face_origin = triple(origin);
  hole_face_normal = triple(normal);
  hole_face_desc = desc;
  // With no widget to record the edit, the pick's keys are marked as touched by hand.
  for (std::string_view key : {key_of(&HoleParams::face_index), key_of(&HoleParams::face_origin),
                               key_of(&HoleParams::face_normal), HOLE_FACE_DESC_KEY})
    touched_.insert(std::string(key));
  // The boxes get two decimals, so 12.3456 becomes 12.35, and they clamp to their range of -2000
  // to 2000. The origin stored above keeps its full precision.
  if (spin_cx) spin_cx->setValue(round_to_cents(x));
  if (spin_cy) spin_cy->setValue(round_to_cents(y));
  refresh_hole_card();
  // Must be cleared before the emit below, which returns at once while the flag is set.
  is_updating_ui = false;
  emit_hole_change();
}

// nullopt means no face is picked; a picked face without a description gives an empty string
// instead.
std::optional<QString> FeatureInspectorPanel::hole_placement() const {
  if (hole_face_index.is_null()) return std::nullopt;
  return hole_face_desc;
}

// The label is null until the hole form is built and after its body is cleared. An index that is
// not a number is left out, and the card then falls back to the description or a general name.
void FeatureInspectorPanel::refresh_hole_card() {
  if (!lbl_hole_surface) return;
  std::optional<int> index;
  if (hole_face_index.is_number()) index = hole_face_index.get<int>();
  lbl_hole_surface->setText(hole_surface_text(!hole_face_origin.is_null(), index, hole_face_desc));
}

// Sends the whole map each time, not just the changed key. It stays silent while code is setting
// widgets and when another tool's form is open.
void FeatureInspectorPanel::emit_hole_change() {
  if (is_updating_ui || tool_ != Tool::hole) return;
  Q_EMIT param_changed(tool_id(tool_), _gather_hole_params());
}

// Adds the keys in the order the hole's map holds them, so a new key belongs at its place in this
// sequence.
Value FeatureInspectorPanel::_gather_hole_params() const {
  const HoleRows& rows = hole_rows();
  Value map = Value::object();
  // The type combo stands for the whole form; a field such as combo_body would not do, because
  // other forms fill it too.
  const bool open = combo_hole_type != nullptr;
  const auto set = [&](std::string_view key, Value current, Missing missing = Missing::current) {
    put(map, key, std::move(current), missing, open);
  };
  const auto set_rows = [&](std::initializer_list<const FormRow*> list) {
    for (const FormRow* row : list) put_field(map, *row, open);
  };
  set_rows({&rows.body});
  // The sketch is not read through put_field like the other rows, because the direct placement
  // text must not be stored as a sketch name: it and an empty combo become null.
  const QString sketch = text_or(combo_hole_sketch);
  set(rows.sketch.key, sketch.isEmpty() || sketch.startsWith(QLatin1String("Direct 3D")) ? Value() : text_value(sketch),
      Missing::null);
  set_rows({&rows.diameter, &rows.depth, &rows.through_all, &rows.center_x, &rows.center_y, &rows.axis});
  set(key_of(&HoleParams::face_index), hole_face_index);
  set(key_of(&HoleParams::face_origin), hole_face_origin);
  set(key_of(&HoleParams::face_normal), hole_face_normal);
  set(HOLE_FACE_DESC_KEY, text_value(hole_face_desc));
  // Values of hidden sub-panels are included, so a simple hole still carries its counterbore and
  // thread numbers.
  set_rows({&rows.hole_type, &rows.cbore_diameter, &rows.cbore_depth, &rows.csink_diameter, &rows.csink_angle,
            &rows.is_threaded, &rows.thread_size, &rows.thread_pitch, &rows.thread_modeled});
  return map;
}

}  // namespace corvalen::ui
