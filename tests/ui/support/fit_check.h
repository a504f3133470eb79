#pragma once
// What a user would find cut off on screen, measured in the fonts the widgets actually draw with.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace corvalen::test {

// One line per visible label, button, combo box, spin box, check box or line edit under `root` whose text does
// not fit its box in its polished font, and per visible widget that sticks out of its parent (the contents of
// scroll areas excepted: they scroll). Each line names the widget, its text and the sizes.
QStringList fit_problems(QWidget& root);

// WCAG contrast ratio of two colours (1 to 21).
double contrast_ratio(const QColor& a, const QColor& b);

// The most frequent colour in `area` of `image`.
QColor dominant_colour(const QImage& image, const QRect& area);

// The colour in `area` of `image` with the highest contrast against `background`.
QColor strongest_ink(const QImage& image, const QRect& area, const QColor& background);

}  // namespace corvalen::test
