#pragma once
// GL state shared by the viewport's draw steps: taking the pipeline back from the painter overlay,
// and a snapshot of the switches the draw steps promise to leave (read by tests).
#include <GL/gl.h>

namespace corvalen::ui {

// Undoes what a QPainter on the GL surface leaves behind that fixed-function drawing cannot live
// with: a bound shader program, buffer objects under the client arrays, generic attribute arrays,
// scissor and stencil tests, texturing; sets the depth function to GL_LEQUAL and the blend function
// of use_source_over_blending (the painter leaves its premultiplied one). Needs a current context.
void use_fixed_function_pipeline();

// Colour blended by source alpha, one minus source alpha; alpha by one, one minus source alpha, so
// the frame's alpha stays at the clear's 1 and a capture of the widget (QWidget::grab, which
// composites the frame by its alpha) shows what the screen shows. Leaves blending as it is.
void use_source_over_blending();

// The viewport's context set-up: clear colour and depth, depth test, the two eye-fixed lights, smooth
// lines and points where the renderer smooths cheaply (render_quality.h), and source-over blending; the
// process keeps the memory frames free (render_quality.h). Needs a current context; leaves the
// model-view matrix at the identity.
void set_up_viewport_gl();

struct GlStateSnapshot {
  bool depth_test = false;
  bool depth_writes = false;
  bool blend = false;
  bool cull_face = false;
  bool lighting = false;
  GLint blend_src = 0;
  GLint blend_dst = 0;

  bool operator==(const GlStateSnapshot&) const = default;
};

GlStateSnapshot read_gl_state();

}  // namespace corvalen::ui
