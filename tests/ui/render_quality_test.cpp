// Multisampling and smooth lines only where the renderer does them cheaply, unless the setting says.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "support/shown_viewport.h"
#include "ui/viewport/render_quality.h"

namespace corvalen::ui {
namespace {

TEST(RenderQuality, SoftwareRenderersDrawWithoutSmoothingUnlessForced) {
  struct Case {
    const char* renderer;
    const char* setting;
    bool smooth;
  };
  // The AMD row carries "LLVM" in its name and still expects smoothing, so a match on that word
  // alone would wrongly count it as a software renderer. A null setting stands for an unset
  // variable, while "1", "On", "0" and "OFF" outrank the renderer.
  const std::vector<Case> cases{
      {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, false},
      {"softpipe", nullptr, false},
      {"Software Rasterizer", nullptr, false},
      {"Mesa X11 swrast", nullptr, false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49)", nullptr, true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "1", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "On", true},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "0", false},
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "OFF", false},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "sometimes", false},  // unknown values leave it to the renderer
      {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "", true},
      {"", nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(smoothing_wanted(c.renderer, c.setting), c.smooth) << c.renderer << " / " << (c.setting ? c.setting : "unset");
}

// The viewport of this process follows the rule for the renderer it got.
TEST(RenderQuality, TheViewportsSamplesAndLineSmoothingFollowItsRenderer) {
  Document document;
  auto viewport = test::show_viewport(document, {200, 150});
  viewport->makeCurrent();
  // glGetString and glIsEnabled need a current context, so these reads stay between makeCurrent
  // and doneCurrent; the std::string keeps its own copy of the name for later.
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool line_smooth = glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE;
  const bool point_smooth = glIsEnabled(GL_POINT_SMOOTH) == GL_TRUE;
  viewport->doneCurrent();
  // getenv gives null for an unset variable, the same null the table above uses, so the
  // expectation follows the environment the test runs in.
  const bool wanted = smoothing_wanted(renderer, std::getenv("CORVALEN_GL_SMOOTHING"));
  EXPECT_EQ(line_smooth, wanted) << renderer;
  EXPECT_EQ(point_smooth, wanted) << renderer;
  // Comparing two booleans lets any sample count other than 4 pass when smoothing is not wanted.
  EXPECT_EQ(viewport->format().samples() == 4, wanted) << renderer;
}

}  // namespace
}  // namespace corvalen::ui
