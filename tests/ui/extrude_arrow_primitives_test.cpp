// The extrude arrow's primitives by the arrow's state: what draws, in which order, width and colour.
#include <gtest/gtest.h>

#include "ui/viewport/extrude_gizmo_draw.h"

namespace corvalen::ui {
namespace {

// The arrow counts as lit when it is hovered or dragged. A lit arrow draws five primitives, with a
// glow copy of the shaft and of the cone each placed before the solid one. An idle arrow draws
// three.
TEST(ExtrudeArrowPrimitives, ShaftConeAndRimWithTheGlowOnlyWhenLit) {
  const struct Case {
    const char* what;
    double distance;
    bool hovered, dragging;
    std::vector<PrimitiveKind> kinds;
    float shaft_width;
    Rgba core;
  } cases[] = {
      {"idle", 30, false, false, {PrimitiveKind::lines, PrimitiveKind::triangles, PrimitiveKind::line_loop}, 3.2f,
       {0.1f, 0.75f, 1.0f, 0.95f}},
      {"cutting", -30, false, false, {PrimitiveKind::lines, PrimitiveKind::triangles, PrimitiveKind::line_loop}, 3.2f,
       {0.95f, 0.22f, 0.22f, 1.0f}},
      {"hovered", 30, true, false,
       {PrimitiveKind::lines, PrimitiveKind::lines, PrimitiveKind::triangles, PrimitiveKind::triangles,
        PrimitiveKind::line_loop},
       4.6f, {0.0f, 0.95f, 1.0f, 1.0f}},
      {"dragged", 30, false, true,
       {PrimitiveKind::lines, PrimitiveKind::lines, PrimitiveKind::triangles, PrimitiveKind::triangles,
        PrimitiveKind::line_loop},
       3.2f, {1.0f, 0.78f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    ExtrudeArrowGizmo gizmo;
    // Activation clears the hover flag, so hovered and dragging are set after it.
    gizmo.set_active(true, {0, 0, 5}, c.distance);
    gizmo.is_hovered = c.hovered;
    gizmo.is_dragging = c.dragging;
    const std::vector<Primitive3D> p = extrude_arrow_primitives(gizmo);
    std::vector<PrimitiveKind> kinds;
    for (const Primitive3D& primitive : p) kinds.push_back(primitive.kind);
    // The order of kinds must match before anything else is checked, because the indices below
    // rely on it and on the list not being short.
    ASSERT_EQ(kinds, c.kinds) << c.what;
    const bool lit = c.hovered || c.dragging;
    // The glow shaft is drawn first when lit, which moves the solid shaft from index 0 to index 1.
    const std::size_t shaft = lit ? 1 : 0;
    EXPECT_EQ(p[shaft].width, c.shaft_width) << c.what;
    EXPECT_EQ(p[shaft].colour, c.core) << c.what;
    // The shaft runs from the base at z = 5 to the base plus the signed distance, so cutting at
    // -30 ends at z = -25.
    EXPECT_EQ(p[shaft].points, (std::vector<Vec3f>{{0, 0, 5}, {0, 0, static_cast<float>(5 + c.distance)}})) << c.what;
    // The solid cone is second from the end in both lists. Its 24 triangles of three points each
    // give 72.
    EXPECT_EQ(p[p.size() - 2].points.size(), 72u) << c.what;  // twelve sides and twelve base triangles
    EXPECT_EQ(p.back().points.size(), 24u) << c.what;
    if (lit) {
      EXPECT_EQ(p[2].points.size(), 36u) << c.what;  // the open halo cone
    }
  }
}

}  // namespace
}  // namespace corvalen::ui
