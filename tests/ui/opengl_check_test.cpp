// The display checks made before the main window: which environments have no display, and that the
// suite's own display passes the OpenGL check (the program's refusals are tested on the command line).
#include <gtest/gtest.h>

#include "ui/shell/opengl_check.h"

namespace corvalen::ui {
namespace {

TEST(MissingDisplay, OnlyWhenTheXcbPlatformHasNoDisplayToConnectTo) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland_display;
    bool missing;
  } cases[] = {
      {nullptr, nullptr, nullptr, true}, {nullptr, "", "", true},        {"xcb", nullptr, nullptr, true},
      {"", nullptr, nullptr, true},
      {nullptr, ":0", nullptr, false},   {nullptr, nullptr, "wayland-0", false},
      {"xcb", ":1", nullptr, false},     {"offscreen", nullptr, nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(missing_display_reason(c.platform, c.display, c.wayland_display).has_value(), c.missing)
        << (c.platform ? c.platform : "(unset)") << " / " << (c.display ? c.display : "(unset)");
}

TEST(MissingOpenGL, NothingOnTheSuitesDisplay) { EXPECT_EQ(missing_opengl_reason(), std::nullopt); }

}  // namespace
}  // namespace corvalen::ui
