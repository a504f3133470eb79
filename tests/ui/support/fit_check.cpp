/*
 * Measures whether widget texts fit their boxes, and compares colours in grabbed images.
 * fit_problems() walks the visible widgets of one window and gives each to text_problem(), which
 * picks the measurement for its type, and to placement_problem(). The measurements work out the
 * size a text needs and the room the style leaves for it, and most end in overflow(), which writes
 * the report. An empty string means no problem throughout. The colour functions are separate:
 * strongest_ink() ranks pixels by contrast_ratio(), which rests on luminance().
 */
#include "support/fit_check.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>

#include "ui/look/eliding_button.h"
#include "ui/look/eliding_combo_box.h"
#include "ui/look/wrapping_check_box.h"

namespace corvalen::test {
namespace {

// Gives the text as drawn, without mnemonic marks: "&Save" becomes "Save" and "A && B" becomes "A
// & B". An ampersand at the very end has nothing to mark and stays.
QString button_text(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The position is relative to the widget's window, so it can be looked up in a grab of that
// window; the text is cut to 60 characters to keep the report on a short line.
QString describe(const QWidget& widget, const QString& text) {
  return QStringLiteral("%1 '%2' at %3,%4 %5x%6 in %7")
      .arg(QString::fromLatin1(widget.metaObject()->className()), text.left(60))
      .arg(widget.mapTo(widget.window(), QPoint(0, 0)).x())
      .arg(widget.mapTo(widget.window(), QPoint(0, 0)).y())
      .arg(widget.width())
      .arg(widget.height())
      .arg(widget.parentWidget() ? QString::fromLatin1(widget.parentWidget()->metaObject()->className())
                                 : QStringLiteral("-"));
}

// The size `text` needs in `metrics`, each line on its own.
QSize lines_size(const QFontMetrics& metrics, const QString& text) {
  // The widest line sets the width. An empty text still counts as one line, since split() then
  // returns one empty string.
  int width = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, static_cast<int>(lines.size()) * metrics.height()};
}

// One pixel of excess is let through in each direction: a text 101 wide passes in a room of 100,
// one of 102 is reported.
QString overflow(const QWidget& widget, const QString& text, QSize needed, QSize room) {
  if (needed.width() <= room.width() + 1 && needed.height() <= room.height() + 1) return {};
  return describe(widget, text) + QStringLiteral(": text needs %1x%2, has %3x%4")
                                      .arg(needed.width())
                                      .arg(needed.height())
                                      .arg(room.width())
                                      .arg(room.height());
}

QString label_problem(const QLabel& label) {
  const QString text = label.text();
  if (text.isEmpty()) return {};
  QRect box = label.contentsRect();
  box.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
  // Plain and rich text need different measuring, since tags take no room. Under AutoText the
  // label itself decides with mightBeRichText(), so the same test is used here.
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    // A QTextDocument has a margin of its own by default, which would be added to the needed size.
    document.setDocumentMargin(0);
    document.setHtml(text);
    if (label.wordWrap()) document.setTextWidth(box.width());
    const QSize needed(static_cast<int>(std::ceil(label.wordWrap() ? document.idealWidth() : document.idealWidth())),
                       static_cast<int>(std::ceil(document.size().height())));
    return overflow(label, document.toPlainText(), needed, box.size());
  }
  const QFontMetrics metrics(label.font());
  if (!label.wordWrap()) return overflow(label, text, lines_size(metrics, text), box.size());
  // The rectangle is as wide as the box but practically unbounded in height, so the wrapped text
  // shows its full height. The width comes out too large only when a single word is wider than the
  // box.
  const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text);
  return overflow(label, text, needed.size(), box.size());
}

QString push_button_problem(const QPushButton& button) {
  // An eliding button may cut its text as long as the tool tip holds all of it, so its box is not
  // measured.
  if (const auto* eliding = qobject_cast<const ui::ElidingButton*>(&button)) {
    if (eliding->shown_text() == button.text()) return {};
    return button.toolTip() == button.text()
               ? QString()
               : describe(button, button.text()) + QStringLiteral(": cut without the whole text in its tool tip");
  }
  // The style needs the same text, icon and menu flag as the button to work out the contents
  // rectangle, which leaves out the frame and padding.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (button.menu()) option.features |= QStyleOptionButton::HasMenu;
  const QRect box = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QString text = button_text(button.text());
  QSize needed = lines_size(QFontMetrics(button.font()), text);
  // The icon stands beside the text: a text 50 wide with an icon 16 wide needs 16 + 4 more, 70 in
  // all.
  if (!button.icon().isNull()) needed.rwidth() += button.iconSize().width() + 4;
  return overflow(button, text, needed, box.size());
}

QString check_box_problem(const QCheckBox& check) {
  QStyleOptionButton option;
  option.initFrom(&check);
  option.text = check.text();
  const QRect box = check.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &check);
  const QString text = button_text(check.text());
  const QFontMetrics metrics(check.font());
  // Only the wrapping kind may break its text into more lines; for a plain check box each line
  // must fit the width as written.
  if (qobject_cast<const ui::WrappingCheckBox*>(&check))
    return overflow(check, text, metrics.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text).size(),
                    box.size());
  return overflow(check, text, lines_size(metrics, text), box.size());
}

// Compares the size hint with the whole button rather than text with a contents box, because the
// hint already includes icon and padding. A button without text is therefore checked too.
QString tool_button_problem(const QToolButton& button) {
  const QSize hint = button.sizeHint();
  const QString text = button_text(button.text());
  return overflow(button, text, hint, button.size());
}

QString combo_problem(const QComboBox& combo) {
  if (const auto* eliding = qobject_cast<const ui::ElidingComboBox*>(&combo)) {
    const QString shown = eliding->shown_text();
    // A cut entry is a problem only without the whole text in the tool tip. An entry shown whole
    // goes on to the measurement below, like that of a plain combo box.
    if (shown != combo.currentText() && combo.toolTip() != combo.currentText())
      return describe(combo, combo.currentText()) + QStringLiteral(": cut without the whole text in its tool tip");
    if (shown != combo.currentText()) return {};
  }
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  option.currentText = combo.currentText();
  option.subControls = QStyle::SC_All;
  // The edit field is the part left for the text once the style has placed the frame and the
  // arrow.
  const QRect box = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  return overflow(combo, combo.currentText(), lines_size(QFontMetrics(combo.font()), combo.currentText()),
                  box.size());
}

// Checks the width only: the needed height is passed as 0. The placeholder stands in for an empty
// text. `owner` is the widget named in the report, so a spin box is reported as itself and not as
// its inner line edit.
QString line_edit_problem(const QLineEdit& line, const QWidget& owner) {
  const QString text = line.text().isEmpty() ? line.placeholderText() : line.text();
  if (text.isEmpty()) return {};
  const QMargins margins = line.textMargins();
  const QSize room(line.contentsRect().width() - margins.left() - margins.right() - 4, line.contentsRect().height());
  return overflow(owner, text, QSize(QFontMetrics(line.font()).horizontalAdvance(text), 0), room);
}

QString text_problem(QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label_problem(*label);
  if (const auto* check = qobject_cast<const QCheckBox*>(&widget)) return check_box_problem(*check);
  if (const auto* push = qobject_cast<const QPushButton*>(&widget)) return push_button_problem(*push);
  if (const auto* tool = qobject_cast<const QToolButton*>(&widget)) return tool_button_problem(*tool);
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo_problem(*combo);
  // A spin box draws its text through a child line edit, which is measured here on its behalf.
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
    if (const auto* line = spin->findChild<const QLineEdit*>()) return line_edit_problem(*line, widget);
    return {};
  }
  if (const auto* line = qobject_cast<const QLineEdit*>(&widget)) {
    // The inner line edits of spin boxes and editable combo boxes also turn up in the walk of
    // fit_problems(); they are left out here because their owners have been measured already.
    if (qobject_cast<const QAbstractSpinBox*>(line->parentWidget())) return {};
    if (qobject_cast<const QComboBox*>(line->parentWidget())) return {};
    return line_edit_problem(*line, widget);
  }
  return {};
}

// True for a direct child of a scroll area's viewport. The last comparison rules out other
// children of the area, which do not scroll.
bool scrolls(const QWidget& widget) {
  const QWidget* viewport = widget.parentWidget();
  const auto* area = viewport ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
  return area && area->viewport() == viewport;
}

QString placement_problem(const QWidget& widget) {
  const QWidget* parent = widget.parentWidget();
  // A window's geometry is in screen coordinates and cannot be compared with its parent's
  // rectangle.
  if (!parent || widget.isWindow() || scrolls(widget)) return {};
  if (parent->rect().contains(widget.geometry())) return {};
  return describe(widget, QString()) + QStringLiteral(": sticks out of its %1x%2 parent")
                                           .arg(parent->width())
                                           .arg(parent->height());
}

// Weighs the linearised channels, giving 0 for black and 1 for white.
double luminance(const QColor& colour) {
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}  // namespace

QStringList fit_problems(QWidget& root) {
  QStringList problems;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    // findChildren() also returns the contents of dialogs and popups owned by `root`; these belong
    // to windows of their own and are skipped.
    if (!widget->isVisible() || widget->window() != root.window()) continue;
    // Style sheet fonts are applied on polishing, so measuring earlier could use the wrong font.
    widget->ensurePolished();
    for (const QString& problem : {text_problem(*widget), placement_problem(*widget)})
      if (!problem.isEmpty()) problems << problem;
  }
  return problems;
}

double contrast_ratio(const QColor& a, const QColor& b) {
  // The lighter colour goes on top, so the order of the arguments does not matter. Black and white
  // give 1.05 / 0.05 = 21.
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor dominant_colour(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  // Clipping keeps pixel() inside the image. When nothing is left, no colour is counted and an
  // invalid QColor is returned.
  const QRect inside = area.intersected(image.rect());
  // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour. On a tie
  // the smallest RGB value wins, as the map is sorted and max_element keeps the first.
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
  const auto best = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return best == counts.end() ? QColor() : QColor(best->first);
}

QColor strongest_ink(const QImage& image, const QRect& area, const QColor& background) {
  // Starting from the background at ratio 1 means that an area of that one colour, or an empty
  // one, returns the background itself.
  QColor ink = background;
  double best = 1.0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor colour(image.pixel(x, y));
      if (const double ratio = contrast_ratio(colour, background); ratio > best) {
        best = ratio;
        ink = colour;
      }
    }
  return ink;
}

}  // namespace corvalen::test
