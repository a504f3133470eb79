#pragma once
// One presentation row per form field: the key is the one of the kind's field table row that holds the
// member, and the row says how the form shows it (caption, prefix and suffix, range and step, widget) and
// what it starts with: the core's default, unless the row is given a form default of its own
// (form_defaults.h names those).
#include <span>
#include <string_view>
#include <variant>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/features/feature_fields.h"
#include "ui/panels/forms/form_fields.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"

namespace corvalen::ui {

enum class RowWidget {
  number,        // a fractional box
  flag,          // a check box; its caption is the box's text
  choice,        // a combo of fixed items whose text is stored; the stored text, else the starting one, is chosen
  coded_choice,  // a combo of fixed items whose code is stored
  name,          // a combo of names the form is given (sketches, bodies, planes); its text is stored
};

// How a key the open form's stored map lacks is written while its widget is untouched: with the widget's
// value, left out, or as null.
enum class Missing { current, omit, null };

// Keys a form sends beyond its kind's table: the picked face's description, which only the form shows.
inline constexpr std::string_view SHELL_FACE_DESC_KEY = "open_face_desc";
inline constexpr std::string_view HOLE_FACE_DESC_KEY = "face_desc";

// The suffix of a length box.
inline const QString MM = QStringLiteral(" mm");

struct FormRow {
  std::string_view key;
  RowWidget widget = RowWidget::number;
  // Shown above the widget (none when empty); a flag's text.
  QString caption;
  QString suffix;
  QString prefix;
  BoxRange range{0.0, 0.0};
  // The value a new form starts with and sends while the widget is missing (a name row sends null).
  double number = 0.0;
  bool flag = false;
  QString text;
  // A choice's items; a coded choice's texts and codes.
  QStringList items;
  std::span<const ChoiceCode> codes;
  // A name combo's item when the stored map names none (-1: the last).
  int name_index = 0;
  Missing missing = Missing::current;
  // The form field that keeps the widget, for the form's own code (none for a row only the table reads).
  std::variant<std::monostate, QPointer<QDoubleSpinBox> FormFields::*, QPointer<QCheckBox> FormFields::*,
               QPointer<QComboBox> FormFields::*>
      field;

  FormRow starting_at(double value) const {
    FormRow row = *this;
    row.number = value;
    return row;
  }
  FormRow starting_at(const char* value) const {
    FormRow row = *this;
    row.text = QString::fromUtf8(value);
    return row;
  }
  FormRow with_prefix(const QString& value) const {
    FormRow row = *this;
    row.prefix = value;
    return row;
  }
  FormRow when_missing(Missing value) const {
    FormRow row = *this;
    row.missing = value;
    return row;
  }
  template <class Widget>
  FormRow kept_in(QPointer<Widget> FormFields::*member) const {
    FormRow row = *this;
    row.field = member;
    return row;
  }
};

// A row of `widget` for the member's key, under `caption`.
template <class Params, class T>
FormRow row_for(T Params::*member, RowWidget widget, const QString& caption) {
  FormRow row;
  row.key = key_of(member);
  row.widget = widget;
  row.caption = caption;
  return row;
}

template <class Params>
FormRow number_row(double Params::*member, const QString& caption, BoxRange range, const QString& suffix = {}) {
  FormRow row = row_for(member, RowWidget::number, caption);
  row.suffix = suffix;
  row.range = range;
  row.number = Params{}.*member;
  return row;
}

template <class Params>
FormRow flag_row(bool Params::*member, const QString& text) {
  FormRow row = row_for(member, RowWidget::flag, text);
  row.flag = Params{}.*member;
  return row;
}

template <class Params>
FormRow choice_row(std::string Params::*member, const QString& caption, const QStringList& items) {
  FormRow row = row_for(member, RowWidget::choice, caption);
  row.text = QString::fromStdString(Params{}.*member);
  row.items = items;
  return row;
}

template <class Params>
FormRow coded_row(std::string Params::*member, const QString& caption, std::span<const ChoiceCode> codes) {
  FormRow row = row_for(member, RowWidget::coded_choice, caption);
  row.text = QString::fromStdString(Params{}.*member);
  row.codes = codes;
  return row;
}

// A combo of the names the form is given, for a text or an optional text member.
template <class Params, class T>
FormRow name_row(T Params::*member, const QString& caption, int name_index = 0) {
  FormRow row = row_for(member, RowWidget::name, caption);
  row.name_index = name_index;
  return row;
}

}  // namespace corvalen::ui
