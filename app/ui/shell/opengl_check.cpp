/*
 * Tests the display in two stages, one on either side of creating the application object.
 * missing_display_reason works only on the three strings it is given, while missing_opengl_reason
 * asks Qt for its platform name and then makes a real context current. Both return a finished
 * message, or nullopt to let the start go on.
 */
#include "ui/shell/opengl_check.h"

#include <array>
#include <string_view>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace corvalen::ui {
namespace {

// Qt platforms whose windows are raster images only: a QOpenGLWidget there has no framebuffer to draw to.
constexpr std::array<std::string_view, 4> kPlatformsWithoutWidgetOpenGL{"offscreen", "minimal", "linuxfb", "vnc"};

// A null pointer and an empty string count the same, so a variable that is set to nothing is
// treated like an absent one.
bool empty(const char* text) { return text == nullptr || *text == '\0'; }

bool opengl_context_works() {
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  // The surface takes the format the context really got, since makeCurrent needs the two to be
  // compatible.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
  context.doneCurrent();
  return true;
}

}  // namespace

std::optional<std::string> missing_display_reason(const char* platform_variable, const char* display,
                                                  const char* wayland_display) {
  const bool xcb_platform = empty(platform_variable) || std::string_view(platform_variable) == "xcb";
  // A platform such as "offscreen" passes here without a display and is turned down by name in
  // missing_opengl_reason.
  if (!xcb_platform || !empty(display) || !empty(wayland_display)) return std::nullopt;
  return "Corvalen needs a display with OpenGL, and none is set (DISPLAY is empty): start it from an X11 or "
         "Wayland desktop session, or on a virtual display with xvfb-run -a.";
}

std::optional<std::string> missing_opengl_reason() {
  const std::string platform = QGuiApplication::platformName().toStdString();
  // Names are compared before a context is tried, because a context on an offscreen surface does
  // not show that widgets can be drawn with OpenGL.
  for (const std::string_view without : kPlatformsWithoutWidgetOpenGL)
    if (platform == without)
      return "Corvalen needs OpenGL for its 3D view, and the Qt platform \"" + platform +
             "\" cannot draw OpenGL in a window: start it on an X11 or Wayland display (without "
             "QT_QPA_PLATFORM=" + platform + "), or on a virtual display with xvfb-run -a.";
  if (!opengl_context_works())
    return "Corvalen needs OpenGL for its 3D view, and this display (Qt platform \"" + platform +
           "\") gave no OpenGL context: install Mesa's OpenGL drivers (package libgl1-mesa-dri), or over a "
           "remote session use a display with GLX, for example xvfb-run -a.";
  return std::nullopt;
}

}  // namespace corvalen::ui
