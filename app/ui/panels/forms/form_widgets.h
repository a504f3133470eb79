#pragma once
// Widget factories shared by the inspector forms: captions, boxes, combos, rows and cards.
#include <QString>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace corvalen::ui {

struct BoxRange {
  double minimum;
  double maximum;
  double step = 1.0;
};

// A form caption (class "FieldLabel").
QLabel* make_caption(const QString& text);
// A fractional box with Qt's default two decimals, keyboard tracking on; number boxes read and
// write in the C locale whatever the user's.
QDoubleSpinBox* make_double_box(BoxRange range, double value, const QString& suffix = {},
                                const QString& prefix = {});
QSpinBox* make_int_box(int minimum, int maximum, int value, const QString& prefix = {});
QComboBox* make_combo(const QStringList& items);
// Appends `name` to `combo` when missing; returns its index.
int ensure_item(QComboBox* combo, const QString& name);
QCheckBox* make_check(const QString& text, bool checked);
QHBoxLayout* make_row(int spacing);
// A selection card with its word-wrapping rich-text label.
QFrame* make_selection_card(QLabel*& label, int spacing);
// "Clear Selection", "Reset to Top Face", the pattern form's "Clear".
QPushButton* make_small_card_button(const QString& text);
// A plain container with a vertical layout (margins 0) for a sub-panel.
QWidget* make_sub_panel(int spacing, QVBoxLayout*& layout);

inline constexpr const char* SELECTION_CARD_STYLE =
    "QFrame { background-color: #1a1b1f; border: 1px solid #363942; border-radius: 6px; padding: 6px; }";
inline constexpr const char* SMALL_CARD_BUTTON_STYLE =
    "background-color: #2c2e35; color: #bbbbbb; border: 1px solid #3e414c; border-radius: 3px; "
    "padding: 4px 8px; font-size: 8.5pt;";

}  // namespace corvalen::ui
