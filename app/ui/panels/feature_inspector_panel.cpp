/*
 * Hosts the parameter form of one tool at a time inside a fixed frame of header, error banner,
 * scrolling body and footer. A form starts with begin_form, which stores the seed values and
 * empties the body, then adds its fields and closes with end_form. Fields start from the seed, and
 * watch records the key of a field whose value changes later, so put can return untouched values
 * exactly as they were stored. OK collects the values through the gather_ method set by begin_form
 * and emits them; a banner raised while the signals run keeps the panel open. Forms described by
 * FormRow tables go through show_fields and gather_rows.
 */
#include "ui/panels/feature_inspector_panel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/command_table.h"
#include "ui/look/dark_theme.h"
#include "ui/panels/feature_inspector_style.h"
#include "ui/panels/forms/form_previews.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

// Keeps `widget` in the row's form field.
template <class Widget>
void keep(FormFields& fields, QPointer<Widget> FormFields::*member, QWidget* widget) {
  // The cast gives null when the widget is not of the field's type, so the field then stays empty.
  fields.*member = qobject_cast<Widget*>(widget);
}
// Chosen by std::visit for a row that names no form field; its widget is reached by key alone.
void keep(FormFields&, std::monostate, QWidget*) {}

// Takes every item out of `layout`: widgets are hidden and scheduled for deletion, nested layouts
// emptied the same way and discarded, spacers discarded.
void empty_layout(QLayout* layout) {
  // takeAt(0) shifts the remaining items down, so the loop ends once the layout is empty.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so the widget is hidden now to keep it from showing
      // among the new rows. Waiting also lets a form be replaced from within a signal of one of
      // its own widgets.
      widget->hide();
      widget->deleteLater();
      delete item;
    } else if (QLayout* nested = item->layout()) {
      empty_layout(nested);
      // A nested layout is its own layout item, so this one delete frees both.
      delete nested;
    } else {
      delete item;
    }
  }
}

}  // namespace

FeatureInspectorPanel::FeatureInspectorPanel(const CommandTable& commands, QWidget* parent)
    : QFrame(parent), commands_(commands) {
  setObjectName(QStringLiteral("FeatureInspectorPanel"));
  setMinimumWidth(260);
  setMaximumWidth(360);
  build_frame();
  setStyleSheet(QString::fromUtf8(FEATURE_INSPECTOR_QSS));
}

// Widgets are made without a parent here; each gets one when a layout or the scroll area takes it.
void FeatureInspectorPanel::build_frame() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  header_card = new QFrame;
  header_card->setObjectName(QStringLiteral("HeaderCard"));
  auto* header = new QHBoxLayout(header_card);
  header->setContentsMargins(12, 10, 10, 10);
  title_label = new QLabel(QStringLiteral("FEATURE INSPECTOR"));
  title_label->setObjectName(QStringLiteral("PanelHeaderTitle"));
  badge_label = new QLabel(QStringLiteral("SOLID"));
  badge_label->setObjectName(QStringLiteral("PanelHeaderBadge"));
  btn_close = new QPushButton(QStringLiteral("✕"));
  btn_close->setObjectName(QStringLiteral("CloseButton"));
  connect(btn_close, &QPushButton::clicked, this, &FeatureInspectorPanel::on_cancel_clicked);
  // A long title wraps onto a second line rather than being cut at the panel's edge.
  title_label->setWordWrap(true);
  title_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  header->addWidget(title_label, 1);
  header->addWidget(badge_label);
  header->addWidget(btn_close);
  layout->addWidget(header_card);

  error_banner_frame = new QFrame;
  error_banner_frame->setStyleSheet(QString::fromUtf8(ERROR_BANNER_QSS));
  auto* banner = new QVBoxLayout(error_banner_frame);
  banner->setContentsMargins(10, 6, 10, 6);
  banner->setSpacing(2);
  lbl_error_banner = new QLabel;
  lbl_error_banner->setWordWrap(true);
  lbl_error_banner->setStyleSheet(QString::fromUtf8(ERROR_BANNER_LABEL_STYLE));
  banner->addWidget(lbl_error_banner);
  // Hidden is also the state on_ok_clicked reads as "no error", so the banner must start that way.
  error_banner_frame->hide();
  layout->addWidget(error_banner_frame);

  scroll_area = new QScrollArea;
  scroll_area->setWidgetResizable(true);
  scroll_area->setFrameShape(QFrame::NoFrame);
  scroll_area->setStyleSheet(QString::fromUtf8(TRANSPARENT_PANEL_QSS));
  body_widget = new QWidget;
  body_layout = new QVBoxLayout(body_widget);
  body_layout->setContentsMargins(14, 14, 14, 14);
  body_layout->setSpacing(12);
  // The scroll area needs the body's layout in place before it takes the widget. Just the body
  // scrolls, so header, banner and footer stay in view beside a long form.
  scroll_area->setWidget(body_widget);
  layout->addWidget(scroll_area, 1);

  footer_frame = new QFrame;
  footer_frame->setStyleSheet(QString::fromUtf8(FOOTER_STYLE));
  auto* footer = new QHBoxLayout(footer_frame);
  footer->setContentsMargins(12, 8, 12, 8);
  footer->setSpacing(10);
  btn_cancel = new QPushButton(QStringLiteral("Cancel"));
  btn_cancel->setObjectName(QStringLiteral("ActionCancel"));
  btn_ok = new QPushButton(QStringLiteral("OK"));
  btn_ok->setObjectName(QStringLiteral("ActionOk"));
  connect(btn_cancel, &QPushButton::clicked, this, &FeatureInspectorPanel::on_cancel_clicked);
  connect(btn_ok, &QPushButton::clicked, this, &FeatureInspectorPanel::on_ok_clicked);
  footer->addWidget(btn_cancel);
  footer->addWidget(btn_ok);
  layout->addWidget(footer_frame);
}

// show() and hide() both pass through this override, so closing the panel by either button cleans
// up here.
void FeatureInspectorPanel::setVisible(bool visible) {
  QFrame::setVisible(visible);
  // The hole preview ends with its form, whatever closes it: OK, Cancel, or the window hiding the panel.
  if (!visible && previews_) previews_->drop_hole_preview();
}

// Empties the form and forgets all that belonged to it except the seed, which begin_form has
// already set for the next one. The old widgets still exist until the event loop runs, so the form
// fields and row_widgets_ are reset by hand rather than left to turn null. Clearing touched_ makes
// each key of the new form count as unedited.
void FeatureInspectorPanel::clear_body() {
  clear_error_banner();
  empty_layout(body_layout);
  static_cast<FormFields&>(*this) = FormFields{};
  touched_.clear();
  row_widgets_.clear();
}

void FeatureInspectorPanel::show_error_banner(const QString& message) {
  const QString text = QStringLiteral("⚠ ") + message;
  lbl_error_banner->setText(text);
  error_banner_frame->show();
  // A form with its own warning label shows the same text there as well.
  if (lbl_fillet_warning) lbl_fillet_warning->setText(text);
}

void FeatureInspectorPanel::clear_error_banner() {
  error_banner_frame->hide();
  lbl_error_banner->clear();
}

void FeatureInspectorPanel::on_ok_clicked() {
  if (tool_ == Tool::none) {
    hide();
    return;
  }
  // A banner left from an earlier try would otherwise keep the panel open at the last line of this
  // method.
  clear_error_banner();
  const Value params = gather_params();
  const CommandRow* row = commands_.find_tool(tool_);
  // With the first edge scope chosen and no edge selected, a tool that picks edges is refused
  // before a signal is sent, and the form stays open for another try.
  if (row && row->picks == Picks::edges && text_or(combo_edges) == QString::fromUtf8(EDGE_SCOPES[0].text) &&
      selected_edge_indices.empty()) {
    const QString message = QString::fromUtf8(EDGE_SELECTION_REFUSAL);
    show_error_banner(message);
    return;
  }
  // A tool found in the command table sends both signals with the same values; one without a row
  // sends just feature_confirmed.
  if (row) Q_EMIT command_confirmed(*row, params);
  Q_EMIT feature_confirmed(tool_id(tool_), params);
  // Slots connected directly have run by now, and one that failed may have called
  // show_error_banner. isHidden reads the banner's own flag, so the panel's visibility does not
  // affect the answer.
  if (error_banner_frame->isHidden()) hide();
}

void FeatureInspectorPanel::on_cancel_clicked() {
  hide();
  // Reset before the signal, so a slot that asks for parameters gets an empty object.
  tool_ = Tool::none;
  Q_EMIT feature_cancelled();
}

Value FeatureInspectorPanel::gather_params() const {
  // Without an open tool or a gather method the result is an empty object, not null.
  return gather_ && tool_ != Tool::none ? (this->*gather_)() : Value::object();
}

QString FeatureInspectorPanel::form_title(Tool tool) const {
  const CommandRow* row = commands_.find_tool(tool);
  return row ? qt_text(row->texts.form_title) : QString();
}

// Changes the tool and its title alone; the body, seed and gather method stay as they are.
void FeatureInspectorPanel::open_as(Tool tool) {
  tool_ = tool;
  title_label->setText(form_title(tool));
}

void FeatureInspectorPanel::begin_form(Tool tool, const QString& badge, const Value& params, Gather gather,
                                       bool with_footer) {
  // A preview is kept when its own tool is opened again, so reopening extrude leaves its arrow in
  // place.
  if (previews_) {
    if (tool != Tool::extrude) previews_->drop_extrude_arrow();
    if (tool != Tool::hole) previews_->drop_hole_preview();
  }
  tool_ = tool;
  gather_ = gather;
  // The seed must be set before fields are added, since they read their first value from it.
  // Anything but an object becomes an empty one, and the fields then use their fallbacks.
  seed_ = params.is_object() ? params : Value::object();
  title_label->setText(form_title(tool));
  badge_label->setText(badge);
  footer_frame->setVisible(with_footer);
  // Removes whatever is in the body, so a form adds its rows after begin_form and never before it.
  clear_body();
}

void FeatureInspectorPanel::end_form() {
  // The stretch takes the spare height and keeps the rows at the top; clear_body removes it with
  // them.
  body_layout->addStretch(1);
  show();
}

void FeatureInspectorPanel::add_caption(const QString& text, QLayout* layout) {
  add_widget(make_caption(text), layout);
}

void FeatureInspectorPanel::add_widget(QWidget* widget, QLayout* layout) {
  (layout ? layout : body_layout)->addWidget(widget);
}

QHBoxLayout* FeatureInspectorPanel::add_row(int spacing, QLayout* layout) {
  QHBoxLayout* row = make_row(spacing);
  // A given layout must be a box layout, as the cast result is used unchecked; without one the row
  // goes into the body.
  auto* box = qobject_cast<QBoxLayout*>(layout ? layout : body_layout);
  box->addLayout(row);
  return row;
}

// Marks `key` as touched at the widget's first change of value, whether made by the user or by
// code such as set_number. It must be called after the first value is set, or seeding would count
// as an edit. Widgets of other types are not watched.
void FeatureInspectorPanel::watch(QObject* widget, std::string_view key) {
  // The slot may run long after the view's text is gone, so it keeps its own copy of the key.
  const std::string name(key);
  const auto touch = [this, name] { touched_.insert(name); };
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    connect(combo, &QComboBox::currentIndexChanged, this, touch);
  else if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
    connect(box, &QDoubleSpinBox::valueChanged, this, touch);
  else if (auto* int_box = qobject_cast<QSpinBox*>(widget))
    connect(int_box, &QSpinBox::valueChanged, this, touch);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    connect(button, &QAbstractButton::toggled, this, touch);
}

void FeatureInspectorPanel::seed_name_combo(QComboBox* combo, std::string_view key, int fallback_index) {
  const std::optional<QString> text = stored_text(seed_, key);
  if (text && !text->isEmpty()) {
    // A stored name is kept even when the list lacks it, as ensure_item supplies the index to
    // select.
    combo->setCurrentIndex(ensure_item(combo, *text));
  } else if (combo->count() > 0) {
    // A negative index means the last item and one past the end is held to it: with three items,
    // -1 and 5 both select index 2. An empty combo is left alone.
    combo->setCurrentIndex(fallback_index < 0 ? combo->count() - 1 : std::min(fallback_index, combo->count() - 1));
  }
}

void FeatureInspectorPanel::seed_choice_combo(QComboBox* combo, const std::optional<QString>& text) {
  if (!text) return;
  const int index = combo->findText(*text);
  // Unlike a name, a stored choice that is not in the list is not added; the combo keeps its
  // current item.
  if (index >= 0) combo->setCurrentIndex(index);
}

double FeatureInspectorPanel::seeded_number(std::string_view key, double fallback) const {
  return stored_number(seed_, key).value_or(fallback);
}

QDoubleSpinBox* FeatureInspectorPanel::seeded_box(std::string_view key, BoxRange range, double fallback,
                                                  const QString& suffix, const QString& prefix) {
  QDoubleSpinBox* box = make_double_box(range, seeded_number(key, fallback), suffix, prefix);
  // The box already holds its first value here, so seeding it does not mark the key as touched.
  watch(box, key);
  return box;
}

QCheckBox* FeatureInspectorPanel::add_flag(const QString& text, std::string_view key, bool fallback, QLayout* layout) {
  QCheckBox* check = make_check(text, seeded_flag(key, fallback));
  watch(check, key);
  add_widget(check, layout);
  return check;
}

int FeatureInspectorPanel::seeded_int(std::string_view key, int fallback) const {
  return stored_int(seed_, key).value_or(fallback);
}

bool FeatureInspectorPanel::seeded_flag(std::string_view key, bool fallback) const {
  return stored_flag(seed_, key).value_or(fallback);
}

// Writes one value into `map`. For a seeded put with an untouched key, the stored value goes back
// unchanged: a stored 12.3456 shown as 12.35 in a two-decimal box returns as 12.3456. If the seed
// lacks the key, `missing` decides between leaving it out, writing null and writing the current
// value. A touched key, or a put with `seeded` false, takes the current value.
void FeatureInspectorPanel::put(Value& map, std::string_view key, Value current, Missing missing, bool seeded) const {
  const std::string name(key);
  if (seeded && is_seed_map(seed_) && !touched_.count(key)) {
    auto it = seed_.find(name);
    if (it != seed_.end()) {
      map[name] = *it;
      return;
    }
    if (missing == Missing::omit) return;
    if (missing == Missing::null) {
      map[name] = nullptr;
      return;
    }
  }
  map[name] = std::move(current);
}

// Builds the widget for a row, seeded from the stored value or else the row's default, and
// registers it under the row's key.
QWidget* FeatureInspectorPanel::make_field(const FormRow& row, const QStringList& names) {
  QWidget* widget = nullptr;
  switch (row.widget) {
    case RowWidget::number:
      widget = make_double_box(row.range, seeded_number(row.key, row.number), row.suffix, row.prefix);
      break;
    case RowWidget::flag:
      widget = make_check(row.caption, seeded_flag(row.key, row.flag));
      break;
    case RowWidget::choice: {
      QComboBox* combo = make_combo(row.items);
      seed_choice_combo(combo, stored_text(seed_, row.key).value_or(row.text));
      widget = combo;
      break;
    }
    case RowWidget::coded_choice: {
      QComboBox* combo = make_combo(choice_texts(row.codes));
      // The seed holds the code while the combo shows its text, so the code is translated first;
      // field_value translates back.
      if (const auto code = stored_text(seed_, row.key)) seed_choice_combo(combo, text_for_code(row.codes, *code));
      widget = combo;
      break;
    }
    case RowWidget::name: {
      QComboBox* combo = make_combo(names);
      seed_name_combo(combo, row.key, row.name_index);
      widget = combo;
      break;
    }
  }
  watch(widget, row.key);
  // A later row with the same key replaces the earlier widget here, so keys must be unique within
  // a form.
  row_widgets_[std::string(row.key)] = widget;
  std::visit([&](auto member) { keep(*this, member, widget); }, row.field);
  return widget;
}

QWidget* FeatureInspectorPanel::add_field(const FormRow& row, QLayout* layout, const QStringList& names) {
  // A flag carries its caption as the check box's own text, so it gets no separate label.
  if (row.widget != RowWidget::flag && !row.caption.isEmpty()) add_caption(row.caption, layout);
  QWidget* widget = make_field(row, names);
  add_widget(widget, layout);
  return widget;
}

void FeatureInspectorPanel::add_fields(std::span<const FormRow> rows, const QStringList& names) {
  for (const FormRow& row : rows) add_field(row, nullptr, names);
}

QWidget* FeatureInspectorPanel::field_widget(std::string_view key) const {
  auto it = row_widgets_.find(key);
  // Null for an unknown key; the setters below turn that into false.
  return it == row_widgets_.end() ? nullptr : it->second.data();
}

bool FeatureInspectorPanel::set_number(std::string_view key, double value) {
  auto* box = qobject_cast<QDoubleSpinBox*>(field_widget(key));
  // The box limits the value to its range, and the result is still true. A real change marks the
  // key as touched, so put then writes the box's value instead of the stored one.
  if (box) box->setValue(value);
  return box != nullptr;
}

bool FeatureInspectorPanel::set_flag(std::string_view key, bool checked) {
  auto* check = qobject_cast<QCheckBox*>(field_widget(key));
  if (check) check->setChecked(checked);
  return check != nullptr;
}

bool FeatureInspectorPanel::choose(std::string_view key, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(field_widget(key));
  const int index = combo ? combo->findText(text) : -1;
  // A text not in the list changes nothing and returns false.
  if (index >= 0) combo->setCurrentIndex(index);
  return index >= 0;
}

// Reads the row's current value from its widget. If the widget is absent or of another type, the
// row's default is used, or null for a name, which has no default.
Value FeatureInspectorPanel::field_value(const FormRow& row) const {
  QWidget* widget = field_widget(row.key);
  switch (row.widget) {
    case RowWidget::number:
      if (auto* box = qobject_cast<QDoubleSpinBox*>(widget)) return box->value();
      return row.number;
    case RowWidget::flag:
      if (auto* check = qobject_cast<QCheckBox*>(widget)) return check->isChecked();
      return row.flag;
    case RowWidget::coded_choice:
      if (auto* combo = qobject_cast<QComboBox*>(widget))
        return text_value(code_for_text(row.codes, combo->currentText()));
      return text_value(row.text);
    case RowWidget::choice:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) return text_value(combo->currentText());
      return text_value(row.text);
    case RowWidget::name:
      if (auto* combo = qobject_cast<QComboBox*>(widget)) return text_value(combo->currentText());
      return Value();
  }
  return Value();
}

void FeatureInspectorPanel::put_field(Value& map, const FormRow& row, bool seeded) const {
  put(map, row.key, field_value(row), row.missing, seeded);
}

void FeatureInspectorPanel::put_fields(Value& map, std::span<const FormRow> rows, bool seeded) const {
  for (const FormRow& row : rows) put_field(map, row, seeded);
}

void FeatureInspectorPanel::show_fields(Tool tool, const QString& badge, std::span<const FormRow> rows,
                                        const Value& params, const QStringList& names) {
  begin_form(tool, badge, params, &FeatureInspectorPanel::gather_rows);
  // rows_ is a view of the caller's table, not a copy, so the table must live as long as the form
  // can be confirmed.
  rows_ = rows;
  add_fields(rows, names);
  end_form();
}

Value FeatureInspectorPanel::gather_rows() const {
  Value map = Value::object();
  // Reads the same rows that show_fields built, so each key in the result matches a field of the
  // form.
  put_fields(map, rows_);
  return map;
}

}  // namespace corvalen::ui
