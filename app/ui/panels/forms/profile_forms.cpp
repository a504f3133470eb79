// Profile forms: extrude (with its box, slider and arrow kept in step), revolve, sweep, loft, rib,
// emboss, and the routing of a clicked face into their profile combos.
#include <array>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/features/extrude_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sweep_feature.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

// The slider spans -100 to 100 while the distance row is given -1000 to 1000, so the box can hold
// distances the slider cannot show. slider_position turns a box value into a slider position for
// these limits.
constexpr int EXTRUDE_SLIDER_MIN = -100;
constexpr int EXTRUDE_SLIDER_MAX = 100;
const QStringList THREE_OPERATIONS = {QStringLiteral("New Body"), QStringLiteral("Join"), QStringLiteral("Cut")};
const QString PROFILE_CAPTION = QStringLiteral("Profile / Sketch:");
const QString OPERATION_CAPTION = QStringLiteral("Operation:");

// Takes the key from the sketch_name member, so it works only for parameter structs that have one;
// sweep names its two sketches differently and builds its rows by hand. kept_in records which
// panel member receives the widget, so a row carries no state of any one panel.
template <class Params>
FormRow profile_row(const QString& caption, int name_index) {
  return name_row(&Params::sketch_name, caption, name_index).kept_in(&FormFields::combo_sketch);
}

template <class Params>
FormRow operation_row(const QStringList& items) {
  return choice_row(&Params::operation, OPERATION_CAPTION, items).kept_in(&FormFields::combo_op);
}

// The distance box stands in a row of its own, the slider under it.
struct ExtrudeRows {
  using P = ExtrudeParams;
  FormRow profile = profile_row<P>(PROFILE_CAPTION, -1);
  FormRow distance =
      number_row(&P::distance, QStringLiteral("Distance:"), {-1000, 1000}, MM).kept_in(&FormFields::spin_dist);
  FormRow symmetric =
      flag_row(&P::symmetric, QStringLiteral("Symmetric (Both Sides)")).kept_in(&FormFields::chk_symmetric);
  // Join comes first here, unlike in THREE_OPERATIONS, so an operation's position in one list must
  // not be used in the other. The starting choice set on the row is replaced in show_extrude when
  // the map stores no operation.
  FormRow operation = operation_row<P>({QStringLiteral("Join"), QStringLiteral("Cut"), QStringLiteral("New Body"),
                                        QStringLiteral("Intersect")})
                          .starting_at(EXTRUDE_FORM_OPERATION);
};
// Built on the first call and then shared by show_extrude and gather_extrude, so the keys shown
// and the keys gathered cannot drift apart.
const ExtrudeRows& extrude_rows() {
  static const ExtrudeRows rows;
  return rows;
}

const std::vector<FormRow>& revolve_rows() {
  using P = RevolveParams;
  static const std::vector<FormRow> rows = {
      profile_row<P>(PROFILE_CAPTION, -1),
      coded_row(&P::axis, QStringLiteral("Axis:"), REVOLVE_AXES).kept_in(&FormFields::combo_axis),
      number_row(&P::angle, QStringLiteral("Angle:"), {1, 360}, QStringLiteral(" °")).kept_in(&FormFields::spin_angle),
      operation_row<P>(THREE_OPERATIONS),
  };
  return rows;
}

// Intersect is added to a copy, so the shared three-item list stays as it is for the other forms.
const std::vector<FormRow>& sweep_rows() {
  using P = SweepParams;
  static const std::vector<FormRow> rows = {
      name_row(&P::profile_sketch, QStringLiteral("Profile Sketch:"), 0).kept_in(&FormFields::combo_prof_sketch),
      name_row(&P::path_sketch, QStringLiteral("Path / Trajectory Sketch:"), 1).kept_in(&FormFields::combo_path_sketch),
      operation_row<P>(THREE_OPERATIONS + QStringList{QStringLiteral("Intersect")}),
  };
  return rows;
}

// The two section combos are the loft's own; its other rows follow them.
const std::vector<FormRow>& loft_rows() {
  using P = LoftParams;
  static const std::vector<FormRow> rows = {
      flag_row(&P::ruled, QStringLiteral("Ruled Surface (Linear transition)")).kept_in(&FormFields::chk_ruled),
      operation_row<P>(THREE_OPERATIONS),
  };
  return rows;
}

const std::vector<FormRow>& rib_rows() {
  using P = RibParams;
  static const std::vector<FormRow> rows = {
      profile_row<P>(QStringLiteral("Sketch Profile / Curve:"), 0),
      number_row(&P::thickness, QStringLiteral("Thickness:"), {0.2, 200}, MM).kept_in(&FormFields::spin_thickness),
      number_row(&P::depth, QStringLiteral("Depth:"), {0.5, 500}, MM).kept_in(&FormFields::spin_depth),
  };
  return rows;
}

// Shown with the effect above the depth; the map holds the depth first, as the kind's table does.
struct EmbossRows {
  using P = EmbossParams;
  FormRow profile = profile_row<P>(QStringLiteral("Sketch Profile / Text / Logo:"), 0);
  FormRow effect =
      coded_row(&P::emboss_type, QStringLiteral("Effect:"), EMBOSS_EFFECTS).kept_in(&FormFields::combo_emboss_type);
  FormRow depth =
      number_row(&P::depth, QStringLiteral("Depth / Height:"), {0.1, 100}, MM).kept_in(&FormFields::spin_depth);
};
const EmbossRows& emboss_rows() {
  static const EmbossRows rows;
  return rows;
}

}  // namespace

// Lays the rows out by hand instead of using show_fields, because the slider sits between them and
// has no key of its own. Signals are connected after their widget has its starting value, so
// seeding does not look like an edit.
void FeatureInspectorPanel::show_extrude(const QStringList& profiles, const Value& params) {
  begin_form(Tool::extrude, QStringLiteral("FEATURE"), params,
             &FeatureInspectorPanel::gather_extrude);
  const ExtrudeRows& rows = extrude_rows();
  add_field(rows.profile, nullptr, profiles);
  connect(combo_sketch, &QComboBox::currentIndexChanged, this, [this] { emit_extrude_change(); });

  // Read separately from the box because the slider position and the default operation both start
  // from it.
  const double distance = seeded_number(rows.distance.key, rows.distance.number);
  add_caption(rows.distance.caption);
  QHBoxLayout* row = add_row(8);
  // make_field fills spin_dist through the row's kept_in, so the connect below has to follow it.
  row->addWidget(make_field(rows.distance));
  connect(spin_dist, &QDoubleSpinBox::valueChanged, this, &FeatureInspectorPanel::on_extrude_box_changed);

  slider_dist = new QSlider(Qt::Horizontal);
  slider_dist->setRange(EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX);
  // Set before the connect below. Otherwise the starting position could run
  // on_extrude_slider_changed, which writes the slider's whole number into the box, and a stored
  // 12.5 would lose its fraction.
  slider_dist->setValue(slider_position(distance, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  add_widget(slider_dist);
  connect(slider_dist, &QSlider::valueChanged, this, &FeatureInspectorPanel::on_extrude_slider_changed);

  add_field(rows.symmetric);
  connect(chk_symmetric, &QCheckBox::toggled, this, [this] { emit_extrude_change(); });

  // A stored operation wins even if it disagrees with the sign of the distance. When none is
  // stored, a distance of 0 counts as upward and gives Join.
  add_field(rows.operation);
  // A new extrude that goes down cuts; one that goes up joins.
  if (!stored_text(seed_, rows.operation.key))
    combo_op->setCurrentText(distance < 0 ? QStringLiteral("Cut") : QStringLiteral("Join"));
  connect(combo_op, &QComboBox::currentIndexChanged, this, [this] { emit_extrude_change(); });
  end_form();
}

// Mirrors the box into the slider. Moving the slider fires on_extrude_slider_changed, which
// returns at once because the flag is set; without that, typing 12.5 would be overwritten by the
// slider's whole number.
void FeatureInspectorPanel::on_extrude_box_changed(double value) {
  if (is_updating_ui) return;
  is_updating_ui = true;
  if (slider_dist) slider_dist->setValue(slider_position(value, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  apply_extrude_sign_rule(value);
  // Cleared before the emit, since emit_extrude_change sends nothing while it is set. The distance
  // and any change of operation thus go out together in one map.
  is_updating_ui = false;
  emit_extrude_change();
}

// The reverse direction: the whole-number position goes into the box unchanged. After a typed
// distance of 250, moving the slider brings the box back within -100 to 100.
void FeatureInspectorPanel::on_extrude_slider_changed(int value) {
  if (is_updating_ui) return;
  is_updating_ui = true;
  if (spin_dist) spin_dist->setValue(value);
  apply_extrude_sign_rule(value);
  is_updating_ui = false;
  emit_extrude_change();
}

// Sets box and slider itself, because under the flag neither widget's handler passes the value on
// to the other. A drag that reaches the panel while another tool is open is ignored.
void FeatureInspectorPanel::set_extrude_distance_from_gizmo(double distance) {
  if (tool_ != Tool::extrude) return;
  is_updating_ui = true;
  if (spin_dist) spin_dist->setValue(distance);
  if (slider_dist) slider_dist->setValue(slider_position(distance, EXTRUDE_SLIDER_MIN, EXTRUDE_SLIDER_MAX));
  apply_extrude_sign_rule(distance);
  is_updating_ui = false;
  emit_extrude_change();
}

// Callers set is_updating_ui first; otherwise changing the combo would emit once here and the
// caller a second time. The rule works on item texts, so renaming an operation in the extrude row
// means checking operation_after_sign too.
void FeatureInspectorPanel::apply_extrude_sign_rule(double distance) {
  if (!combo_op) return;
  const QString operation = operation_after_sign(combo_op->currentText(), distance);
  if (operation != combo_op->currentText()) combo_op->setCurrentText(operation);
}

void FeatureInspectorPanel::emit_extrude_change() {
  if (is_updating_ui || tool_ != Tool::extrude) return;
  Q_EMIT param_changed(tool_id(tool_), gather_extrude());
}

Value FeatureInspectorPanel::gather_extrude() const {
  const ExtrudeRows& rows = extrude_rows();
  Value map = Value::object();
  put_fields(map, std::array{rows.profile, rows.distance, rows.symmetric, rows.operation});
  return map;
}

// Needs no gather method of its own, unlike extrude, loft and emboss: one row list describes the
// whole form, and show_fields gets it as it stands.
void FeatureInspectorPanel::show_revolve(const QStringList& profiles, const Value& params) {
  show_fields(Tool::revolve, QStringLiteral("CREATE"), revolve_rows(), params, profiles);
}

void FeatureInspectorPanel::show_sweep(const QStringList& profiles, const Value& params) {
  show_fields(Tool::sweep, QStringLiteral("CREATE"), sweep_rows(), params, profiles);
}

// Both section combos are stored as one array under a single key, which a plain row cannot
// describe, so they are built here and only the remaining rows come from loft_rows.
void FeatureInspectorPanel::show_loft(const QStringList& profiles, const Value& params) {
  begin_form(Tool::loft, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_loft);
  // Every newly opened loft form starts again at the first slot, so the first face clicked goes to
  // Profile 1.
  loft_pick_slot = 1;
  const std::string_view key = key_of(&LoftParams::sketch_names);
  const Value names = seed_.value(std::string(key), Value());
  const auto build = [&](const QString& caption, QPointer<QComboBox>& field, std::size_t i) {
    add_caption(caption);
    field = make_combo(profiles);
    // A stored name at position i takes precedence. Otherwise combo i starts on profile i, held to
    // the last item: with a single profile the second combo gets min(1, 0) = 0 and both show the
    // same one, and with no profiles nothing is selected.
    if (names.is_array() && names.size() > i && names[i].is_string() && !names[i].empty())
      field->setCurrentIndex(ensure_item(field, to_qstring(names[i])));
    else if (field->count() > 0)
      field->setCurrentIndex(std::min(int(i), field->count() - 1));
    // Both combos are watched under the same key, since a change in either one changes the same
    // stored array.
    watch(field, key);
    add_widget(field);
  };
  build(QStringLiteral("Profile 1 (Start):"), combo_loft_p1, 0);
  build(QStringLiteral("Profile 2 (End):"), combo_loft_p2, 1);
  add_fields(loft_rows());
  end_form();
}

void FeatureInspectorPanel::show_rib(const QStringList& profiles, const Value& params) {
  show_fields(Tool::rib, QStringLiteral("CREATE"), rib_rows(), params, profiles);
}

void FeatureInspectorPanel::show_emboss(const QStringList& profiles, const Value& params) {
  begin_form(Tool::emboss, QStringLiteral("CREATE"), params,
             &FeatureInspectorPanel::gather_emboss);
  const EmbossRows& rows = emboss_rows();
  add_fields(std::array{rows.profile, rows.effect, rows.depth}, profiles);
  end_form();
}

// Writes both sections each time, start before end; the positions must match the indices show_loft
// reads them back with.
Value FeatureInspectorPanel::gather_loft() const {
  Value map = Value::object();
  put(map, key_of(&LoftParams::sketch_names),
      Value::array({text_value(text_or(combo_loft_p1)), text_value(text_or(combo_loft_p2))}));
  put_fields(map, loft_rows());
  return map;
}

Value FeatureInspectorPanel::gather_emboss() const {
  const EmbossRows& rows = emboss_rows();
  Value map = Value::object();
  put_fields(map, std::array{rows.profile, rows.depth, rows.effect});
  return map;
}

// Sends a clicked face to the combo of the open form. The index changes are not guarded, so in the
// extrude form a click emits just like a choice made in the combo. Sweep takes clicks for its
// profile only; the path has to be chosen in its own combo.
void FeatureInspectorPanel::select_profile_or_surface(const QString& profile_name, const QString& body_name) {
  const Tool t = tool_;
  if (t == Tool::extrude || t == Tool::revolve || t == Tool::rib || t == Tool::emboss) {
    if (combo_sketch) combo_sketch->setCurrentIndex(ensure_item(combo_sketch, profile_name));
  } else if (t == Tool::sweep) {
    if (combo_prof_sketch) combo_prof_sketch->setCurrentIndex(ensure_item(combo_prof_sketch, profile_name));
  } else if (t == Tool::loft) {
    if (!combo_loft_p1 || !combo_loft_p2) return;
    // The target is taken before the slot flips, so clicks alternate: after opening, clicks on A,
    // B and C give Profile 1 = A, Profile 2 = B, then Profile 1 = C.
    QComboBox* target = loft_pick_slot == 2 ? combo_loft_p2.data() : combo_loft_p1.data();
    loft_pick_slot = loft_pick_slot == 2 ? 1 : 2;
    // The name goes into both lists so that either combo can offer it later, and the target's
    // index is looked up only after that.
    ensure_item(combo_loft_p1, profile_name);
    ensure_item(combo_loft_p2, profile_name);
    target->setCurrentIndex(target->findText(profile_name));
  } else if (t == Tool::mirror) {
    // Mirror uses the body and not the profile, and a body missing from the combo is ignored
    // rather than added.
    if (!body_name.isEmpty() && combo_body && combo_body->findText(body_name) >= 0)
      combo_body->setCurrentIndex(combo_body->findText(body_name));
  }
}

}  // namespace corvalen::ui
