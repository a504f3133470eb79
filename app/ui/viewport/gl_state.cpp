#include "ui/viewport/gl_state.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

namespace corvalen::ui {

void use_fixed_function_pipeline() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (context == nullptr) return;
  QOpenGLExtraFunctions* gl = context->extraFunctions();
  gl->glUseProgram(0);
  if (context->format().majorVersion() >= 3) gl->glBindVertexArray(0);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  for (GLuint attribute = 0; attribute < 4; ++attribute) gl->glDisableVertexAttribArray(attribute);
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

}  // namespace corvalen::ui
