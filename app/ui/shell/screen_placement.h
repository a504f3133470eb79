#pragma once
// Placing windows in a screen area: centring (halves rounded down, towards minus infinity) and sizing.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvalen::ui {

QPoint centred_top_left(const QRect& area, const QSize& size);

// A window's rectangle in `area`: `preferred` where it fits, otherwise cut to the area's size, never below
// `minimum`; centred in the area on the size it gets.
QRect window_rect_in(const QRect& area, const QSize& preferred, const QSize& minimum);

}  // namespace corvalen::ui
