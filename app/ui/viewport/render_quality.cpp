/*
 * Decides whether the viewport is multisampled and smoothed, from an environment setting first and
 * the GL renderer's name second. The surface format is needed before the viewport has a context,
 * so its renderer name comes from a temporary offscreen one; the per-context decision asks the
 * current context instead.
 */
#include "ui/viewport/render_quality.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace corvalen::ui {
namespace {

constexpr const char* kSetting = "CORVALEN_GL_SMOOTHING";

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Empty means no decision: "ON" gives true and "off" false, while "yes" falls through to the
// renderer check.
std::optional<bool> forced(const char* setting) {
  if (setting == nullptr) return std::nullopt;
  const std::string value = lower(setting);
  if (value == "1" || value == "on") return true;
  if (value == "0" || value == "off") return false;
  return std::nullopt;
}

std::string current_renderer() {
  // glGetString returns null without a current context, which becomes an empty name here.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name == nullptr ? std::string() : std::string(name);
}

// The renderer a context of the default format gets, from a short-lived context; empty when none
// can be made. The caller's current context is made current again afterwards.
std::string probe_renderer() {
  QOpenGLContext* previous = QOpenGLContext::currentContext();
  QSurface* previous_surface = previous != nullptr ? previous->surface() : nullptr;
  std::string renderer;
  {
    // The surface is declared before the context so that it outlives it, and both are gone before
    // the previous context is made current again.
    QOffscreenSurface surface;
    surface.setFormat(QSurfaceFormat::defaultFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(QSurfaceFormat::defaultFormat());
    if (context.create() && context.makeCurrent(&surface)) {
      renderer = current_renderer();
      context.doneCurrent();
    }
  }
  if (previous != nullptr && previous_surface != nullptr) previous->makeCurrent(previous_surface);
  return renderer;
}

}  // namespace

bool is_software_renderer(std::string_view renderer) {
  const std::string name = lower(renderer);
  constexpr std::array<const char*, 4> kSoftware{"llvmpipe", "softpipe", "swrast", "software"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&name](const char* word) { return name.find(word) != std::string::npos; });
}

bool smoothing_wanted(std::string_view renderer, const char* setting) {
  if (std::optional<bool> value = forced(setting)) return *value;
  // An empty name matches no software word, so a failed probe counts as hardware and smoothing is
  // wanted.
  return !is_software_renderer(renderer);
}

bool smoothing_wanted_here() { return smoothing_wanted(current_renderer(), std::getenv(kSetting)); }

QSurfaceFormat viewport_surface_format() {
  // Kept for the life of the process, so later changes to the setting don't alter the sample
  // count. A forced setting skips the probe altogether.
  static const bool multisample = [] {
    const std::optional<bool> value = forced(std::getenv(kSetting));
    return value ? *value : smoothing_wanted(probe_renderer(), nullptr);
  }();
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  if (multisample) format.setSamples(4);
  return format;
}

}  // namespace corvalen::ui
