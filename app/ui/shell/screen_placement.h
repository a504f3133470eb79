#pragma once
// Centring a window in a screen area, halves rounded down (towards minus infinity).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvalen::ui {

QPoint centred_top_left(const QRect& area, const QSize& size);

}  // namespace corvalen::ui
