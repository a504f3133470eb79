#pragma once
// Whether this display can give the 3D view what it draws with: a display server, and OpenGL in widgets.
// Each check answers with the one line to print on stderr, or nothing when the display will do.
#include <optional>
#include <string>

namespace corvalen::ui {

// Before the application object: with QT_QPA_PLATFORM absent, empty or "xcb", and neither DISPLAY nor
// WAYLAND_DISPLAY set, Qt would abort for want of a display.
std::optional<std::string> missing_display_reason(const char* platform_variable, const char* display,
                                                  const char* wayland_display);

// After the application object: the platform must compose widgets through OpenGL, and an OpenGL context
// in the default surface format must become current on an offscreen surface.
std::optional<std::string> missing_opengl_reason();

}  // namespace corvalen::ui
