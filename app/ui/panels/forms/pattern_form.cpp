// The sketch pattern form: grid, circular and linear variants in one form, the selection card, and
// the live map that drives the sketch canvas preview.
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"
#include "ui/pattern_kinds.h"

namespace corvalen::ui {
namespace {

using P = PatternValues;

constexpr const char* COUNT_BOX_QSS =
    "QSpinBox { background-color: #1a1b1e; color: #00e0ff; border: 1px solid #3e4149; border-radius: 4px; "
    "padding: 4px 8px; font-size: 10pt; font-weight: bold; }";
constexpr const char* SELECT_ALL_STYLE =
    "background-color: #1d3549; color: #00e5ff; border: 1px solid #007acc; border-radius: 3px; padding: 4px 8px; "
    "font-size: 8.5pt; font-weight: bold;";
// Written with full QPushButton selectors because the :checked rule gives the button a second look
// while it is down; a bare declaration list like the other two button styles here has no place for
// a state rule.
constexpr const char* PICK_CENTER_QSS =
    "QPushButton { background-color: #262932; color: #e2e8f0; border: 1px solid #444a58; border-radius: 4px; "
    "padding: 5px 8px; font-size: 8.5pt; font-weight: bold; }"
    " QPushButton:checked { background-color: #7c4d00; color: #ffd43b; border: 1px solid #fcc419; }";
constexpr const char* ORIGIN_BUTTON_STYLE =
    "background-color: #2c2e35; color: #bbbbbb; border: 1px solid #3e414c; border-radius: 4px; padding: 5px 8px; "
    "font-size: 8.5pt;";

}  // namespace

// Builds the widgets of all three variants in one go, seeds them, and lets sync_pattern_panels
// show the ones that fit tool_. Because nothing is rebuilt when the user changes the kind, values
// typed for one variant survive a switch to another and back.
void FeatureInspectorPanel::show_sketch_pattern(const QString& pattern_type, const Value& params, int selected_count,
                                                int total_count) {
  // A type string that names no pattern kind opens as a grid, so the rest of the form can rely on
  // having a kind.
  const PatternKind opened = pattern_kind_of(pattern_type).value_or(PatternKind::grid);
  begin_form(pattern_form_tool(opened), QStringLiteral("SKETCH"), params,
             &FeatureInspectorPanel::_gather_sketch_pattern_params);
  title_label->setText(pattern_title(pattern_type));
  const PatternValues& d = PATTERN_DEFAULTS;
  // Set directly, because update_pattern_selection_count ignores a total of 0; without this line a
  // form opened with no entities would show the total left from an earlier one.
  pattern_total_count = total_count;
  const bool linear = opened == PatternKind::linear;
  // Drops the signal's own argument: whatever changed, the whole map is gathered again from the
  // widgets. The helpers below connect through it only after the box or flag has been created with
  // its starting value.
  const auto live = [this](auto* widget, auto signal) {
    connect(widget, signal, this, [this] { emit_pattern_change(); });
  };

  add_caption(QStringLiteral("Pattern Type:"));
  combo_pattern_type = make_combo({QStringLiteral("Rectangular / Grid Pattern"), QStringLiteral("Circular / Revolve Pattern"),
                                   QStringLiteral("Linear / Angled Pattern")});
  combo_pattern_type->setCurrentIndex(pattern_index_for_tool(pattern_type));
  connect(combo_pattern_type, &QComboBox::currentIndexChanged, this, &FeatureInspectorPanel::on_pattern_type_changed);
  add_widget(combo_pattern_type);

  add_caption(QStringLiteral("Entities to Pattern:"));
  QLabel* label = nullptr;
  pattern_sel_card = make_selection_card(label, 6);
  // Stored before the call below, which writes its text through this member and does nothing while
  // the member is null.
  lbl_pattern_selection = label;
  update_pattern_selection_count(selected_count, total_count);
  QHBoxLayout* card_row = add_row(6, pattern_sel_card->layout());
  auto* select_all = new QPushButton(QStringLiteral("Select All Shapes"));
  select_all->setStyleSheet(QString::fromUtf8(SELECT_ALL_STYLE));
  connect(select_all, &QPushButton::clicked, this, &FeatureInspectorPanel::pattern_select_all_requested);
  auto* clear = make_small_card_button(QStringLiteral("Clear"));
  connect(clear, &QPushButton::clicked, this, &FeatureInspectorPanel::pattern_clear_selection_requested);
  card_row->addWidget(select_all);
  card_row->addWidget(clear);
  add_widget(pattern_sel_card);

  // The helpers fill the member passed by reference and hand back the raw pointer for the layout.
  // They hold live by reference, which is fine only because they run inside this function; the
  // connections live makes capture just the panel.
  const auto count_box = [this, &live](QPointer<QSpinBox>& field, int lo, int hi, int value, std::string_view key) {
    field = make_int_box(lo, hi, value);
    field->setStyleSheet(QString::fromUtf8(COUNT_BOX_QSS));
    watch(field, key);
    live(field.data(), &QSpinBox::valueChanged);
    return field.data();
  };
  const auto fraction_box = [this, &live](QPointer<QDoubleSpinBox>& field, std::string_view key, BoxRange range,
                                          double fallback, const QString& suffix, const QString& prefix) {
    field = seeded_box(key, range, fallback, suffix, prefix);
    live(field.data(), &QDoubleSpinBox::valueChanged);
    return field.data();
  };
  const auto check = [this, &live](QPointer<QCheckBox>& field, const QString& text, std::string_view key, bool fallback,
                                   QLayout* layout) {
    field = add_flag(text, key, fallback, layout);
    live(field.data(), &QCheckBox::toggled);
  };

  QVBoxLayout* grid = nullptr;
  grid_pattern_container = make_sub_panel(8, grid);
  // Created without text, like the spacing caption and the prefixes of the two count boxes and the
  // first spacing box: their wording depends on the kind and is set in sync_pattern_panels.
  lbl_pat_count_caption = make_caption(QString());
  grid->addWidget(lbl_pat_count_caption);
  QHBoxLayout* counts = add_row(6, grid);
  counts->addWidget(
      count_box(spin_pat_count_x, 1, 100, seeded_int(key_of(&P::count_x), d.count_x), key_of(&P::count_x)));
  // A linear form starts with 1 row whatever the map holds, matching the constant that gathering
  // writes for it. Switching such a form to grid therefore shows a single row until the user
  // raises it.
  counts->addWidget(count_box(spin_pat_count_y, 1, 100, linear ? 1 : seeded_int(key_of(&P::count_y), d.count_y),
                              key_of(&P::count_y)));
  lbl_pat_spacing_caption = make_caption(QString());
  grid->addWidget(lbl_pat_spacing_caption);
  // Pairs of fractional boxes stand one under the other: side by side they do not fit the panel.
  const QString mm = QStringLiteral(" mm");
  grid->addWidget(
      fraction_box(spin_pat_spacing_x, key_of(&P::spacing_x), {-2000, 2000, 5.0}, d.spacing_x, mm, QString()));
  grid->addWidget(fraction_box(spin_pat_spacing_y, key_of(&P::spacing_y), {-2000, 2000, 5.0}, d.spacing_y, mm,
                               QStringLiteral("dY: ")));
  add_caption(QStringLiteral("Direction / Grid Angle:"), grid);
  grid->addWidget(fraction_box(spin_pat_grid_angle, key_of(&P::angle_deg), {-360, 360, 15.0}, d.angle_deg,
                               QStringLiteral(" °"), QString()));
  check(chk_pat_symmetric, QStringLiteral("Symmetric (Both Directions)"), key_of(&P::symmetric), d.symmetric, grid);
  add_widget(grid_pattern_container);

  QVBoxLayout* circular = nullptr;
  circular_pattern_container = make_sub_panel(8, circular);
  add_caption(QStringLiteral("Total Instances & Span Angle:"), circular);
  QHBoxLayout* span = add_row(6, circular);
  span->addWidget(count_box(spin_pat_circ_count, 2, 120, seeded_int(key_of(&P::count), d.count), key_of(&P::count)));
  spin_pat_circ_count->setPrefix(QStringLiteral("Qty: "));
  span->addWidget(fraction_box(spin_pat_total_angle, key_of(&P::total_angle), {-360, 360, 30.0}, d.total_angle,
                               QStringLiteral(" °"), QString()));
  add_caption(QStringLiteral("Center of Revolution (X, Y):"), circular);
  circular->addWidget(
      fraction_box(spin_pat_center_x, key_of(&P::center_x), {-2000, 2000, 5.0}, d.center_x, mm, QStringLiteral("X: ")));
  circular->addWidget(
      fraction_box(spin_pat_center_y, key_of(&P::center_y), {-2000, 2000, 5.0}, d.center_y, mm, QStringLiteral("Y: ")));
  btn_pick_pat_center = new QPushButton(QStringLiteral("🎯 Click in Canvas to Pick Center"));
  btn_pick_pat_center->setCheckable(true);
  btn_pick_pat_center->setStyleSheet(QString::fromUtf8(PICK_CENTER_QSS));
  // The button only reports its state. set_pattern_center releases it again, and this connection
  // then reports the end of picking as well.
  connect(btn_pick_pat_center, &QPushButton::toggled, this, &FeatureInspectorPanel::pattern_pick_center_toggled);
  auto* origin = new QPushButton(QStringLiteral("Origin (0,0)"));
  origin->setStyleSheet(QString::fromUtf8(ORIGIN_BUTTON_STYLE));
  // Goes through set_pattern_center rather than setting the boxes here, so both coordinates change
  // with one emission and a pick in progress is ended.
  connect(origin, &QPushButton::clicked, this, [this] { set_pattern_center(0, 0); });
  circular->addWidget(btn_pick_pat_center);
  circular->addWidget(origin);
  check(chk_pat_rotate_entities, QStringLiteral("Rotate Entities Around Center"), key_of(&P::rotate_entities),
        d.rotate_entities, circular);
  add_widget(circular_pattern_container);

  // Must run once all the widgets exist: it skips null members silently, so a box created after
  // this call would keep its empty prefix and default visibility.
  sync_pattern_panels();
  end_form();
  // Sends the starting values, so the preview has a map to draw before the user edits anything.
  emit_pattern_change();
}

// Fits captions, prefixes and visibility to tool_, not to the combo, so a caller changing the kind
// has to set tool_ first. It hides widgets without touching their values, which is why gathering
// must not trust a hidden box.
void FeatureInspectorPanel::sync_pattern_panels() {
  const std::optional<PatternKind> kind = pattern_kind_of(tool_);
  const bool circular = kind == PatternKind::circular;
  const bool linear = kind == PatternKind::linear;
  // Grid and linear share this container: linear uses the column box as its instance count and the
  // X spacing as its step, and hides the row and Y boxes.
  if (grid_pattern_container) grid_pattern_container->setVisible(!circular);
  if (circular_pattern_container) circular_pattern_container->setVisible(circular);
  if (lbl_pat_count_caption)
    lbl_pat_count_caption->setText(linear ? QStringLiteral("Instances (Count):") : QStringLiteral("Columns (X) & Rows (Y):"));
  if (lbl_pat_spacing_caption)
    lbl_pat_spacing_caption->setText(linear ? QStringLiteral("Spacing Distance:") : QStringLiteral("Spacing (X & Y):"));
  if (spin_pat_count_x) spin_pat_count_x->setPrefix(linear ? QStringLiteral("Count: ") : QStringLiteral("Cols: "));
  if (spin_pat_count_y) {
    spin_pat_count_y->setPrefix(QStringLiteral("Rows: "));
    spin_pat_count_y->setVisible(!linear);
  }
  if (spin_pat_spacing_x) spin_pat_spacing_x->setPrefix(linear ? QStringLiteral("Step: ") : QStringLiteral("dX: "));
  if (spin_pat_spacing_y) spin_pat_spacing_y->setVisible(!linear);
}

// Moves the open form to another kind. tool_ is changed before anything else reads it, since the
// panels, the gathered map and the emitted tool id all follow from it.
void FeatureInspectorPanel::on_pattern_type_changed(int index) {
  if (is_updating_ui) return;
  const QString tool = pattern_tool_for_index(index);
  tool_ = pattern_form_tool(pattern_kind_of(tool).value_or(PatternKind::grid));
  title_label->setText(pattern_title(tool));
  sync_pattern_panels();
  // A single instance would repeat nothing, so a count below 2 becomes 3: a grid of 1 column and 4
  // rows turns into a linear pattern of 3. The setValue call also emits through the box's own
  // connection, which is correct by then because tool_ is already linear.
  if (pattern_kind_of(tool_) == PatternKind::linear && spin_pat_count_x && spin_pat_count_x->value() < 2)
    spin_pat_count_x->setValue(3);
  emit_pattern_change();
}

// A total of 0 or less means "unchanged", so callers that know only the selection may pass 0.
// After a total of 12, a call with (3, 0) still words the label from 3 and 12.
void FeatureInspectorPanel::update_pattern_selection_count(int selected_count, int total_count) {
  if (total_count > 0) pattern_total_count = total_count;
  if (lbl_pattern_selection)
    lbl_pattern_selection->setText(pattern_selection_text(selected_count, pattern_total_count));
}

// Sets both coordinates as one change. Without the flag each setValue would emit by itself, and
// the first map would pair the new X with the old Y. The flag is cleared at the end rather than
// restored, so this must not be called from inside another guarded update.
void FeatureInspectorPanel::set_pattern_center(double x, double y) {
  if (!spin_pat_center_x || !spin_pat_center_y) return;
  is_updating_ui = true;
  spin_pat_center_x->setValue(x);
  spin_pat_center_y->setValue(y);
  // The flag does not silence this: unchecking a pressed button still sends
  // pattern_pick_center_toggled(false), which tells the listener that picking is over.
  if (btn_pick_pat_center) btn_pick_pat_center->setChecked(false);
  is_updating_ui = false;
  emit_pattern_change();
}

// The single way out for pattern edits. It stays silent during guarded updates and when tool_ is
// no pattern kind, and sends the id of the current kind, so the id changes along with the combo.
void FeatureInspectorPanel::emit_pattern_change() {
  if (is_updating_ui || !pattern_kind_of(tool_)) return;
  Q_EMIT param_changed(tool_id(tool_), _gather_sketch_pattern_params());
}

// Builds the map for the current kind only: circular keys and grid keys never appear together. A
// widget that does not exist is replaced by its entry in PATTERN_DEFAULTS.
Value FeatureInspectorPanel::_gather_sketch_pattern_params() const {
  const PatternValues& d = PATTERN_DEFAULTS;
  Value map = Value::object();
  // The kind combo stands for the form as a whole; null means no pattern form is built, and put is
  // told so for the keys that go through set.
  const bool open = combo_pattern_type != nullptr;
  const auto set = [&](std::string_view key, Value current) {
    put(map, key, std::move(current), Missing::current, open);
  };
  const PatternKind kind = pattern_kind_of(tool_).value_or(PatternKind::grid);
  if (kind == PatternKind::circular) {
    // Written straight into the map because it follows from tool_ and not from a widget.
    map[std::string(key_of(&P::pattern_type))] = pattern_tool_name(kind);
    set(key_of(&P::count), value_or(spin_pat_circ_count, d.count));
    set(key_of(&P::total_angle), value_or(spin_pat_total_angle, d.total_angle));
    set(key_of(&P::center_x), value_or(spin_pat_center_x, d.center_x));
    set(key_of(&P::center_y), value_or(spin_pat_center_y, d.center_y));
    set(key_of(&P::rotate_entities), checked_or(chk_pat_rotate_entities, d.rotate_entities));
    return map;
  }
  const bool linear = kind == PatternKind::linear;
  map[std::string(key_of(&P::pattern_type))] = pattern_tool_name(kind);
  set(key_of(&P::count_x), value_or(spin_pat_count_x, d.count_x));
  // The hidden row box may still hold a grid's value. After switching from 3 columns by 4 rows to
  // linear it still reads 4, but the map must say 1; the Y spacing below is forced to 0 for the
  // same reason.
  if (linear)
    map[std::string(key_of(&P::count_y))] = 1;
  else
    set(key_of(&P::count_y), value_or(spin_pat_count_y, d.count_y));
  set(key_of(&P::spacing_x), value_or(spin_pat_spacing_x, d.spacing_x));
  if (linear)
    map[std::string(key_of(&P::spacing_y))] = 0.0;
  else
    set(key_of(&P::spacing_y), value_or(spin_pat_spacing_y, d.spacing_y));
  set(key_of(&P::angle_deg), value_or(spin_pat_grid_angle, d.angle_deg));
  set(key_of(&P::symmetric), checked_or(chk_pat_symmetric, d.symmetric));
  return map;
}

}  // namespace corvalen::ui
