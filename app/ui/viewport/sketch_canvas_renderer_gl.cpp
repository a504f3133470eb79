// The GL step of the sketch canvas: its primitives placed on the plane record and drawn.
#include <GL/gl.h>

#include "ui/viewport/gl_state.h"
#include "ui/viewport/sketch_canvas_renderer.h"

namespace corvalen::ui {

void render_sketch_canvas(const SketchCanvasState& state, const Value& plane_record) {
  const PlaneFrame plane = stored_plane_frame(plane_record);
  std::vector<Primitive3D> placed;
  for (const CanvasPrimitive& p : build_sketch_canvas(state)) placed.push_back(on_plane(p, plane));
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  use_source_over_blending();
  draw_primitives(placed);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

}  // namespace corvalen::ui
