/*
 * Turns construction plane records and the fixed origin planes into lists of coloured primitives,
 * and draws those lists under a translucent GL state. The list builders make no GL calls and place
 * every corner through the plane's frame, so only the two render functions need a current context.
 * Each render function sets the shared state, draws, and then puts back fixed values instead of
 * the ones it found, so callers can't rely on their own settings surviving.
 */
#include "ui/viewport/plane_renderer.h"

#include <GL/gl.h>

#include <array>

#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

Vec3f at(const PlaneFrame& f, double u, double v) { return to_vec3f(f.point_at(u, v)); }

Rgba with_alpha(Rgba c, float a) {
  c.a = a;
  return c;
}

// Half width and half height from the record's `size` (width, height), 120 x 120 by default.
std::array<double, 2> half_size(const Value& record) {
  // The record's size replaces the default only as a pair: with one entry, or a non-number in
  // either of the first two, both sides stay 120 and the halves are 60.
  std::array<double, 2> size{120.0, 120.0};
  const auto it = record.find("size");
  if (it != record.end() && it->is_array() && it->size() >= 2 && is_number((*it)[0]) && is_number((*it)[1]))
    size = {(*it)[0].get<double>(), (*it)[1].get<double>()};
  return {size[0] / 2, size[1] / 2};
}

void add_construction_plane(std::vector<Primitive3D>& out, const Value& record, bool hovered) {
  const PlaneFrame f = stored_plane_frame(record);
  const auto [hw, hh] = half_size(record);
  const Vec3f c0 = at(f, -hw, -hh), c1 = at(f, hw, -hh), c2 = at(f, hw, hh), c3 = at(f, -hw, hh);

  // The corners are listed once in each winding, so the fill has a front face towards a viewer on
  // either side of the plane.
  out.push_back({PrimitiveKind::quads, 1.0f,
                 hovered ? Rgba{0.0f, 0.85f, 1.0f, 0.38f} : Rgba{0.0f, 0.65f, 0.95f, 0.18f},
                 {c0, c1, c2, c3, c3, c2, c1, c0}, {}});
  Primitive3D inner{PrimitiveKind::lines, 0.8f, {0.0f, 0.75f, 1.0f, hovered ? 0.45f : 0.25f}, {}, {}};
  // Doubling the fraction scales it to the half size: with hh = 60, -0.25 gives a line at v = -30,
  // halfway between centre and border.
  for (double fraction : {-0.25, 0.0, 0.25}) {
    inner.points.push_back(at(f, -hw, 2 * fraction * hh));
    inner.points.push_back(at(f, hw, 2 * fraction * hh));
    inner.points.push_back(at(f, 2 * fraction * hw, -hh));
    inner.points.push_back(at(f, 2 * fraction * hw, hh));
  }
  out.push_back(std::move(inner));
  out.push_back({PrimitiveKind::line_loop, hovered ? 2.6f : 1.6f,
                 hovered ? Rgba{0.2f, 0.95f, 1.0f, 1.0f} : Rgba{0.0f, 0.75f, 1.0f, 0.85f},
                 {c0, c1, c2, c3}, {}});
  // The cross has a fixed reach of 14 along each axis, whatever the plane's size.
  out.push_back({PrimitiveKind::lines, 1.4f, {0.0f, 0.85f, 1.0f, 0.7f},
                 {at(f, -14, 0), at(f, 14, 0), at(f, 0, -14), at(f, 0, 14)}, {}});
}

// Of the XY, XZ and YZ tiles.
constexpr std::array<Rgba, kOriginPlanes.size()> kTileColours{{
    {0.0f, 0.72f, 0.95f, 1.0f},
    {0.15f, 0.85f, 0.45f, 1.0f},
    {0.95f, 0.42f, 0.22f, 1.0f},
}};
constexpr float kTileHalf = 50.0f;

// Depth testing stays on so that nearer geometry already drawn still covers the planes, while
// depth writes are off so that a translucent plane doesn't hide what is drawn behind it later.
void set_translucent_state() {
  use_fixed_function_pipeline();
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
}

}  // namespace

std::vector<Primitive3D> construction_plane_primitives(const OrderedMap<Value>& planes,
                                                       const std::string& hovered_plane) {
  std::vector<Primitive3D> out;
  // The check for an empty hovered name keeps a plane whose own key is empty from lighting up when
  // nothing is hovered.
  for (const auto& [name, record] : planes)
    if (record.is_object()) add_construction_plane(out, record, !hovered_plane.empty() && name == hovered_plane);
  return out;
}

std::vector<Primitive3D> origin_plane_tile_primitives(const std::string& hovered_plane) {
  std::vector<Primitive3D> out;
  // The index pairs each plane with its colour, so kTileColours must keep the order of
  // kOriginPlanes.
  for (std::size_t i = 0; i < kOriginPlanes.size(); ++i) {
    const bool hovered = hovered_plane == kOriginPlanes[i].name;
    const PlaneFrame& f = kOriginPlanes[i].frame;
    const Rgba colour = kTileColours[i];
    const std::vector<Vec3f> corners{at(f, -kTileHalf, -kTileHalf), at(f, kTileHalf, -kTileHalf),
                                     at(f, kTileHalf, kTileHalf), at(f, -kTileHalf, kTileHalf)};
    out.push_back({PrimitiveKind::quads, 1.0f, with_alpha(colour, hovered ? 0.55f : 0.22f), corners, {}});
    out.push_back({PrimitiveKind::line_loop, hovered ? 3.0f : 1.8f, with_alpha(colour, hovered ? 1.0f : 0.75f),
                   corners, {}});
    out.push_back({PrimitiveKind::lines, 1.2f, with_alpha(colour, hovered ? 0.85f : 0.45f),
                   {at(f, -kTileHalf, 0), at(f, kTileHalf, 0), at(f, 0, -kTileHalf), at(f, 0, kTileHalf)}, {}});
  }
  return out;
}

void render_construction_planes(const OrderedMap<Value>& planes, const std::string& hovered_plane) {
  if (planes.empty()) return;
  set_translucent_state();
  draw_primitives(construction_plane_primitives(planes, hovered_plane));
  // Depth writes must come back on before the next frame, because glClear leaves the depth buffer
  // unchanged while the mask is off.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

void render_origin_planes_for_picker(SelectionMode selection_mode, const std::string& hovered_plane) {
  // Returning before any GL call leaves the state untouched in the other selection modes.
  if (selection_mode != SelectionMode::plane_picker) return;
  set_translucent_state();
  draw_primitives(origin_plane_tile_primitives(hovered_plane));
  glDepthMask(GL_TRUE);
  glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
}

}  // namespace corvalen::ui
