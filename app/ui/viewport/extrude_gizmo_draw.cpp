/*
 * Turns the state of an extrude arrow into coloured primitives and draws them. The list is built
 * without any GL call, from the arrow's base and tip, its distance and its hover and drag flags;
 * draw then sets the GL state and hands the list to draw_primitives. List order matters because
 * blending is on: the glow line comes before the shaft and the halo before the cone, so each
 * bright core lies over its own glow.
 */
#include "ui/viewport/extrude_gizmo_draw.h"

#include <cmath>
#include <numbers>

#include <GL/gl.h>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

// The core colours the shaft and the cone, the glow the wider line and the larger cone around
// them.
struct ArrowColours {
  Rgba core;
  Rgba glow;
};

ArrowColours arrow_colours(const ExtrudeArrowGizmo& gizmo) {
  if (gizmo.distance < 0) return {{0.95f, 0.22f, 0.22f, 1.0f}, {1.0f, 0.35f, 0.35f, 0.45f}};
  if (gizmo.is_dragging) return {{1.0f, 0.78f, 0.0f, 1.0f}, {1.0f, 0.9f, 0.2f, 0.55f}};
  if (gizmo.is_hovered) return {{0.0f, 0.95f, 1.0f, 1.0f}, {0.2f, 0.98f, 1.0f, 0.5f}};
  return {{0.1f, 0.75f, 1.0f, 0.95f}, {0.1f, 0.75f, 1.0f, 0.3f}};
}

Vec3 unit_or(const Vec3& v, const Vec3& fallback) {
  // A vector of length 0.0001 or less has no usable direction, and dividing by its length could
  // give infinities, so the fallback stands in.
  double len = length(v);
  return len > 0.0001 ? (1.0 / len) * v : fallback;
}

// The plane across the arrow at `centre`: its x axis from +Y when the arrow runs along Z, else +Z.
PlaneFrame cone_base(const Vec3& centre, const Vec3& d) {
  // The cross product below shrinks towards zero as the reference nears the arrow's direction. A z
  // component above 0.85 means the arrow lies within about 32 degrees of the Z axis, and there +Y
  // is used.
  Vec3 reference = std::abs(d[2]) > 0.85 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
  Vec3 u = unit_or(cross(reference, d), {1, 0, 0});
  return {centre, d, u, unit_or(cross(d, u), {0, 1, 0})};
}

Vec3f rim_point(const PlaneFrame& base, double radius, double angle_deg) {
  return to_vec3f(base.circle_point(radius, angle_deg * std::numbers::pi / 180.0));
}

// Twelve triangles from the tip to the rim of the base circle; with `closed`, twelve more close the
// base, facing away from the tip.
std::vector<Vec3f> cone_triangles(const Vec3& tip, const PlaneFrame& base, double radius, bool closed) {
  std::vector<Vec3f> points;
  for (int a = 0; a < 360; a += 30) {
    points.insert(points.end(), {to_vec3f(tip), rim_point(base, radius, a), rim_point(base, radius, a + 30)});
    // The rim points are taken in the opposite order to the side triangle's, which reverses the
    // winding.
    if (closed)
      points.insert(points.end(),
                    {to_vec3f(base.origin), rim_point(base, radius, a + 30), rim_point(base, radius, a)});
  }
  return points;
}

}  // namespace

std::vector<Primitive3D> extrude_arrow_primitives(const ExtrudeArrowGizmo& gizmo) {
  const ArrowColours colours = arrow_colours(gizmo);
  const bool lit = gizmo.is_hovered || gizmo.is_dragging;
  const Vec3 base = to_vec3(gizmo.base_pos);
  const Vec3 tip = gizmo.get_tip_pos();
  const std::vector<Vec3f> shaft{to_vec3f(base), to_vec3f(tip)};
  std::vector<Primitive3D> out;
  if (lit) out.emplace_back(PrimitiveKind::lines, 6.5f, colours.glow, shaft);
  out.emplace_back(PrimitiveKind::lines, gizmo.is_hovered ? 4.6f : 3.2f, colours.core, shaft);

  constexpr double kRadius = 4.2, kHeight = 9.5;
  // With base and tip in one place the cone still gets an axis, +Z.
  const Vec3 d = unit_or(tip - base, {0, 0, 1});
  const PlaneFrame cone = cone_base(tip - kHeight * d, d);
  // The halo shares the cone's tip but is larger: its base lies 9.5 * 1.2 = 11.4 behind the tip
  // and its radius is 4.2 * 1.35 = 5.67.
  if (lit)
    out.emplace_back(PrimitiveKind::triangles, 1.0f, colours.glow,
                     cone_triangles(tip, cone_base(tip - kHeight * 1.2 * d, d), kRadius * 1.35, false));
  out.emplace_back(PrimitiveKind::triangles, 1.0f, colours.core, cone_triangles(tip, cone, kRadius, true));

  Primitive3D rim(PrimitiveKind::line_loop, 2.0f, {0.1f, 0.12f, 0.16f, 0.9f});
  // Steps of 15 degrees give 24 points; the line loop joins the last to the first, so 360 is not
  // added.
  for (int a = 0; a < 360; a += 15) rim.points.push_back(rim_point(cone, kRadius, a));
  out.push_back(std::move(rim));
  return out;
}

void ExtrudeArrowGizmo::draw() const {
  if (!visible) return;
  // draw_primitives sets neither lighting nor blending, so both are set here, and they stay as set
  // on return.
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  use_source_over_blending();
  draw_primitives(extrude_arrow_primitives(*this));
}

}  // namespace corvalen::ui
