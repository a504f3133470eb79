#pragma once
// A viewport shown on screen with one frame drawn, for tests that read its cached frame or pixels.
#include <memory>

#include <QImage>
#include <QSize>

#include "ui/viewport/viewport3d.h"

namespace corvalen::test {

// Shows a viewport of the given logical size over `document` and waits until it is exposed.
std::unique_ptr<ui::Viewport3D> show_viewport(Document& document, QSize size = QSize(480, 360));

// Draws one frame (which caches the matrices) and returns it.
QImage draw_frame(ui::Viewport3D& viewport);

}  // namespace corvalen::test
