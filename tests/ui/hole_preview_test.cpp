// The hole preview: ring arithmetic and outline, and its centres against where the hole feature cuts.
#include <gtest/gtest.h>

#include <BRepClass3d_SolidClassifier.hxx>

#include <cmath>

#include "core/features/modeling_context.h"
#include "core/features/hole_feature.h"
#include "core/kernel/planes.h"
#include "core/kernel/primitives.h"
#include "core/kernel/transforms.h"
#include "ui/viewport/hole_preview.h"

namespace corvalen::ui {
namespace {

// Primitives store their points as floats, which is why the checks on them allow 1e-5 or 1e-4
// rather than the finer tolerances used for frames.
gp_Pnt pnt(const Vec3f& p) { return {p[0], p[1], p[2]}; }

// Only the state IN counts. A point on the surface, within 1e-7, is reported as ON and gives
// false, so the points tested are kept well away from the walls.
bool inside(const TopoDS_Shape& solid, const gp_XYZ& point) {
  BRepClass3d_SolidClassifier classifier(solid, gp_Pnt(point), 1e-7);
  return classifier.State() == TopAbs_IN;
}

// 25 / 1.5 is 16.7 and gives 16 turns, with the fraction dropped. 0.5 / 0.4 is 1.25 and is raised
// to 2, and 100 / 1 is held at 20. A depth of 10 with a pitch of 0.1 gives 12, far fewer than the
// 100 of plain division.
TEST(HolePreviewRings, TurnsFromDepthAndPitch) {
  struct Case {
    double depth, pitch;
    int turns;
  };
  for (const Case& c : std::vector<Case>{{25, 1.5, 16}, {0.5, 0.4, 2}, {100, 1, 20}, {10, 0.1, 12}, {3, 2, 2}})
    EXPECT_EQ(hole_preview_turns(c.depth, c.pitch), c.turns) << c.depth << " " << c.pitch;
}

TEST(HolePreviewRings, OutlineOfAThreadedCounterboredHole) {
  HolePreviewFrame f;
  f.centre = gp_Pnt(1, 2, 3);
  f.radius = 5;
  f.depth = 25;
  f.pitch = 1.5;
  f.threaded = true;
  // Adds the ring of the counterbore, which takes index 2 and moves the bottom, the sides and the
  // thread rings up by one.
  f.extra_ring_radius = 8;
  const std::vector<Primitive3D> p = hole_preview_primitives({f});
  ASSERT_EQ(p.size(), 5u + 15u);  // mouth, cross, extra ring, bottom, sides, then 15 rings
  EXPECT_EQ(p[0].points.size(), 45u);
  EXPECT_EQ(p[0].width, 3.2f);
  // The first point lies one radius from the centre along x: 1 + 5 = 6. The small lift along the
  // normal applies to the whole outline, hence 3.08 in the heights below.
  EXPECT_NEAR(pnt(p[0].points[0]).Distance(gp_Pnt(6, 2, 3.08)), 0.0, 1e-5);  // lifted 0.08 mm
  EXPECT_NEAR(pnt(p[1].points[1]).Distance(gp_Pnt(1 + 6.75, 2, 3.08)), 0.0, 1e-5);
  EXPECT_NEAR(p[2].points[0][0], 9.0, 1e-5);
  EXPECT_EQ(p[2].colour, (Rgba{1.0f, 0.75f, 0.2f, 0.9f}));
  EXPECT_EQ(p[3].points.size(), 36u);
  EXPECT_NEAR(p[3].points[0][2], 3.08 - 25, 1e-4);
  EXPECT_EQ(p[4].points.size(), 8u);
  // Sixteen turns divide the depth into steps of 25 / 16 = 1.5625, and rings stand only between
  // them. The fifteenth is at 23.4375 below the mouth, so none coincides with the bottom outline
  // at 25. Each is drawn 0.3 outside the hole's radius of 5.
  for (int k = 1; k <= 15; ++k) {
    const Primitive3D& ring = p[4 + static_cast<std::size_t>(k)];
    EXPECT_EQ(ring.points.size(), 24u);
    EXPECT_NEAR(ring.points[0][2], 3.08 - k * 1.5625, 1e-4);
    EXPECT_NEAR(ring.points[0][0], 1 + 5.3, 1e-4);
  }
}

TEST(HolePreviewFrames, EmptyMapAndMapWithoutBody) {
  EXPECT_TRUE(hole_preview_frames(Value(), {}, {}).empty());
  EXPECT_TRUE(hole_preview_frames(Value::object(), {}, {}).empty());
  // An empty face_origin counts as no face. With no body to measure either, the hole stands at
  // height 20 with its normal along +Z.
  const std::vector<HolePreviewFrame> f =
      hole_preview_frames({{"center_x", 2.0}, {"center_y", 3.0}, {"face_origin", Value::array()},
                           {"hole_type", "Counterbore"}, {"depth", 0.2}},
                          {}, {});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_NEAR(f[0].centre.Distance(gp_Pnt(2, 3, 20)), 0.0, 1e-12);
  EXPECT_NEAR(f[0].normal.Z(), 1.0, 1e-12);
  EXPECT_EQ(f[0].extra_ring_radius, 8.0);  // 1.6 x the diameter, as the feature's default
  EXPECT_EQ(f[0].depth, 0.5);              // the feature's depth floor
}

class HolePreviewAgreement : public ::testing::Test {
 protected:
  // Each preview centre is where the feature's cutter stands: just under it the material is gone,
  // just beside the drawn mouth it is still there.
  void expect_cut_at_preview(const Value& params, std::size_t holes, double radius) {
    // Taken before compute, which puts the drilled solid under "Body 1"; the preview thus sees the
    // same body that the feature starts from.
    const std::vector<HolePreviewFrame> frames = hole_preview_frames(params, context.bodies, context.sketches);
    ASSERT_EQ(frames.size(), holes) << params.dump();
    HoleFeature feature("Hole", params, "");
    ASSERT_TRUE(feature.compute(context)) << feature.error_message;
    const TopoDS_Shape& cut = *context.bodies.find("Body 1");
    for (const HolePreviewFrame& f : frames) {
      EXPECT_NEAR(f.radius, radius, 1e-12);
      // 1 mm below the mouth is within the depth of each hole tested here, the shallowest being 6
      // mm.
      const gp_XYZ below = f.centre.XYZ() - 1.0 * f.normal;
      EXPECT_FALSE(inside(cut, below)) << params.dump();
      // For a radius of 3 the point is 4 mm from the axis. The two side points keep an oversized
      // or shifted cut from passing, which the empty point alone would not.
      EXPECT_TRUE(inside(cut, below + (radius + 1.0) * f.x)) << params.dump();
      EXPECT_TRUE(inside(cut, below - (radius + 1.0) * f.y)) << params.dump();
    }
  }
  ModelingContext context;
};

TEST_F(HolePreviewAgreement, OnATiltedFace) {
  // A box turned 30 degrees about X: its top face is tilted.
  context.bodies.set("Body 1", kernel::moved(kernel::make_box(60, 60, 20, {0, 0, 0}), {0, 0, 0}, {30, 0, 0}));
  // The Z direction turned by 30 degrees about X: (0, -0.5, 0.866).
  const gp_XYZ normal(0, -std::sin(M_PI / 6), std::cos(M_PI / 6));
  // The middle of the untilted top is (0, 0, 20), and turning it about the origin gives 20 times
  // the normal, about (0, -10, 17.3).
  const gp_XYZ top_centre = 20 * normal;
  // The offsets differ in size and sign, so a preview that swapped or mirrored the face's axes
  // would miss the cut.
  expect_cut_at_preview({{"face_origin", {top_centre.X(), top_centre.Y(), top_centre.Z()}},
                         {"face_normal", {normal.X(), normal.Y(), normal.Z()}},
                         {"center_x", 12.0},
                         {"center_y", -7.0},
                         {"diameter", 6.0},
                         {"depth", 8.0}},
                        1, 3.0);
}

TEST_F(HolePreviewAgreement, OnATiltedSketchOneHolePerRecord) {
  const gp_XYZ normal(0, -std::sin(M_PI / 6), std::cos(M_PI / 6));
  context.bodies.set("Body 1", kernel::moved(kernel::make_box(60, 60, 20, {0, 0, 0}), {0, 0, 0}, {30, 0, 0}));
  SketchRecord sketch;
  // The sketch lies in the tilted top face, with its origin in the middle of it.
  sketch.plane = kernel::make_plane(20 * normal, normal);
  // Both a circle and a rectangle give a hole at their centre. Its size comes from the diameter
  // parameter, as the records carry none.
  sketch.entities = Value::array({{{"type", "circle"}, {"center_x", 10.0}, {"center_y", 5.0}},
                                  {{"type", "rectangle"}, {"center_x", -12.0}, {"center_y", -3.0}}});
  context.sketches.set("Sketch 1", sketch);
  expect_cut_at_preview({{"sketch_name", "Sketch 1"}, {"diameter", 4.0}, {"depth", 6.0}}, 2, 2.0);
}

TEST_F(HolePreviewAgreement, WithoutAFaceOnTheBoundingBoxTopAndWithAThreadSize) {
  context.bodies.set("Body 1", kernel::make_box(40, 30, 20, {0, 0, 0}));
  // The thread size must win over the loose values: M12x1.75 gives a radius of 6 and a pitch of
  // 1.75, where the map itself says diameter 3 and pitch 0.5.
  const Value params{{"center_x", 5.0}, {"center_y", -4.0}, {"is_threaded", true}, {"thread_size", "M12x1.75"},
                     {"diameter", 3.0}, {"thread_pitch", 0.5}, {"through_all", true}};
  const std::vector<HolePreviewFrame> frames = hole_preview_frames(params, context.bodies, context.sketches);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NEAR(frames[0].centre.Distance(gp_Pnt(5, -4, 20)), 0.0, 1e-9);
  EXPECT_EQ(frames[0].pitch, 1.75);
  // The span is the longest side of the 40 x 30 x 20 box.
  EXPECT_EQ(frames[0].depth, 60.0);  // through all: the body's span + 20
  expect_cut_at_preview(params, 1, 6.0);
}

}  // namespace
}  // namespace corvalen::ui
