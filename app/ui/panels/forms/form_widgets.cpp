/*
 * Builds the forms' widgets with shared settings and returns them without a parent, so the caller
 * has to place each one in a layout or parent that will own it. Starting values are set before the
 * widget is returned, so no slot of the caller hears them. Number boxes and combos also go through
 * take_wheel_only_with_focus.
 */
#include "ui/panels/forms/form_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/look/eliding_combo_box.h"
#include "ui/look/wrapping_check_box.h"
#include "ui/wheel_needs_focus.h"

namespace corvalen::ui {

QLabel* make_caption(const QString& text) {
  auto* label = new QLabel(text);
  label->setProperty("class", QStringLiteral("FieldLabel"));
  label->setWordWrap(true);
  return label;
}

QDoubleSpinBox* make_double_box(BoxRange range, double value, const QString& suffix, const QString& prefix) {
  auto* box = new QDoubleSpinBox;
  // The range must precede setValue, which clamps to it: under Qt's initial maximum of 99.99, a
  // value of 500 would be cut to 99.99.
  box->setRange(range.minimum, range.maximum);
  box->setSingleStep(range.step);
  box->setSuffix(suffix);
  box->setPrefix(prefix);
  // With tracking on, valueChanged fires while the user types, not just when editing ends.
  box->setKeyboardTracking(true);
  box->setLocale(QLocale::c());
  box->setValue(value);
  take_wheel_only_with_focus(box);
  return box;
}

QSpinBox* make_int_box(int minimum, int maximum, int value, const QString& prefix) {
  auto* box = new QSpinBox;
  box->setRange(minimum, maximum);
  box->setPrefix(prefix);
  box->setLocale(QLocale::c());
  box->setValue(value);
  take_wheel_only_with_focus(box);
  return box;
}

QComboBox* make_combo(const QStringList& items) {
  auto* combo = new ElidingComboBox;
  combo->addItems(items);
  take_wheel_only_with_focus(combo);
  return combo;
}

// findText matches exactly and by case, so "body" is added beside "Body", while a name already
// present is not duplicated.
int ensure_item(QComboBox* combo, const QString& name) {
  if (combo->findText(name) < 0) combo->addItem(name);
  return combo->findText(name);
}

QCheckBox* make_check(const QString& text, bool checked) {
  auto* check = new WrappingCheckBox(text);
  check->setChecked(checked);
  return check;
}

QHBoxLayout* make_row(int spacing) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  return row;
}

QFrame* make_selection_card(QLabel*& label, int spacing) {
  auto* card = new QFrame;
  card->setStyleSheet(QString::fromUtf8(SELECTION_CARD_STYLE));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(spacing);
  label = new QLabel;
  label->setWordWrap(true);
  // Fixed as rich text, so the markup is rendered whatever the content; names put into it must be
  // escaped beforehand.
  label->setTextFormat(Qt::RichText);
  layout->addWidget(label);
  return card;
}

QPushButton* make_small_card_button(const QString& text) {
  auto* button = new QPushButton(text);
  button->setStyleSheet(QString::fromUtf8(SMALL_CARD_BUTTON_STYLE));
  return button;
}

// The panel owns the layout; it is handed back so that the caller can fill it.
QWidget* make_sub_panel(int spacing, QVBoxLayout*& layout) {
  auto* panel = new QWidget;
  layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return panel;
}

}  // namespace corvalen::ui
