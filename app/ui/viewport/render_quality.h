#pragma once
// Whether the viewport multisamples and smooths its lines and points. Both are kept to renderers that
// do them cheaply: a software rasteriser draws without them. CORVALEN_GL_SMOOTHING forces them on
// ("1", "on") or off ("0", "off") whatever the renderer.
#include <string_view>

#include <QSurfaceFormat>

namespace corvalen::ui {

// Mesa's llvmpipe and softpipe, the classic swrast, and renderers that call themselves software.
bool is_software_renderer(std::string_view renderer);

// The decision from the GL_RENDERER string and the setting's value (nullptr when it is not set); an
// unknown value leaves the choice to the renderer.
bool smoothing_wanted(std::string_view renderer, const char* setting);

// The decision for the current context's renderer and this process's setting.
bool smoothing_wanted_here();

// The format of the viewport's surface: the default format, with 4 samples when smoothing is wanted
// on the renderer that a context of the default format gets (probed once per process).
QSurfaceFormat viewport_surface_format();

}  // namespace corvalen::ui
