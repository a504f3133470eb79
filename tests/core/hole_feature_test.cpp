/*
 * Checks holes at three levels: the thread table and ring arithmetic, the cutter solid built from
 * them, and the hole feature drilling a 40 x 30 x 20 mm box. The feature tests compute on a
 * context and then compare the volume removed with a formula, or probe single points to see
 * whether they are still solid. Most cases differ in how the entry point is chosen: from an axis
 * side, a stored face, a face index or a sketch. The expected numbers are derived by hand, so a
 * change to a clamp or a default shows up here as a wrong volume.
 */
#include <gtest/gtest.h>

#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <cmath>

#include "core/features/hole_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/bounds.h"
#include "core/kernel/hole_cutters.h"
#include "core/kernel/planes.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"

namespace corvalen {
namespace {

const double kBoxVolume = 40.0 * 30.0 * 20.0;

// The corner can be moved so that a sketch drawn around the origin lands in the middle of the box.
ModelingContext box_context(const gp_Pnt& corner = gp_Pnt(0, 0, 0)) {
  ModelingContext context;
  context.bodies.set("Body 1", BRepPrimAPI_MakeBox(corner, 40, 30, 20).Shape());
  return context;
}

const TopoDS_Shape& body(const ModelingContext& context) { return *context.bodies.find("Body 1"); }

// True strictly within the material: a point on a face is reported as on the boundary and gives
// false. Probe points therefore have to keep clear of the surfaces.
bool inside(const TopoDS_Shape& solid, const gp_Pnt& point) {
  BRepClass3d_SolidClassifier classifier(solid, point, 1e-7);
  return classifier.State() == TopAbs_IN;
}

// Holds for the 40 x 30 x 20 box alone, wherever it stands, as the starting volume is fixed.
double removed(const ModelingContext& context) { return kBoxVolume - kernel::volume(body(context)); }

TEST(IsoMetricThreads, TableInOrder) {
  ASSERT_EQ(ISO_METRIC_THREADS.size(), 9u);
  EXPECT_EQ(ISO_METRIC_THREADS.front().name, "M3x0.5");
  EXPECT_EQ(ISO_METRIC_THREADS.back().name, "M20x2.5");
  const ThreadSize* m12 = find_iso_metric_thread("M12x1.75");
  ASSERT_NE(m12, nullptr);
  EXPECT_EQ(m12->major_diameter, 12.0);
  EXPECT_EQ(m12->pitch, 1.75);
  // An unknown size gives a null pointer and no nearest match, so a caller has to test for it.
  EXPECT_EQ(find_iso_metric_thread("M7x1.0"), nullptr);
}

// Cutter values with the ring layout expected from them. The step is not part of the layout and is
// checked through the ring spacing and height.
struct ThreadCase {
  std::string label;
  kernel::HoleCutterParams params;
  double core_radius;
  std::size_t rings;
  double first_ring;  // ignored without rings
  double step;
};

class ThreadArithmetic : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadArithmetic, RadiiAndRings) {
  const ThreadCase& c = GetParam();
  const kernel::ThreadLayout layout = kernel::thread_layout(c.params);
  EXPECT_NEAR(layout.core_radius, c.core_radius, 1e-12);
  ASSERT_EQ(layout.ring_centres.size(), c.rings);
  // Without rings there is no first or last centre to read.
  if (c.rings == 0) return;
  EXPECT_NEAR(layout.ring_centres[0], c.first_ring, 1e-12);
  EXPECT_NEAR(layout.ring_height, 0.55 * c.step, 1e-12);
  for (std::size_t i = 1; i < c.rings; ++i)
    EXPECT_NEAR(layout.ring_centres[i] - layout.ring_centres[i - 1], c.step, 1e-9);
  // The lowest ring must end inside the hole. For M12 at depth 20 the last centre is 1.3125 + 9 *
  // 1.75 = 17.0625, and half a ring height more gives about 17.54.
  EXPECT_LE(layout.ring_centres.back() + layout.ring_height / 2, c.params.hole_depth);
}

// The counterbore depth is set for plain holes too; it moves the first ring just when the type
// asks for it, as the cases below show.
kernel::HoleCutterParams threaded(double dia, double pitch, double depth, std::string type = "Simple",
                                double cbore_depth = 5.0) {
  kernel::HoleCutterParams params;
  params.major_dia = dia;
  params.pitch = pitch;
  params.hole_depth = depth;
  params.is_threaded = true;
  params.hole_type = std::move(type);
  params.cbore_depth = cbore_depth;
  return params;
}

// The thread is wanted but not cut, so the bore keeps the full radius of 6 and gets no rings.
kernel::HoleCutterParams not_modelled() {
  kernel::HoleCutterParams params = threaded(12, 1.75, 20);
  params.thread_modeled = false;
  return params;
}

INSTANTIATE_TEST_SUITE_P(
    Holes, ThreadArithmetic,
    ::testing::Values(
        // t = min(1.5, 0.945); rings from 0.75 * 1.75 up to 20 - 0.875
        ThreadCase{"M12_depth20", threaded(12, 1.75, 20), 5.055, 10, 1.3125, 1.75},
        // (59.75 - 0.375) / 0.5 rings would exceed 24: the step is stretched
        ThreadCase{"M3_depth60", threaded(3, 0.5, 60), 1.23, 24, 0.375, 59.375 / 24},
        ThreadCase{"fine_pitch_gives_plain_bore", threaded(6, 0.1, 20), 3.0, 0, 0, 0},
        ThreadCase{"not_modelled", not_modelled(), 6.0, 0, 0, 0},
        // rings start below the stored counterbore depth; step at least 0.4
        ThreadCase{"counterbore_start", threaded(10, 1.5, 25, "Counterbore", 5.0), 4.19, 12, 6.125, 1.5},
        ThreadCase{"small_pitch_step_0_4", threaded(4, 0.3, 10), 2 - 0.162, 23, 0.3, 0.4}),
    [](const auto& test) { return test.param.label; });

// Points are radius and depth. The outline starts 0.5 above the surface so that the cut passes
// cleanly through it, steps in from radius 8 to 5 at the counterbore floor and returns to the axis
// at the bottom.
TEST(HoleCutter, ProfileIsTheUnionOutline) {
  kernel::HoleCutterParams params;
  params.major_dia = 10;
  params.hole_depth = 20;
  params.hole_type = "Counterbore";
  params.cbore_dia = 16;
  params.cbore_depth = 5;
  const std::vector<gp_XY> profile = kernel::hole_profile(params);
  const std::vector<gp_XY> expected{{0, -0.5}, {8, -0.5}, {8, 5}, {5, 5}, {5, 20}, {0, 20}};
  // Must stop the test on a mismatch, since the loop indexes both lists by the expected length.
  ASSERT_EQ(profile.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(profile[i].X(), expected[i].X(), 1e-12) << i;
    EXPECT_NEAR(profile[i].Y(), expected[i].Y(), 1e-12) << i;
  }
}

TEST(HoleCutter, ThreadedCutterIsOneValidSolidBetweenCoreAndMajorBore) {
  const kernel::HoleCutterParams params = threaded(12, 1.75, 20);
  const TopoDS_Shape cutter = kernel::build_hole_cutter_at_plane(kernel::xy_plane(), 0, 0, params);
  EXPECT_TRUE(kernel::is_valid(cutter));
  const double v = kernel::volume(cutter);
  // Core bore plus ten cones of height g between radii 6 and 5.055 (over the core).
  const double g = 0.55 * 1.75, R = 6, r = 5.055;
  // 20.5 is the depth plus the 0.5 above the surface. The part of each cone inside the core is
  // subtracted so it is not counted twice: about 1645.7 + 153.4 = 1799.1.
  const double expected = M_PI * r * r * 20.5 + 10 * (M_PI * g * (R * R + R * r + r * r) / 3 - M_PI * r * r * g);
  EXPECT_NEAR(v, expected, 1e-3 * expected);
  const kernel::Bounds box = kernel::bounding_box(cutter);
  // On the XY plane the cutter runs down along -Z, so the depth appears as a negative Z.
  EXPECT_NEAR(box.min.Z(), -20, 1e-6);
  EXPECT_NEAR(box.max.Z(), 0.5, 1e-6);
  EXPECT_NEAR(box.max.X(), 6, 1e-3);
}

// A hole in the middle of the top face and the volume it should take from the box.
struct CutterCase {
  std::string label;
  HoleParams params;
  double removed;
};

class HoleVolumes : public ::testing::TestWithParam<CutterCase> {};

TEST_P(HoleVolumes, MatchAnalyticValues) {
  ModelingContext context = box_context();
  HoleFeature hole("Hole", GetParam().params);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  EXPECT_TRUE(kernel::is_valid(body(context)));
  // The tolerance grows with the volume: about 0.157 for the plain through hole of 1570.8.
  EXPECT_NEAR(removed(context), GetParam().removed, 1e-4 * GetParam().removed);
}

// The base for the cases below. The point (20, 15) is the middle of the top face, so even the wide
// heads stay within the box.
HoleParams through(std::string type, double diameter = 10.0) {
  HoleParams p;
  p.diameter = diameter;
  p.through_all = true;
  p.center_x = 20;
  p.center_y = 15;
  p.hole_type = std::move(type);
  return p;
}

HoleParams blind(double depth) {
  HoleParams p = through("Simple");
  p.through_all = false;
  p.depth = depth;
  return p;
}

HoleParams small_counterbore() {
  HoleParams p = through("Counterbore");
  p.cbore_diameter = 8;  // widened to the major radius + 0.2
  return p;
}

HoleParams steep_countersink() {
  HoleParams p = through("Countersink");
  p.csink_angle = 170;  // half angle clamped to 80 degrees
  return p;
}

// Height of a cone narrowing from radius 8 to 5 at a half angle of 80 degrees, about 0.53. At 45
// degrees it would be 3, as in the 90 degree case.
const double h80 = 3.0 / std::tan(80.0 * M_PI / 180.0);

// The cone volumes use h * (64 + 40 + 25) / 3, from 8 * 8, 8 * 5 and 5 * 5, and the bore takes the
// remaining depth. At 90 degrees that is about 405.3 + 1335.2 = 1740.4.
INSTANTIATE_TEST_SUITE_P(
    Box40x30x20, HoleVolumes,
    ::testing::Values(
        CutterCase{"simple_through", through("Simple"), M_PI * 25 * 20},
        CutterCase{"blind_depth_8", blind(8), M_PI * 25 * 8},
        CutterCase{"depth_0_2_becomes_0_5", blind(0.2), M_PI * 25 * 0.5},
        CutterCase{"counterbore", through("Counterbore"), M_PI * 64 * 5 + M_PI * 25 * 15},
        CutterCase{"counterbore_radius_widened", small_counterbore(), M_PI * 5.2 * 5.2 * 5 + M_PI * 25 * 15},
        CutterCase{"countersink_90", through("Countersink"), M_PI * 3 * (64 + 40 + 25) / 3 + M_PI * 25 * 17},
        CutterCase{"countersink_170_clamped", steep_countersink(),
                   M_PI * h80 * (64 + 40 + 25) / 3 + M_PI * 25 * (20 - h80)}),
    [](const auto& test) { return test.param.label; });

TEST(Hole, ThreadedThroughHoleUsesTheTableAndStaysValid) {
  ModelingContext context = box_context();
  HoleParams p = through("Simple");
  p.is_threaded = true;
  // The table's 12 mm must replace the stored 10 mm. A plain 10 mm bore removes 1570.8, less than
  // the core bore's 1605.6, so the lower bound below would catch it.
  p.thread_size = "M12x1.75";
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  EXPECT_TRUE(kernel::is_valid(body(context)));
  const double r = 6 - 0.945;
  EXPECT_GT(removed(context), M_PI * r * r * 20 + 1.0);
  EXPECT_LT(removed(context), M_PI * 36 * 20 - 1.0);
  // A plain bore would leave 7 faces, so this many shows that the rings were really cut.
  EXPECT_GT(kernel::indexed_faces(body(context)).size(), 20u);
}

TEST(Hole, ThreadSizeNotInTableKeepsStoredDiameterAndPitch) {
  ModelingContext context = box_context();
  HoleParams p = through("Simple", 8.0);
  p.is_threaded = true;
  p.thread_size = "M7x1.0";
  p.thread_modeled = false;  // a plain bore of the stored diameter
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  // With the size unknown the stored 8 mm stands: pi * 16 * 20, about 1005.3.
  EXPECT_NEAR(removed(context), M_PI * 16 * 20, 1e-2);
}

struct PlacementCase {
  std::string label;
  Value parameters;  // over the constructor defaults; diameter 4, depth 5
  gp_Pnt entry;      // centre of the hole on the surface
  gp_Vec into;       // drilling direction
};

class HolePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HolePlacement, DrillsAtTheExpectedPlace) {
  const PlacementCase& c = GetParam();
  ModelingContext context = box_context();
  HoleFeature hole("Hole", HoleParams{});
  // The values are written into the parameter map after construction, so these cases test what
  // compute reads from the map.
  hole.edit_parameters()["diameter"] = 4.0;
  hole.edit_parameters()["depth"] = 5.0;
  for (const auto& [key, value] : c.parameters.items()) hole.edit_parameters()[key] = value;
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  // The hole is 5 deep, so 4.5 along the axis must be empty and 5.5 solid. Together they fix both
  // the direction and the depth.
  EXPECT_FALSE(inside(body(context), c.entry.Translated(c.into * 4.5)));
  EXPECT_TRUE(inside(body(context), c.entry.Translated(c.into * 5.5)));
  // Turning the components round by one place gives a direction at right angles to the axis, such
  // as (0, -1, 0) for (0, 0, -1). That works because the drilling directions here follow the main
  // axes. At 2.2 the probe is just outside the radius of 2.
  EXPECT_TRUE(inside(body(context), c.entry.Translated(c.into * 2.0).Translated(gp_Vec(c.into.Y(), c.into.Z(), c.into.X()) * 2.2)));
  EXPECT_NEAR(removed(context), M_PI * 4 * 5, 1e-3);
}

// Looks the index up by position, because the order of the faces is decided by the kernel. The top
// has its centre at Z 20 and the sides at 10.
int top_face_index() {
  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(BRepPrimAPI_MakeBox(40, 30, 20).Shape());
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (kernel::face_center(faces[i]).Z() > 19.9) return static_cast<int>(i);
  return -1;
}

// An axis side measures from the world origin: on +Y, v runs along -Z, so -10 means Z 10. A face
// index measures from the centre of the face, so 5 gives X 20 + 5 = 25. A normal of length 2 must
// not change the depth. The box has faces 0 to 5, so index 6 falls back to the axis.
INSTANTIATE_TEST_SUITE_P(
    Box40x30x20, HolePlacement,
    ::testing::Values(
        PlacementCase{"top_by_default", {{"center_x", 10.0}, {"center_y", 5.0}}, gp_Pnt(10, 5, 20), gp_Vec(0, 0, -1)},
        // Z min side: normal -Z, so v runs along (-Z) x (+X) = -Y
        PlacementCase{"lower_case_minus_z", {{"axis", "-z"}, {"center_x", 10.0}, {"center_y", -5.0}},
                      gp_Pnt(10, 5, 0), gp_Vec(0, 0, 1)},
        // X min side: u along +Y, v along (-X) x (+Y) = -Z
        PlacementCase{"x_minus_side", {{"axis", "X-"}, {"center_x", 15.0}, {"center_y", -10.0}},
                      gp_Pnt(0, 15, 10), gp_Vec(1, 0, 0)},
        // the side letter must come first; the minus still picks the minimum
        PlacementCase{"leading_minus_is_z_min", {{"axis", "-X"}, {"center_x", 10.0}, {"center_y", -5.0}},
                      gp_Pnt(10, 5, 0), gp_Vec(0, 0, 1)},
        PlacementCase{"plus_y_side", {{"axis", "Y"}, {"center_x", 20.0}, {"center_y", -10.0}},
                      gp_Pnt(20, 30, 10), gp_Vec(0, -1, 0)},
        // stored +X face: x by the face frame rule is +Y, v is +Z
        PlacementCase{"stored_face",
                      {{"face_origin", {40, 15, 10}}, {"face_normal", {2, 0, 0}}, {"center_x", 5.0}, {"center_y", 2.0}},
                      gp_Pnt(40, 20, 12), gp_Vec(-1, 0, 0)},
        PlacementCase{"zero_normal_falls_through",
                      {{"face_origin", {40, 15, 10}}, {"face_normal", {0, 0, 0}}, {"center_x", 5.0}, {"center_y", 5.0}},
                      gp_Pnt(5, 5, 20), gp_Vec(0, 0, -1)},
        PlacementCase{"face_index_top", {{"face_index", top_face_index()}, {"center_x", 5.0}},
                      gp_Pnt(25, 15, 20), gp_Vec(0, 0, -1)},
        PlacementCase{"face_index_out_of_range", {{"face_index", 6}, {"axis", "-Z"}, {"center_x", 3.0}, {"center_y", -3.0}},
                      gp_Pnt(3, 3, 0), gp_Vec(0, 0, 1)}),
    [](const auto& test) { return test.param.label; });

// The plane lies at Z 20 with its x along +X and its normal up, so sketch coordinates are world X
// and Y.
SketchRecord sketch_on_top(Value entities) {
  SketchRecord record;
  record.plane = kernel::make_plane({0, 0, 20}, {1, 0, 0}, {0, 0, 1});
  record.entities = std::move(entities);
  return record;
}

TEST(Hole, SketchShapesGiveOneHoleEach) {
  // The box is centred on the origin to leave room for the negative coordinates of the sketch.
  ModelingContext context = box_context(gp_Pnt(-20, -15, 0));
  context.sketches.set("Sketch 1", sketch_on_top(Value::array({
                                       {{"type", "circle"}, {"center_x", 10.0}, {"center_y", 5.0}, {"radius", 3.0}},
                                       {{"type", "line"}, {"x1", 0.0}},
                                       {{"type", "circle"}, {"center_x", -10.0}, {"center_y", 5.0}, {"radius", 3.0}},
                                       {{"type", "rectangle"}, {"center_x", 0.0}, {"center_y", -7.0}},
                                   })));
  HoleParams p;
  p.diameter = 4;
  p.through_all = true;
  p.center_x = 15;  // replaced by the sketch's points
  p.sketch_name = "Sketch 1";
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  // Two circles and a rectangle give three holes, and the line gives none. The size is the
  // feature's 4 mm and not the circles' 6 mm: 3 * pi * 4 * 20, about 754.
  EXPECT_NEAR(removed(context), 3 * M_PI * 4 * 20, 1e-2);
  for (const gp_Pnt& centre : {gp_Pnt(10, 5, 10), gp_Pnt(-10, 5, 10), gp_Pnt(0, -7, 10)})
    EXPECT_FALSE(inside(body(context), centre));
  // The feature's own centre must stay solid, as the sketch's points take its place.
  EXPECT_TRUE(inside(body(context), gp_Pnt(15, 0, 10)));
}

TEST(Hole, SketchWithoutShapesDrillsTheSinglePointOnItsPlane) {
  ModelingContext context = box_context();
  // A slot is not one of the shapes that place a hole, so its centre is ignored and the feature's
  // own point is used.
  SketchRecord sketch = sketch_on_top(Value::array({{{"type", "slot"}, {"center_x", 1.0}}}));
  sketch.plane = kernel::make_plane({0, 30, 0}, {1, 0, 0}, {0, 1, 0});  // the back face, drilled along -Y
  context.sketches.set("Sketch 1", sketch);
  HoleParams p;
  p.diameter = 4;
  p.depth = 5;
  p.center_x = 20;
  p.center_y = -10;  // v runs along -Z on this plane
  p.sketch_name = "Sketch 1";
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  // The entry is at (20, 30, 10) and the hole reaches back to Y 25, so Y 27 lies within it.
  EXPECT_FALSE(inside(body(context), gp_Pnt(20, 27, 10)));
}

TEST(Hole, SurfaceRecordIsNotASketch) {
  ModelingContext context = box_context();
  // Adds the faces of the body to the context's sketches under generated names, which is how a
  // face can end up as a sketch name.
  context.sync_body_surfaces();
  ASSERT_TRUE(context.sketches.contains("Body 1: Top Face (+Z = 20.0 mm)"));
  HoleParams p;
  p.diameter = 4;
  p.depth = 5;
  p.center_x = 7;
  p.center_y = -7;
  // The bottom side is chosen to tell the two readings apart. Drilled from below, the hole fills Z
  // 0 to 5 and the probe at Z 2 is empty; drilled from the top face it would still be solid.
  p.axis = "-Z";
  p.sketch_name = "Body 1: Top Face (+Z = 20.0 mm)";
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  EXPECT_FALSE(inside(body(context), gp_Pnt(7, 7, 2)));
}

TEST(Hole, Failures) {
  ModelingContext empty;
  HoleFeature hole("Hole", HoleParams{});
  EXPECT_FALSE(hole.compute(empty));
  EXPECT_EQ(hole.error_message, "No 3D bodies available to create hole in.");

  ModelingContext context = box_context();
  const TopoDS_Shape before = body(context);
  HoleParams miss;
  // The box ends at X 40, so the cutter misses it. That is an error and not a silent success, and
  // the body must stay the same shape.
  miss.center_x = 100;
  HoleFeature missing("Hole", miss);
  EXPECT_FALSE(missing.compute(context));
  EXPECT_EQ(missing.error_message, "Hole does not intersect the body.");
  EXPECT_TRUE(body(context).IsSame(before));
}

TEST(Hole, NamedBodyMissingFallsBackToTheLastBody) {
  ModelingContext context = box_context();
  // Placed straight above the first body, so a through hole that went beyond its own target would
  // show up in the volume of "Body 1".
  context.bodies.set("Body 2", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 100), 40, 30, 20).Shape());
  HoleParams p = through("Simple");
  p.body_name = "Gone";
  HoleFeature hole("Hole", p);
  ASSERT_TRUE(hole.compute(context)) << hole.error_message;
  // The last body loses pi * 25 * 20, which leaves about 22429.2 of 24000.
  EXPECT_NEAR(kernel::volume(*context.bodies.find("Body 2")), kBoxVolume - M_PI * 25 * 20, 1e-2);
  EXPECT_NEAR(kernel::volume(body(context)), kBoxVolume, 1e-6);
}

TEST(Hole, ConstructorStoresEveryKeyInOrder) {
  HoleFeature hole;
  EXPECT_EQ(hole.name, "Hole");
  std::vector<std::string> keys;
  for (const auto& item : hole.parameters.items()) keys.push_back(item.key());
  // Both the set of keys and their order are fixed here, so a new parameter has to be added at its
  // place in this list.
  EXPECT_EQ(keys, (std::vector<std::string>{"body_name", "diameter", "depth", "through_all", "center_x", "center_y",
                                            "axis", "face_index", "face_origin", "face_normal", "sketch_name",
                                            "hole_type", "cbore_diameter", "cbore_depth", "csink_diameter",
                                            "csink_angle", "is_threaded", "thread_size", "thread_pitch",
                                            "thread_modeled"}));
  EXPECT_TRUE(hole.parameters["diameter"].is_number_float());
  // An unset face is stored as null and not left out, so the key is there even when no face was
  // chosen.
  EXPECT_TRUE(hole.parameters["face_index"].is_null());
}

}  // namespace
}  // namespace corvalen
