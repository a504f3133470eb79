#pragma once
// The window as the screen shows it: the viewport's frame with its painter overlay, which a widget grab
// (a fresh GL frame without the overlay) leaves out.
#include <QImage>

class QOpenGLWidget;
class QWidget;

namespace corvalen::test {

// Raises the window, waits until the viewport's next frame reached the screen, then grabs the window
// from the screen.
QImage grab_from_screen(QWidget& window, QOpenGLWidget& viewport);

}  // namespace corvalen::test
