/*
 * Sets and reads the fixed-function GL state that the drawing steps share. set_up_viewport_gl
 * gives a context its defaults, and use_fixed_function_pipeline returns the pipeline to plain
 * array drawing before a step; both finish with use_source_over_blending, so one blend function
 * holds throughout. read_gl_state only queries, into a struct that can be compared.
 */
#include "ui/viewport/gl_state.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include "core/heap_retention.h"
#include "ui/viewport/render_quality.h"

namespace corvalen::ui {

void use_fixed_function_pipeline() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) return;
  QOpenGLExtraFunctions* gl = context->extraFunctions();
  gl->glUseProgram(0);
  // Vertex array objects are core from GL 3.0. The object is unbound before the buffers because
  // the element buffer binding belongs to it and would otherwise be cleared inside it.
  if (context->format().majorVersion() >= 3) gl->glBindVertexArray(0);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  // In the fixed-function pipeline an enabled generic attribute 0 takes the place of the client
  // vertex array.
  for (GLuint attribute = 0; attribute < 4; ++attribute) gl->glDisableVertexAttribArray(attribute);
  // Enabling or disabling GL_TEXTURE_2D acts on the active texture unit, so unit 0 is selected
  // first.
  gl->glActiveTexture(GL_TEXTURE0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDepthFunc(GL_LEQUAL);
  use_source_over_blending();
}

void use_source_over_blending() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) return;
  // A source alpha of 0.5 over a frame alpha of 1 gives 0.5 * 1 + 1 * 0.5 = 1; with source alpha
  // as the alpha factor too it would be 0.25 + 0.5 = 0.75.
  context->functions()->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GlStateSnapshot read_gl_state() {
  GlStateSnapshot s;
  s.depth_test = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
  GLboolean mask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  s.depth_writes = mask == GL_TRUE;
  s.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
  s.cull_face = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
  s.lighting = glIsEnabled(GL_LIGHTING) == GL_TRUE;
  glGetIntegerv(GL_BLEND_SRC, &s.blend_src);
  glGetIntegerv(GL_BLEND_DST, &s.blend_dst);
  return s;
}

void set_up_viewport_gl() {
  // A software renderer allocates vertex storage of a draw's size at every draw; returned to the
  // system after each frame, it would be faulted in again by the next.
  keep_freed_memory();
  glClearColor(0.14f, 0.15f, 0.17f, 1.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  // Given under the identity model-view, so the lights stay fixed to the eye.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The fourth component of 1 makes each light a point in eye space; 0 would make it a direction.
  const GLfloat light0_position[] = {120, 150, 200, 1}, light0_diffuse[] = {1, 1, 1, 1},
                light0_specular[] = {0.6f, 0.6f, 0.6f, 1}, light0_ambient[] = {0.18f, 0.18f, 0.2f, 1};
  const GLfloat light1_position[] = {-100, -120, 80, 1}, light1_diffuse[] = {0.45f, 0.48f, 0.52f, 1},
                light1_specular[] = {0.15f, 0.15f, 0.15f, 1}, light1_ambient[] = {0.12f, 0.12f, 0.14f, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, light0_position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, light0_diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, light0_specular);
  glLightfv(GL_LIGHT0, GL_AMBIENT, light0_ambient);
  glLightfv(GL_LIGHT1, GL_POSITION, light1_position);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, light1_diffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, light1_specular);
  glLightfv(GL_LIGHT1, GL_AMBIENT, light1_ambient);
  // Smoothed lines and points carry their edge coverage in alpha, so the smoothing shows only
  // where a step has blending enabled.
  if (smoothing_wanted_here()) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  }
  use_source_over_blending();
}

}  // namespace corvalen::ui
