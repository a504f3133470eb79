/*
 * Tests the features that combine, mirror, move, scale and shell bodies by running them in a
 * Document and measuring the bodies left behind. Most tests add one or more primitives, add the
 * operation under test, then read its error_message, where an empty string means success, and look
 * the result up by name in doc.bodies. Expected volumes and bounds follow from simple box
 * arithmetic. The last two tests instead load recorded feature histories and move the timeline
 * over the shell step, comparing the body before and after a shell that must fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <TopExp_Explorer.hxx>

#include "core/document/document.h"
#include "core/features/body_operation_features.h"
#include "core/features/feature_registry.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "core/kernel/booleans.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// Makes a cube centred on the origin in X and Y with its base at the origin's Z, so size 10 at
// (20, 0, 0) spans X 15 to 25, Y -5 to 5 and Z 0 to 10. Without a body name each cube becomes a
// new body.
std::unique_ptr<BoxFeature> box(double size, gp_XYZ origin, std::optional<std::string> body = {}) {
  return std::make_unique<BoxFeature>("Box", BoxParams{size, size, size, origin.X(), origin.Y(), origin.Z(), body});
}

// "Body 1": the default 40 x 30 x 20 box; "Body 2": a 10 mm cube overlapping its +X side by half.
void two_overlapping_bodies(Document& doc) {
  // The names follow the order of adding, so the large box must come first to be "Body 1". It
  // spans X -20 to 20, Y -15 to 15 and Z 0 to 20.
  doc.add_feature(std::make_unique<BoxFeature>());
  doc.add_feature(box(10, {20, 0, 0}));
}

// Returns -1 for a missing body, a value no real volume comes near, so a comparison with an
// expected volume fails instead of dereferencing a null pointer.
double body_volume(const Document& doc, const std::string& name) {
  const TopoDS_Shape* body = doc.bodies.find(name);
  return body ? kernel::volume(*body) : -1.0;
}

// The comparison is on the dumped text, so it pins the key names, their order and the value types
// as well as the defaults. Renaming or reordering a parameter breaks it.
TEST(CombineFeature, ConstructorDefaults) {
  EXPECT_EQ(CombineFeature().parameters.dump(),
            R"({"target_body":"Body 1","tool_body":"Body 2","operation":"Join","keep_tools":false})");
}

// The cube overlaps the box in X 15 to 20, a piece of 5 x 10 x 10 = 500. Join gives 24000 + 1000 -
// 500 = 24500, Cut gives 24000 - 500 = 23500 and Intersect gives 500.
TEST(CombineFeature, OperationsGiveTheExpectedVolumes) {
  struct Case {
    const char* operation;
    bool keep_tools;
    double volume;
  } cases[] = {{"Join", false, 24500}, {"Cut", false, 23500}, {"Intersect", true, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    Document doc;
    two_overlapping_bodies(doc);
    BaseFeature& combine =
        doc.add_feature(std::make_unique<CombineFeature>("Combine", CombineParams{"Body 1", "Body 2", c.operation, c.keep_tools}));
    // Stops the test on failure, because the check further down dereferences the body it finds.
    ASSERT_EQ(combine.error_message, "");
    EXPECT_NEAR(body_volume(doc, "Body 1"), c.volume, 1e-6);
    EXPECT_TRUE(kernel::is_valid(*doc.bodies.find("Body 1")));
    // The tool body is used up by the operation unless keep_tools is set, whichever operation
    // runs.
    EXPECT_EQ(doc.bodies.contains("Body 2"), c.keep_tools);
  }
}

// Each failure must leave all three bodies in place, the tool included, although keep_tools is
// false. The last case names two bodies that exist but do not touch: "Body 3" spans X 97.5 to
// 102.5, far from the box's side at 20, so their intersection is empty.
TEST(CombineFeature, FailuresLeaveEveryBody) {
  struct Case {
    CombineParams params;
    const char* message;
  } cases[] = {
      {{"Nope", "Body 2", "Join", false}, "Target body 'Nope' not found."},
      {{"Body 1", "Gone", "Join", false}, "Tool body 'Gone' not found."},
      {{"Body 1", "Body 1", "Join", false}, "Target and tool body must differ."},
      {{"Body 1", "Body 2", "Union", false}, "Unknown operation 'Union'."},
      {{"Body 1", "Body 3", "Intersect", false}, "Boolean operation produced an empty or invalid solid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Document doc;
    two_overlapping_bodies(doc);
    doc.add_feature(box(5, {100, 0, 0}));  // "Body 3", apart from the others
    BaseFeature& combine = doc.add_feature(std::make_unique<CombineFeature>("Combine", c.params));
    EXPECT_EQ(combine.error_message, c.message);
    EXPECT_EQ(doc.bodies.size(), 3u);
    // 24000 is the untouched box; a join that had gone through would give 24500.
    EXPECT_NEAR(body_volume(doc, "Body 1"), 24000, 1e-6);
  }
}

TEST(CombineFeature, AbsentBodiesAreNotFound) {
  Document doc;
  two_overlapping_bodies(doc);
  // An empty parameter object carries no body names at all. The feature reads the missing target
  // as an empty name and reports it, rather than falling back to the defaults or to some other
  // body.
  BaseFeature& combine = doc.add_feature(std::make_unique<CombineFeature>("Combine", Value::object(), ""));
  EXPECT_EQ(combine.error_message, "Target body '' not found.");
}

// The documents are empty, so each feature must report the missing body itself. The last case has
// no body either, yet gets the message about its factor: the factor is checked before the body,
// and 0.00005 already counts as zero.
TEST(BodyOperations, NoBodyMessages) {
  struct Case {
    // A maker rather than a feature, because the document takes ownership of what it is given and
    // a const case could not hand over a feature of its own.
    std::function<std::unique_ptr<BaseFeature>()> make;
    const char* message;
  } cases[] = {
      {[] { return std::make_unique<MirrorFeature>(); }, "No 3D bodies available to mirror."},
      {[] { return std::make_unique<MoveFeature>(); }, "No 3D bodies available to move."},
      {[] { return std::make_unique<ScaleFeature>(); }, "No 3D bodies available to scale."},
      {[] { return std::make_unique<ShellFeature>(); }, "No 3D bodies available to shell."},
      {[] { return std::make_unique<ScaleFeature>("Scale", ScaleParams{{}, 0.00005}); }, "Scale factor cannot be zero."},
  };
  for (const Case& c : cases) {
    Document doc;
    EXPECT_EQ(doc.add_feature(c.make()).error_message, c.message);
  }
}

// As for the combine feature, the exact text matters: 0.0 and 0 differ here, and a null body_name
// means that no body was chosen.
TEST(BodyOperations, ConstructorDefaults) {
  EXPECT_EQ(MirrorFeature().parameters.dump(), R"({"body_name":null,"plane":"YZ","join_with_original":true})");
  EXPECT_EQ(MoveFeature().parameters.dump(),
            R"({"body_name":null,"dx":0.0,"dy":0.0,"dz":0.0,"rx":0.0,"ry":0.0,"rz":0.0,"copy":false})");
  EXPECT_EQ(ScaleFeature().parameters.dump(), R"({"body_name":null,"factor":1.0})");
  EXPECT_EQ(ShellFeature().parameters.dump(),
            R"({"body_name":null,"thickness":2.0,"open_face_index":null,"open_top":true})");
}

// The cube spans Y 15 to 25, so its mirror image about the XZ plane spans -25 to -15. The plane
// name is given in lower case to show that case does not matter.
TEST(MirrorFeature, SeparateMirrorIsAddedAndThenReplaced) {
  Document doc;
  doc.add_feature(box(10, {0, 20, 0}));
  // The second mirror has the same source and so the same result name. It must overwrite "Body
  // 1_Mirror" rather than add a third body.
  for (int i = 0; i < 2; ++i)
    doc.add_feature(std::make_unique<MirrorFeature>("Mirror", MirrorParams{std::string("Body 1"), "xz", false}));
  EXPECT_EQ(doc.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 1_Mirror"}));
  kernel::Bounds b = kernel::bounding_box(*doc.bodies.find("Body 1_Mirror"));
  EXPECT_NEAR(b.min.Y(), -25, 1e-6);
  EXPECT_NEAR(b.max.Y(), -15, 1e-6);
  EXPECT_NEAR(body_volume(doc, "Body 1_Mirror"), 1000, 1e-6);
}

// "Missing" names no body, so the mirror falls back to the last one, "Body 2", at X 25 to 35. Its
// image about YZ lies at -35 to -25 and the two do not touch, so the joined body has two pieces, 2
// x 1000 in volume, under one name. "Body 1" must stay as it was.
TEST(MirrorFeature, JoinWithOriginalAboutTheDefaultPlane) {
  Document doc;
  doc.add_feature(box(10, {5, 0, 0}));
  doc.add_feature(box(10, {30, 0, 0}));  // last body: the default
  BaseFeature& mirror = doc.add_feature(std::make_unique<MirrorFeature>("Mirror", MirrorParams{std::string("Missing")}));
  ASSERT_EQ(mirror.error_message, "");
  EXPECT_NEAR(body_volume(doc, "Body 2"), 2000, 1e-6);
  EXPECT_NEAR(body_volume(doc, "Body 1"), 1000, 1e-6);
  kernel::Bounds b = kernel::bounding_box(*doc.bodies.find("Body 2"));
  EXPECT_NEAR(b.min.X(), -35, 1e-6);
  EXPECT_NEAR(b.max.X(), 35, 1e-6);
  EXPECT_TRUE(kernel::is_valid(*doc.bodies.find("Body 2")));
}

// The box's Z range 0 to 20 moves up to 10 to 30 in the copy, while the source still starts at 0.
TEST(MoveFeature, CopyKeepsTheSource) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  MoveParams params;
  params.dz = 10;
  params.copy = true;
  doc.add_feature(std::make_unique<MoveFeature>("Move", params));
  EXPECT_EQ(doc.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 1_Copy"}));
  kernel::Bounds b = kernel::bounding_box(*doc.bodies.find("Body 1_Copy"));
  EXPECT_NEAR(b.min.Z(), 10, 1e-6);
  EXPECT_NEAR(b.max.Z(), 30, 1e-6);
  EXPECT_NEAR(kernel::bounding_box(*doc.bodies.find("Body 1")).min.Z(), 0, 1e-6);
}

// A quarter turn about Z swaps the box's sides, giving X -15 to 15 and Y -20 to 20, and the shift
// then gives X 85 to 115. Translating first would swing the box round to Y 80 to 120 instead.
TEST(MoveFeature, RotationTurnsAboutTheOriginThenTranslates) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  MoveParams params;
  params.rz = 90;
  params.dx = 100;
  doc.add_feature(std::make_unique<MoveFeature>("Move", params));
  kernel::Bounds b = kernel::bounding_box(*doc.bodies.find("Body 1"));
  EXPECT_NEAR(b.min.X(), 85, 1e-6);
  EXPECT_NEAR(b.max.X(), 115, 1e-6);
  EXPECT_NEAR(b.min.Y(), -20, 1e-6);
  EXPECT_NEAR(b.max.Y(), 20, 1e-6);
  EXPECT_NEAR(body_volume(doc, "Body 1"), 24000, 1e-6);
}

// Volume goes with the cube of the factor: 24000 x 8 = 192000 and 24000 / 8 = 3000. A factor of -1
// reflects through the origin, so Z 0 to 20 becomes -20 to 0, and the solid must still be valid
// with a positive volume.
TEST(ScaleFeature, UniformScaleAboutTheOrigin) {
  struct Case {
    double factor;
    double volume;
    double min_z, max_z;
  } cases[] = {{2.0, 192000, 0, 40}, {0.5, 3000, 0, 10}, {-1.0, 24000, -20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    Document doc;
    doc.add_feature(std::make_unique<BoxFeature>());
    BaseFeature& scale = doc.add_feature(std::make_unique<ScaleFeature>("Scale", ScaleParams{{}, c.factor}));
    ASSERT_EQ(scale.error_message, "");
    const TopoDS_Shape& body = *doc.bodies.find("Body 1");
    EXPECT_NEAR(kernel::volume(body), c.volume, 1e-6);
    EXPECT_TRUE(kernel::is_valid(body));
    kernel::Bounds b = kernel::bounding_box(body);
    EXPECT_NEAR(b.min.Z(), c.min_z, 1e-6);
    EXPECT_NEAR(b.max.Z(), c.max_z, 1e-6);
  }
}

TEST(ShellFeature, OpenTopAndClosedWalls) {
  struct Case {
    const char* label;
    ShellParams params;
    double volume;
    // An open cavity joins the outer surface in a single shell, while an enclosed void has a shell
    // of its own, so a closed wall gives two.
    int shells;
  } cases[] = {
      // Outer 40 x 30 x 20 less the cavity 36 x 26 x 18 open at the top.
      {"open top", ShellParams{{}, 2.0, {}, true}, 24000 - 36 * 26 * 18, 1},
      // Outer less the enclosed void 36 x 26 x 16.
      {"closed", ShellParams{{}, 2.0, {}, false}, 24000 - 36 * 26 * 16, 2},
      // Face index out of range falls back to the top face; a negative thickness is its magnitude.
      {"index out of range", ShellParams{{}, -2.0, 99, true}, 24000 - 36 * 26 * 18, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Document doc;
    doc.add_feature(std::make_unique<BoxFeature>());
    BaseFeature& shell = doc.add_feature(std::make_unique<ShellFeature>("Shell", c.params));
    ASSERT_EQ(shell.error_message, "");
    const TopoDS_Shape& body = *doc.bodies.find("Body 1");
    EXPECT_NEAR(kernel::volume(body), c.volume, 1e-3);
    EXPECT_TRUE(kernel::is_valid(body));
    // Counted apart from the shells, since a stray second solid would also add a shell.
    EXPECT_EQ(kernel::solid_count(body), 1);
    int shells = 0;
    for (TopExp_Explorer ex(body, TopAbs_SHELL); ex.More(); ex.Next()) ++shells;
    EXPECT_EQ(shells, c.shells);
  }
}

TEST(ShellFeature, OpenFaceIndexPicksTheFace) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  // Face 0 of a box is its -X side: the cavity then runs the full 38 mm in X.
  doc.add_feature(std::make_unique<ShellFeature>("Shell", ShellParams{{}, 2.0, 0, true}));
  // The floor and the top both stay here, so the cavity is 20 - 2 - 2 = 16 high, and only the +X
  // wall shortens it in X, to 40 - 2 = 38.
  EXPECT_NEAR(body_volume(doc, "Body 1"), 24000 - 38 * 26 * 16, 1e-3);
}

// Two 15 mm walls use up the whole 30 mm depth in Y, so no cavity is left whether the top is open
// or not.
TEST(ShellFeature, TooThickFailsAndKeepsTheBody) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  for (bool open_top : {true, false}) {
    SCOPED_TRACE(open_top);
    // The second shell goes into the same document as the failed first one, so the body must also
    // come through a failed feature unchanged.
    BaseFeature& shell = doc.add_feature(std::make_unique<ShellFeature>("Shell", ShellParams{{}, 15.0, {}, open_top}));
    EXPECT_EQ(shell.error_message, "Shell failed: wall thickness may be too large for this geometry.");
    EXPECT_NEAR(body_volume(doc, "Body 1"), 24000, 1e-6);
  }
}

// Where the kernel's offset of a drilled body goes wrong, its outcome varies from run to run: a wall
// that ignores the hole (about one run in three), or a closed wall beside a stray piece of the
// countersink's cone, in an order that changes. Either way the shell fails, every time.
TEST(ShellFeature, ClosedWallsTheKernelGetsWrongFailEveryTime) {
  constexpr double kPi = 3.14159265358979323846;
  // An undrilled sphere takes a 26 mm closed wall without trouble, leaving a void of radius 40 -
  // 26 = 14. This shows that thickness alone does not cause the failures below.
  Document solid;
  solid.add_feature(std::make_unique<SphereFeature>("Sphere", SphereParams{40.0, 0, 0, 0, {}}));
  BaseFeature& hollow = solid.add_feature(std::make_unique<ShellFeature>("Shell", ShellParams{{}, 26.0, {}, false}));
  ASSERT_EQ(hollow.error_message, "");
  EXPECT_NEAR(body_volume(solid, "Body 1"), 4.0 / 3.0 * kPi * (40.0 * 40.0 * 40.0 - 14.0 * 14.0 * 14.0), 1.0);

  struct Case {
    const char* what;
    // The body to measure, by the name it has in the document. In the first case that is the name
    // given in the sphere's own parameters.
    const char* body;
    const char* history;
  };
  const Case cases[] = {
      {"a 26.01 mm wall over a tapped hole near a sphere's side", "Missing Body",
       R"json([{"feature_id": "soak0", "name": "box 1", "feature_type": "box", "parameters": {"length": 14.33, "width": 5.28, "height": 100000.0, "origin_x": 100000.0, "origin_y": 12.47, "origin_z": -27.5, "body_name": null}, "suppressed": false}, {"feature_id": "soak1", "name": "sphere 2", "feature_type": "sphere", "parameters": {"radius": 39.38, "origin_x": 32.66, "origin_y": 12.55, "origin_z": 39.41, "body_name": "Missing Body"}, "suppressed": false}, {"feature_id": "soak2", "name": "hole 3", "feature_type": "hole", "parameters": {"body_name": "Body 2", "diameter": 3.4, "depth": 3.35, "through_all": true, "center_x": -0.001, "center_y": -35.36, "axis": "Y", "face_index": null, "face_origin": [10.541432677016886, 12.649338647748266, 5.473145436560792], "face_normal": null, "sketch_name": "Missing Sketch", "hole_type": "Tapped", "cbore_diameter": 38.55, "cbore_depth": 27.45, "csink_diameter": 32.1, "csink_angle": 370.35, "is_threaded": true, "thread_size": "M7x0.9", "thread_pitch": 13.77, "thread_modeled": true}, "suppressed": false}, {"feature_id": "soak3", "name": "shell 4", "feature_type": "shell", "parameters": {"body_name": "Body 3", "thickness": 26.01, "open_face_index": null, "open_top": false}, "suppressed": false}])json"},
      {"a 2 mm wall of a sphere 100 m up, drilled through with a countersink", "Body 1",
       R"json([{"feature_id": "soak1", "name": "sphere 2", "feature_type": "sphere", "parameters": {"radius": 32.8, "origin_x": -7.23, "origin_y": 27.73, "origin_z": 100000.0, "body_name": null}, "suppressed": false}, {"feature_id": "soak4", "name": "hole 5", "feature_type": "hole", "parameters": {"body_name": null, "diameter": 13.75, "depth": 5.62, "through_all": true, "center_x": -3.05, "center_y": 33.39, "axis": "", "face_index": null, "face_origin": null, "face_normal": [21.61794749666292, -17.03084136133866, 11.294381325461444], "sketch_name": "Missing Sketch", "hole_type": "Countersink", "cbore_diameter": 12.51, "cbore_depth": 21, "csink_angle": 100000.0, "is_threaded": false, "thread_pitch": 38.2}, "suppressed": false}, {"feature_id": "soak5", "name": "shell 6", "feature_type": "shell", "parameters": {"body_name": null, "thickness": 2, "open_face_index": null, "open_top": false}, "suppressed": false}])json"},
  };
  for (const Case& c : cases) {
    const Value history = Value::parse(c.history);
    const int shell = static_cast<int>(history.size()) - 1;
    // The outcome varies, so one pass proves little. At one wrong wall in three runs, six
    // independent runs would meet it about 91 times in 100, as 1 - (2/3)^6 is 0.91.
    for (int run = 0; run < 6; ++run) {
      SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(run));
      Document drilled;
      // Filling the list directly leaves the computing to the single recompute below. The timeline
      // index counts the features that are active, so setting it to the shell's own index first
      // builds everything before the shell and not the shell itself.
      for (const Value& data : history) drilled.features.push_back(create_feature_from_dict(data));
      drilled.timeline_index = shell;
      drilled.recompute();
      const double before = body_volume(drilled, c.body);
      // Moving one step on brings in the shell, whose message and effect on the body are read
      // next.
      drilled.set_timeline_index(shell + 1);
      EXPECT_EQ(drilled.features[static_cast<std::size_t>(shell)]->error_message,
                "Shell failed: wall thickness may be too large for this geometry.");
      // The tolerance is relative to the body's size. If the body were missing, before would be -1
      // and the tolerance negative, which no difference can meet, so the check would fail.
      EXPECT_NEAR(body_volume(drilled, c.body), before, 1e-6 * before);
    }
  }
}

// Two 100 m cylinders joined in a V, opened at a side face: the kernel's offset loops without end
// inside its edge-face intersection, so the time limit ends it and the body stays as it was.
TEST(ShellFeature, AnOffsetTheKernelDoesNotFinishStopsAtTheTimeLimit) {
  const Value history = Value::parse(R"json([{"feature_id": "c1", "name": "Cylinder", "feature_type": "cylinder", "parameters": {"radius": 28.78, "height": 100000.0, "origin_x": -1.26, "origin_y": 27.94, "origin_z": 12.95}, "suppressed": false}, {"feature_id": "m1", "name": "Move", "feature_type": "move", "parameters": {"body_name": "Body 1", "dx": -18.0, "dy": -16.05, "dz": -0.001, "rx": -243.78, "ry": -167.35, "rz": -201.29, "copy": false}, "suppressed": false}, {"feature_id": "m2", "name": "Mirror", "feature_type": "mirror", "parameters": {"body_name": "Body 1", "plane": "UV", "join_with_original": true}, "suppressed": false}, {"feature_id": "s1", "name": "Shell", "feature_type": "shell", "parameters": {"body_name": "Body 1", "thickness": 12.89, "open_face_index": 8, "open_top": false}, "suppressed": false}])json");
  Document doc;
  for (const Value& data : history) doc.features.push_back(create_feature_from_dict(data));
  // The three features before the shell are built first, to have the joined body's volume for
  // comparison.
  doc.timeline_index = 3;
  doc.recompute();
  const double before = body_volume(doc, "Body 1");
  // Rules out the -1 of a missing body, so that the later comparison has a real solid behind it.
  ASSERT_GT(before, 0.0);
  // This call runs the shell and returns only once the time limit has ended the offset, so the
  // test takes about ten seconds or more.
  doc.set_timeline_index(4);
  EXPECT_EQ(doc.features[3]->error_message, "Shell failed: the modelling kernel did not finish the walls within 10 seconds.");
  EXPECT_NEAR(body_volume(doc, "Body 1"), before, 1e-6 * before);
  // An interrupted offset must not leave a half-built shape behind, so validity is checked as well
  // as volume.
  EXPECT_TRUE(kernel::is_valid(*doc.bodies.find("Body 1")));
}

}  // namespace
}  // namespace corvalen
