// GL drawing of the extrude arrow: glow, shaft, halo cone, cone and rim outline.
#include <cmath>
#include <numbers>

#include <GL/gl.h>

#include "ui/viewport/extrude_gizmo.h"
#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

using Rgba = std::array<float, 4>;

struct ArrowColors {
  Rgba core;
  Rgba glow;
};

ArrowColors arrow_colors(const ExtrudeArrowGizmo& gizmo) {
  if (gizmo.distance < 0) return {{0.95f, 0.22f, 0.22f, 1.0f}, {1.0f, 0.35f, 0.35f, 0.45f}};
  if (gizmo.is_dragging) return {{1.0f, 0.78f, 0.0f, 1.0f}, {1.0f, 0.9f, 0.2f, 0.55f}};
  if (gizmo.is_hovered) return {{0.0f, 0.95f, 1.0f, 1.0f}, {0.2f, 0.98f, 1.0f, 0.5f}};
  return {{0.1f, 0.75f, 1.0f, 0.95f}, {0.1f, 0.75f, 1.0f, 0.3f}};
}

Vec3 unit_or(const Vec3& v, const Vec3& fallback) {
  double len = length(v);
  return len > 0.0001 ? (1.0 / len) * v : fallback;
}

struct ConeFrame {
  Vec3 u, v;
};

ConeFrame cone_frame(const Vec3& d) {
  Vec3 reference = std::abs(d[2]) > 0.85 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
  Vec3 u = unit_or(cross(reference, d), {1, 0, 0});
  return {u, unit_or(cross(d, u), {0, 1, 0})};
}

Vec3 rim_point(const Vec3& centre, const ConeFrame& f, double radius, double angle_deg) {
  double a = angle_deg * std::numbers::pi / 180.0;
  return centre + radius * (std::cos(a) * f.u + std::sin(a) * f.v);
}

void vertex(const Vec3& p) { glVertex3d(p[0], p[1], p[2]); }
void color(const Rgba& c) { glColor4f(c[0], c[1], c[2], c[3]); }

void line(const Vec3& a, const Vec3& b, float width, const Rgba& c) {
  glLineWidth(width);
  color(c);
  glBegin(GL_LINES);
  vertex(a);
  vertex(b);
  glEnd();
}

}  // namespace

void ExtrudeArrowGizmo::draw() const {
  if (!visible) return;
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  use_source_over_blending();

  const ArrowColors colors = arrow_colors(*this);
  const bool lit = is_hovered || is_dragging;
  const Vec3 base = to_vec3(base_pos);
  const Vec3 tip = get_tip_pos();
  if (lit) line(base, tip, 6.5f, colors.glow);
  line(base, tip, is_hovered ? 4.6f : 3.2f, colors.core);

  constexpr double kRadius = 4.2, kHeight = 9.5;
  const Vec3 d = unit_or(tip - base, {0, 0, 1});
  const ConeFrame frame = cone_frame(d);
  const Vec3 centre = tip - kHeight * d;
  if (lit) {
    const Vec3 halo_centre = tip - kHeight * 1.2 * d;
    color(colors.glow);
    glBegin(GL_TRIANGLES);
    for (int a = 0; a < 360; a += 30) {
      vertex(tip);
      vertex(rim_point(halo_centre, frame, kRadius * 1.35, a));
      vertex(rim_point(halo_centre, frame, kRadius * 1.35, a + 30));
    }
    glEnd();
  }
  color(colors.core);
  glBegin(GL_TRIANGLES);
  for (int a = 0; a < 360; a += 30) {
    vertex(tip);
    vertex(rim_point(centre, frame, kRadius, a));
    vertex(rim_point(centre, frame, kRadius, a + 30));
    vertex(centre);
    vertex(rim_point(centre, frame, kRadius, a + 30));
    vertex(rim_point(centre, frame, kRadius, a));
  }
  glEnd();

  glLineWidth(2.0f);
  color({0.1f, 0.12f, 0.16f, 0.9f});
  glBegin(GL_LINE_LOOP);
  for (int a = 0; a < 360; a += 15) vertex(rim_point(centre, frame, kRadius, a));
  glEnd();
}

}  // namespace corvalen::ui
