/*
 * Runs fillet and chamfer features on a 40 x 30 x 20 mm box and compares the result with volumes
 * and face counts worked out by hand. A test builds a context holding the box, computes a feature
 * on it and reads the body back from the same context, since a successful compute replaces the
 * body there. Failures are checked through the exact error message and, for oversized blends,
 * through the body staying the same shape. The last test leaves the features aside and checks how
 * an edge is found again by midpoint and length.
 */
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>

#include <algorithm>
#include <cmath>

#include "core/features/fillet_chamfer_features.h"
#include "core/features/modeling_context.h"
#include "core/kernel/fillet_chamfer.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"

namespace corvalen {
namespace {

const double kBoxVolume = 40.0 * 30.0 * 20.0;

// A new box per call, so a blend made in one case cannot reach the next.
ModelingContext box_context() {
  ModelingContext context;
  context.bodies.set("Body 1", BRepPrimAPI_MakeBox(40, 30, 20).Shape());
  return context;
}

// The name must exist, as the result of the lookup is dereferenced unchecked. The reference is
// into the context, so read it again after a compute.
const TopoDS_Shape& body(const ModelingContext& context, const std::string& name = "Body 1") {
  return *context.bodies.find(name);
}

// Volume a fillet of radius r takes from a straight convex right-angle edge of length l.
double fillet_loss(double r, double l) { return (1.0 - M_PI / 4.0) * r * r * l; }

// One 16 mm blend would fit on the 30 mm side, but two facing ones need 32 mm, hence the message
// about overlap.
const std::string kFilletOverlap16 =
    "Cannot create 16 mm fillets on the selected edges at the same time: the opposing or adjacent fillets "
    "overlap and consume the face between them. Try a smaller radius or filleting the edges separately.";
// 35 mm is more than the whole 30 mm side, so not even one blend fits and the message blames the
// size itself.
const std::string kFilletTooLarge35 =
    "Cannot create 35 mm fillet on the selected edge(s): the radius is too large for the adjacent face width "
    "or conflicts with opposing geometry. Try reducing the fillet radius.";
// The chamfer sentences are worded differently from the fillet ones, so they are written out and
// not built from a shared template.
const std::string kChamferOverlap16 =
    "Cannot create 16 mm chamfers on the selected edges simultaneously: the opposing or adjacent chamfers "
    "overlap and consume the face between them. Try a smaller chamfer distance.";
const std::string kChamferTooLarge35 =
    "Cannot create 35 mm chamfer on the selected edge(s): the distance is too large for the adjacent face "
    "width or conflicts with opposing geometry. Try reducing the chamfer distance.";

// One blend of the four upright edges. The expected volume also picks the branch of the test, so a
// case that should succeed needs a value above 0 and an empty message.
struct VerticalCase {
  bool chamfer;
  double size;
  double expected_volume;  // 0 when the feature must fail
  std::string message;
};

class VerticalEdges : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalEdges, BlendsOrExplainsWhy) {
  const VerticalCase& c = GetParam();
  ModelingContext context = box_context();
  // Copying a shape copies a handle to the same underlying geometry, which is what lets IsSame
  // below tell an untouched body from a rebuilt one.
  const TopoDS_Shape before = body(context);
  std::unique_ptr<BaseFeature> feature;
  if (c.chamfer)
    feature = std::make_unique<ChamferFeature>("Chamfer", ChamferParams{{}, c.size, "vertical", {}});
  else
    feature = std::make_unique<FilletFeature>("Fillet", FilletParams{{}, c.size, "vertical", {}});

  bool ok = feature->compute(context);
  // Compared before the branch, so a success must also leave the message empty.
  EXPECT_EQ(feature->error_message, c.message);
  if (c.expected_volume > 0) {
    ASSERT_TRUE(ok);
    EXPECT_TRUE(kernel::is_valid(body(context)));
    EXPECT_NEAR(kernel::volume(body(context)), c.expected_volume, 0.5);
    // The six sides of the box and one new face for each of the four edges.
    EXPECT_EQ(kernel::indexed_faces(body(context)).size(), 10u);
  } else {
    EXPECT_FALSE(ok);
    // An equal copy would not pass: a failed blend must leave the very same shape in the context.
    EXPECT_TRUE(body(context).IsSame(before));
  }
}

// At 5 mm a fillet takes about 0.2146 * 25 * 20 = 107.3 from an edge, leaving about 23570.8 of
// 24000. A chamfer takes 0.5 * 25 * 20 = 250 from an edge, leaving 23000.
INSTANTIATE_TEST_SUITE_P(
    Box40x30x20, VerticalEdges,
    ::testing::Values(VerticalCase{false, 5.0, kBoxVolume - 4 * fillet_loss(5, 20), ""},
                      VerticalCase{false, 16.0, 0, kFilletOverlap16},
                      VerticalCase{false, 35.0, 0, kFilletTooLarge35},
                      VerticalCase{true, 5.0, kBoxVolume - 4 * 0.5 * 5 * 5 * 20, ""},
                      VerticalCase{true, 16.0, 0, kChamferOverlap16},
                      VerticalCase{true, 35.0, 0, kChamferTooLarge35}));

TEST(Fillet, IndicesOutOfRangeAreSkippedAndRepeatsUsedOnce) {
  for (const std::vector<int>& indices : {std::vector<int>{2, 99}, std::vector<int>{2, 2, -1}}) {
    ModelingContext context = box_context();
    // Measured before the compute, because the fillet shortens or replaces the edges of the box.
    const double length = kernel::edge_signature(kernel::indexed_edges(body(context))[2]).length;
    // The selection says "all", yet the index list wins: one edge is rounded and the box goes from
    // 6 to 7 faces.
    FilletFeature fillet("Fillet", FilletParams{{}, 3.0, "all", indices});
    ASSERT_TRUE(fillet.compute(context)) << fillet.error_message;
    EXPECT_EQ(kernel::indexed_faces(body(context)).size(), 7u);
    EXPECT_NEAR(kernel::volume(body(context)), kBoxVolume - fillet_loss(3, length), 0.05);
  }
}

TEST(Fillet, AStoredIndexMustBeWhole) {
  ModelingContext context = box_context();
  // 2.0 is written as a fraction but is whole, so it counts as index 2. 1e12 is whole too, and is
  // skipped as out of range although it would not fit a 32-bit int.
  FilletFeature whole("Fillet", Value::parse(R"({"radius": 3.0, "edge_indices": [2.0, 1e12]})"), "");
  ASSERT_TRUE(whole.compute(context)) << whole.error_message;
  EXPECT_EQ(kernel::indexed_faces(body(context)).size(), 7u);
  for (const char* indices : {"[2.5]", R"(["2"])", "[true]"}) {
    ModelingContext fresh = box_context();
    FilletFeature fraction("Fillet", Value::parse(std::string(R"({"radius": 3.0, "edge_indices": )") + indices + "}"),
                           "");
    // A wrong kind of index is thrown out of compute as a ParameterError, unlike the failures
    // elsewhere here, which return false and set the message.
    try {
      fraction.compute(fresh);
      ADD_FAILURE() << indices << " was taken as an index";
    } catch (const ParameterError& error) {
      EXPECT_STREQ(error.what(), "Edge indices must be whole numbers.") << indices;
    }
  }
}

TEST(Fillet, AllEdgesGiveTheRoundedBox) {
  ModelingContext context = box_context();
  FilletFeature fillet("Fillet", FilletParams{{}, 2.0, "all", {}});
  ASSERT_TRUE(fillet.compute(context)) << fillet.error_message;
  // Inner box dilated by a sphere of radius 2.
  const double a = 36, b = 26, c = 16, r = 2;
  // The terms are the inner box, the slabs on its six sides, the quarter cylinders along its edges
  // and the eight corner pieces, which make one ball: 14976 + 7712 + 980.2 + 33.5, about 23701.7.
  const double expected =
      a * b * c + 2 * r * (a * b + b * c + c * a) + M_PI * r * r * (a + b + c) + 4.0 / 3.0 * M_PI * r * r * r;
  EXPECT_NEAR(kernel::volume(body(context)), expected, 0.5);
  // 6 flat sides, 12 rounded edges and 8 rounded corners.
  EXPECT_EQ(kernel::indexed_faces(body(context)).size(), 26u);
  EXPECT_TRUE(kernel::is_valid(body(context)));
}

TEST(Chamfer, HorizontalFilterTakesEveryNonVerticalEdge) {
  ModelingContext context = box_context();
  ChamferFeature chamfer("Chamfer", ChamferParams{{}, 1.0, "horizontal", {}});
  ASSERT_TRUE(chamfer.compute(context)) << chamfer.error_message;
  // The box has four edges around the top and four around the bottom, and each gives one new face.
  EXPECT_EQ(kernel::indexed_faces(body(context)).size(), 6u + 8u);
  EXPECT_TRUE(kernel::is_valid(body(context)));
}

TEST(EdgeBlend, FailuresBeforeAnyKernelWork) {
  struct Case {
    bool chamfer;
    double size;
    std::string selection;
    bool with_body;
    std::string message;
  };
  // The third row has both a bad size and no body, which fixes the order: the size is checked
  // first. An empty index list with "selected" counts as nothing selected.
  const Case cases[] = {
      {false, 0.0, "all", true, "Fillet radius must be greater than 0 mm."},
      {true, -1.0, "all", true, "Chamfer distance must be greater than 0 mm."},
      {false, 0.0, "all", false, "Fillet radius must be greater than 0 mm."},
      {false, 2.0, "all", false, "No bodies available to fillet."},
      {true, 1.5, "all", false, "No bodies available to chamfer."},
      {false, 2.0, "selected", true, "No edges selected to fillet."},
      {true, 1.5, "selected", true, "No edges selected to chamfer."},
  };
  for (const Case& c : cases) {
    ModelingContext context = c.with_body ? box_context() : ModelingContext();
    std::unique_ptr<BaseFeature> feature;
    if (c.chamfer)
      feature = std::make_unique<ChamferFeature>("Chamfer", ChamferParams{{}, c.size, c.selection, {}});
    else
      feature = std::make_unique<FilletFeature>("Fillet", FilletParams{{}, c.size, c.selection, {}});
    EXPECT_FALSE(feature->compute(context));
    EXPECT_EQ(feature->error_message, c.message);
  }
}

// The box has 12 edges, numbered 0 to 11, so 12 is the first index out of range. A list was given
// but nothing in it fits, which gets another message than an empty selection.
TEST(EdgeBlend, NoMatchingEdgesWhenEveryIndexIsOutOfRange) {
  ModelingContext context = box_context();
  FilletFeature fillet("Fillet", FilletParams{{}, 1.0, "selected", {12, 40}});
  EXPECT_FALSE(fillet.compute(context));
  EXPECT_EQ(fillet.error_message, "No matching edges found to fillet.");
  ModelingContext round;
  // The seam of a sphere is an arc from pole to pole and not a straight upright edge, so
  // "vertical" finds nothing.
  round.bodies.set("Ball", BRepPrimAPI_MakeSphere(10).Shape());
  ChamferFeature chamfer("Chamfer", ChamferParams{{}, 1.0, "vertical", {}});
  EXPECT_FALSE(chamfer.compute(round));
  EXPECT_EQ(chamfer.error_message, "No matching edges found to chamfer.");
}

TEST(EdgeBlend, MessagesPrintTheSizeInItsShortestForm) {
  ModelingContext context = box_context();
  FilletFeature fillet("Fillet", FilletParams{{}, 15.5, "vertical", {}});
  EXPECT_FALSE(fillet.compute(context));
  // Finding the text at position 0 means the message starts with it. Two 15.5 mm fillets need 31
  // mm of the 30 mm side, so this is the overlap message.
  EXPECT_EQ(fillet.error_message.rfind("Cannot create 15.5 mm fillets on the selected edges at the same time:", 0), 0u);
  // The same context can be used again because the failed fillet left the box as it was.
  ChamferFeature chamfer("Chamfer", ChamferParams{{}, 35.25, "vertical", {}});
  EXPECT_FALSE(chamfer.compute(context));
  EXPECT_EQ(chamfer.error_message.rfind("Cannot create 35.25 mm chamfer on the selected edge(s):", 0), 0u);
}

TEST(EdgeBlend, NamedBodyMissingFallsBackToTheLastBody) {
  ModelingContext context = box_context();
  context.bodies.set("Body 2", BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 10, 10, 10).Shape());
  FilletFeature fillet("Fillet", FilletParams{std::string("Gone"), 1.0, "vertical", {}});
  ASSERT_TRUE(fillet.compute(context)) << fillet.error_message;
  // The first body must stay untouched. The second loses 4 * 0.2146 * 10, about 8.6 of its 1000.
  EXPECT_NEAR(kernel::volume(body(context, "Body 1")), kBoxVolume, 1e-6);
  EXPECT_NEAR(kernel::volume(body(context, "Body 2")), 1000 - 4 * fillet_loss(1, 10), 0.01);
}

TEST(EdgeBlend, ConstructorStoresKeysInOrderWithAnEmptyListAsAbsent) {
  FilletFeature fillet;
  EXPECT_EQ(fillet.parameters.dump(),
            R"({"body_name":null,"radius":2.0,"selection_type":"all","edge_indices":null})");
  // The whole number 2 is stored as 2.0, and the indices keep the order given and are not sorted.
  ChamferFeature chamfer("Chamfer", ChamferParams{std::string("Body 1"), 2, "selected", {4, 1}});
  EXPECT_EQ(chamfer.parameters.dump(),
            R"({"body_name":"Body 1","length":2.0,"selection_type":"selected","edge_indices":[4,1]})");
  EXPECT_EQ(chamfer.feature_type, FeatureType::CHAMFER);
}

// Midpoints moved by 0.5 mm still lead back to the same edge, while 0.8 mm is too far.
TEST(MatchEdgeOnSolid, FindsTheNearestEdgeOfSimilarLength) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
  const std::vector<TopoDS_Edge> edges = kernel::indexed_edges(box);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    kernel::EdgeSignature s = kernel::edge_signature(edges[i]);
    std::optional<TopoDS_Edge> found =
        kernel::match_edge_on_solid(box, s.midpoint.Translated(gp_Vec(0.5, 0, 0)), s.length);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->IsSame(edges[i]));
  }
  kernel::EdgeSignature s = kernel::edge_signature(edges[0]);
  EXPECT_FALSE(kernel::match_edge_on_solid(box, s.midpoint.Translated(gp_Vec(0, 0, 0.8)), s.length));
  // The allowed length difference is max(2.0, 35 % of the target length).
  EXPECT_TRUE(kernel::match_edge_on_solid(box, s.midpoint, s.length * 0.8));
  // For an edge of 20, a target of 16 differs by 4 and 5.6 is allowed, so the check above finds
  // it. A target of 10 differs by 10 with 3.5 allowed, so this one does not.
  EXPECT_FALSE(kernel::match_edge_on_solid(box, s.midpoint, s.length * 0.5));
  EXPECT_TRUE(kernel::match_edge_on_solid(box, s.midpoint, s.length - 2.0));
}

}  // namespace
}  // namespace corvalen
