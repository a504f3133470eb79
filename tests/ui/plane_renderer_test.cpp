// Construction planes and origin plane tiles: primitive lists, the GL state left, and a plane that
// does not hide the body behind it.
#include <gtest/gtest.h>

#include "core/kernel/primitives.h"
#include "core/tessellation/tessellate.h"
#include "support/artifacts.h"
#include "support/gl_probe_widget.h"
#include "ui/viewport/body_renderer.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/plane_renderer.h"

namespace corvalen::ui {
namespace {

using test::GlProbeWidget;
using test::pixel_rgb;

Value plane_record(double z, Value size = Value()) {
  Value record{{"name", "Plane 1"}, {"origin", {0.0, 0.0, z}}, {"normal", {0.0, 0.0, 1.0}},
               {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  // The key is left out altogether when no size is given, which is how the default size gets
  // exercised.
  if (!size.is_null()) record["size"] = size;
  return record;
}

TEST(ConstructionPlanePrimitives, SquareTwiceInnerLinesBorderAndCross) {
  OrderedMap<Value> planes;
  // 40 along x_dir and 20 along y_dir, centred on the origin, so the corners lie at +-20 and +-10.
  // Unequal sides would reveal swapped axes.
  planes.set("Plane 1", plane_record(5, {40.0, 20.0}));
  const std::vector<Primitive3D> p = construction_plane_primitives(planes, "");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].kind, PrimitiveKind::quads);
  // The second four corners are the first four in reverse order. The opposite winding gives the
  // square a front face on either side.
  EXPECT_EQ(p[0].points, (std::vector<Vec3f>{{-20, -10, 5}, {20, -10, 5}, {20, 10, 5}, {-20, 10, 5},
                                              {-20, 10, 5}, {20, 10, 5}, {20, -10, 5}, {-20, -10, 5}}));
  EXPECT_EQ(p[0].colour, (Rgba{0.0f, 0.65f, 0.95f, 0.18f}));
  // 2 directions x 3 lines x 2 end points = 12. The two directions alternate: points 0 and 2 start
  // the first line of each, a quarter of the way in, at v = -10 + 20 / 4 = -5 and u = -20 + 40 / 4
  // = -10.
  EXPECT_EQ(p[1].points.size(), 12u);  // three lines each way
  EXPECT_EQ(p[1].points[0], (Vec3f{-20, -5, 5}));
  EXPECT_EQ(p[1].points[2], (Vec3f{-10, -10, 5}));
  EXPECT_EQ(p[2].kind, PrimitiveKind::line_loop);
  EXPECT_EQ(p[2].width, 1.6f);
  // Both arms are 14 long whatever the side, so along v the cross reaches past the border at 10.
  EXPECT_EQ(p[3].points, (std::vector<Vec3f>{{-14, 0, 5}, {14, 0, 5}, {0, -14, 5}, {0, 14, 5}}));
}

TEST(ConstructionPlanePrimitives, HoveredColoursAndDefaultSize) {
  OrderedMap<Value> planes;
  planes.set("Plane 1", plane_record(0));
  const std::vector<Primitive3D> p = construction_plane_primitives(planes, "Plane 1");
  EXPECT_EQ(p[0].points[2], (Vec3f{60, 60, 0}));  // 120 x 120 without a size
  EXPECT_EQ(p[0].colour, (Rgba{0.0f, 0.85f, 1.0f, 0.38f}));
  EXPECT_EQ(p[1].colour.a, 0.45f);
  EXPECT_EQ(p[2].width, 2.6f);
  EXPECT_EQ(p[2].colour, (Rgba{0.2f, 0.95f, 1.0f, 1.0f}));
}

TEST(OriginPlaneTiles, ThreeTilesInOrderWithHoverAlphas) {
  const std::vector<Primitive3D> p = origin_plane_tile_primitives("XZ Plane");
  // Three primitives for each of three tiles, so the fills are at 0, 3 and 6 and the hovered XZ
  // tile owns 3 to 5. The entries checked at 0, 6 and 7 belong to tiles that are not hovered.
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p[0].colour, (Rgba{0.0f, 0.72f, 0.95f, 0.22f}));
  EXPECT_EQ(p[3].colour, (Rgba{0.15f, 0.85f, 0.45f, 0.55f}));  // hovered fill
  EXPECT_EQ(p[4].width, 3.0f);
  EXPECT_EQ(p[5].colour.a, 0.85f);
  EXPECT_EQ(p[3].points, (std::vector<Vec3f>{{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}));
  EXPECT_EQ(p[6].points[1], (Vec3f{0, 50, -50}));  // YZ: u along +Y, v along +Z
  EXPECT_EQ(p[7].width, 1.8f);
}

TEST(PlaneSteps, StateLeftMatchesTheTable) {
  OrderedMap<Value> planes;
  planes.set("Plane 1", plane_record(0));
  GlStateSnapshot after_planes, after_tiles, without_planes;
  GlProbeWidget probe;
  probe.draw = [&] {
    // Culling starts off so that the call with no planes can be seen to leave it alone; the call
    // with a plane then leaves it on.
    glDisable(GL_CULL_FACE);
    render_construction_planes({}, "");
    without_planes = read_gl_state();
    render_construction_planes(planes, "");
    after_planes = read_gl_state();
    // Runs straight after the planes, so culling is on when it starts and the check below shows
    // that this step turns it off.
    render_origin_planes_for_picker(SelectionMode::plane_picker, "");
    after_tiles = read_gl_state();
  };
  // The lambda runs only now, with a GL context to read from, so the snapshots mean nothing before
  // this call.
  probe.render();
  EXPECT_FALSE(without_planes.cull_face);  // nothing drawn, nothing changed
  EXPECT_TRUE(after_planes.depth_writes && after_planes.cull_face && after_planes.lighting);
  EXPECT_FALSE(after_planes.blend);
  EXPECT_TRUE(after_tiles.depth_writes && after_tiles.lighting);
  // Blending ends disabled, yet the blend function set for it stays behind, as the next two checks
  // require.
  EXPECT_FALSE(after_tiles.blend || after_tiles.cull_face);
  EXPECT_EQ(after_tiles.blend_src, GL_SRC_ALPHA);
  EXPECT_EQ(after_tiles.blend_dst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST(PlaneSteps, TranslucentPlaneDoesNotHideTheBodyOrLaterLinesBehindIt) {
  OrderedMap<MeshData> meshes;
  meshes.set("Body 1", *tessellate_solid(kernel::make_box(40, 30, 20, {0, 0, 0}), 0.05, "Body 1"));
  OrderedMap<Value> planes;
  planes.set("Plane 1", plane_record(40));  // between the eye above and the box
  BodyRenderer bodies;
  BodyView view;
  bool with_plane = false;
  GlProbeWidget probe;
  probe.elevation = 90;
  probe.azimuth = 0;
  probe.distance = 200;
  probe.draw = [&] {
    // The order matters: body, then plane, then line. Had the plane at z = 40 written depth, the
    // line at z = 20.1 would fail the depth test against it.
    bodies.render_bodies(meshes, view);
    if (with_plane) render_construction_planes(planes, "");
    // A later step's line lying under the plane, on the box top.
    use_fixed_function_pipeline();
    glDisable(GL_LIGHTING);
    glLineWidth(3.0f);
    draw_primitives({{PrimitiveKind::lines, 3.0f, {1, 0, 0, 1}, {{-10, 5, 20.1f}, {10, 5, 20.1f}}, {}}});
  };
  const QImage bare = probe.render();
  // The default plane is 120 wide, so its inner lines run at 0 and +-30. (8, -8) is clear of them
  // and shows only the fill over the body.
  const QPoint centre = probe.project({8, -8, 20});  // on the box top, off the plane's lines
  with_plane = true;
  const QImage covered = probe.render();
  test::save_artifact(covered, "construction_plane_over_body");
  const QPoint line_pixel = probe.project({0, 5, 20.1});
  const auto body_bare = pixel_rgb(bare, centre), body_covered = pixel_rgb(covered, centre);
  EXPECT_GT(body_covered[0], 0.6f);  // the body still shows, tinted by the 18 % fill
  // The fill has no red and an alpha of 0.18, so about 82 % of the body's red remains: 0.8 would
  // become 0.66.
  EXPECT_LT(body_covered[0], body_bare[0] + 0.001f);
  // The line is drawn after the plane and so is not tinted by it. High red with low green tells it
  // from the body's own colour.
  EXPECT_GT(pixel_rgb(covered, line_pixel)[0], 0.7f);
  EXPECT_LT(pixel_rgb(covered, line_pixel)[1], 0.5f);
  // `bodies` is declared before `probe` and so outlives it. Its GL resources have to be released
  // here, while the widget's context can still be made current.
  probe.makeCurrent();
  bodies.release();
  probe.doneCurrent();
}

}  // namespace
}  // namespace corvalen::ui
