/*
 * Tests the document's history with features whose compute step is a small lambda, so each test
 * decides whether a feature succeeds, fails, throws or crashes. Features stand in order and the
 * marker counts how many of them are active; computing those fills the document's bodies and
 * sketches, the rest are suppressed, and change callbacks then hear of it. The last tests turn to
 * the pieces underneath: the modeling context that features write into, with its body names and
 * surface records, and the saved form of a feature.
 */
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/document/document.h"
#include "core/features/modeling_context.h"
#include "lambda_feature.h"

namespace corvalen {
namespace {

using testing::LambdaFeature;

std::unique_ptr<LambdaFeature> noop(const std::string& name, FeatureType type = FeatureType::BOX) {
  return std::make_unique<LambdaFeature>(name, type, [](LambdaFeature&, ModelingContext&) { return true; });
}

// A feature that adds a named box body.
std::unique_ptr<LambdaFeature> box_body(const std::string& name, const std::string& body) {
  // The name is captured by value because the lambda runs after this function has returned. An
  // empty one asks the context for a free name, Body 1 in an empty document.
  return std::make_unique<LambdaFeature>(name, FeatureType::BOX, [body](LambdaFeature&, ModelingContext& c) {
    c.bodies.set(body.empty() ? c.get_or_create_body_name() : body, BRepPrimAPI_MakeBox(10, 10, 10).Shape());
    return true;
  });
}

std::unique_ptr<LambdaFeature> sketch_record(const std::string& name, Value params = Value::object()) {
  return std::make_unique<LambdaFeature>(
      name, FeatureType::SKETCH,
      [](LambdaFeature& f, ModelingContext& c) {
        // This lambda sets no visibility, so what the visibility test reads was decided by the
        // document.
        SketchRecord r;
        r.feature_id = f.feature_id;
        c.sketches.set(f.name, r);
        return true;
      },
      std::move(params));
}

std::vector<std::string> names(const Document& doc) {
  std::vector<std::string> out;
  for (const auto& f : doc.features) out.push_back(f->name);
  return out;
}

// Adding features can notify too, so tests that do so note the count first and compare the
// difference.
struct CountingDocument : ::testing::Test {
  Document doc;
  int notifications = 0;
  void SetUp() override { doc.add_change_callback([this] { ++notifications; }); }
};

TEST_F(CountingDocument, NewDocumentIsEmptyAndSettingMarkerToZeroNotifiesNobody) {
  EXPECT_EQ(doc.name, "Untitled");
  EXPECT_EQ(doc.timeline_index, 0);
  doc.set_timeline_index(0);
  EXPECT_EQ(notifications, 0);
}

TEST_F(CountingDocument, AddingBeforeRolledBackFeaturesInsertsAtMarker) {
  doc.add_feature(noop("A"), false);
  doc.add_feature(noop("B"), false);
  doc.add_feature(noop("C"));
  doc.set_timeline_index(1);
  // The marker is an insertion point: at 1, D goes in between A and B, and the marker moves to 2
  // so that D is active while B and C stay rolled back.
  doc.add_feature(noop("D"));
  EXPECT_EQ(names(doc), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(doc.timeline_index, 2);
  EXPECT_FALSE(doc.features[1]->suppressed);
  EXPECT_TRUE(doc.features[2]->suppressed);
  EXPECT_TRUE(doc.features[3]->suppressed);
}

TEST_F(CountingDocument, RemovingMovesMarkerOnlyWhenItStoodAfterTheFeature) {
  for (const char* n : {"A", "B", "C", "D"}) doc.add_feature(noop(n), false);
  doc.set_timeline_index(3);
  // The marker at 3 covers A, B and C; without A it must be 2 to cover the same B and C. Index 2
  // is then D, past the marker, and at marker 0 a removal must not take it to -1.
  doc.remove_feature_at(0);
  EXPECT_EQ(doc.timeline_index, 2);
  doc.remove_feature_at(2);  // after the marker
  EXPECT_EQ(doc.timeline_index, 2);
  doc.set_timeline_index(0);
  doc.remove_feature_at(0);
  EXPECT_EQ(doc.timeline_index, 0);
  EXPECT_EQ(names(doc), (std::vector<std::string>{"C"}));
}

TEST_F(CountingDocument, OutOfRangeRemovalsDoNothing) {
  doc.add_feature(noop("A"));
  int before = notifications;
  doc.remove_feature_at(-1);
  doc.remove_feature_at(1);
  doc.remove_feature("nope");
  EXPECT_EQ(doc.features.size(), 1u);
  EXPECT_EQ(notifications, before);
}

TEST_F(CountingDocument, RemoveFeatureById) {
  doc.add_feature(noop("A"));
  BaseFeature& b = doc.add_feature(noop("B"));
  // Copied before the removal, which destroys the feature and leaves b dangling.
  std::string id = b.feature_id;
  doc.remove_feature(id);
  EXPECT_EQ(names(doc), std::vector<std::string>{"A"});
  EXPECT_EQ(doc.get_feature(id), nullptr);
}

TEST_F(CountingDocument, MarkerIsClamped) {
  for (const char* n : {"A", "B", "C", "D"}) doc.add_feature(noop(n), false);
  // The 99 is stored as 4, so setting 4 again is no change and notifies nobody; -5 then becomes 0,
  // which is one change.
  doc.set_timeline_index(99);
  EXPECT_EQ(doc.timeline_index, 4);
  int before = notifications;
  doc.set_timeline_index(4);
  EXPECT_EQ(notifications, before);
  doc.set_timeline_index(-5);
  EXPECT_EQ(doc.timeline_index, 0);
  EXPECT_EQ(notifications, before + 1);
}

TEST_F(CountingDocument, MarkerAtZeroLeavesNoResultsButStillNotifies) {
  doc.add_feature(box_body("Box", ""));
  doc.add_feature(sketch_record("Sketch"));
  EXPECT_EQ(doc.bodies.size(), 1u);
  int before = notifications;
  doc.set_timeline_index(0);
  EXPECT_TRUE(doc.bodies.empty());
  EXPECT_TRUE(doc.sketches.empty());
  EXPECT_TRUE(doc.body_meshes.empty());
  EXPECT_EQ(notifications, before + 1);
  for (const auto& f : doc.features) EXPECT_TRUE(f->suppressed);
}

TEST(Document, FailingFeatureDoesNotStopLaterOnes) {
  Document doc;
  // The message is kept by fail_with, whose return value serves as the failed result; the box
  // after it still computes and gets Body 1.
  doc.add_feature(std::make_unique<LambdaFeature>(
                      "Bad", FeatureType::EXTRUDE,
                      [](LambdaFeature& f, ModelingContext&) { return f.fail_with("Sketch 'S' not found."); }),
                  false);
  doc.add_feature(box_body("Box", ""));
  EXPECT_EQ(doc.features[0]->error_message, "Sketch 'S' not found.");
  EXPECT_TRUE(doc.features[1]->error_message.empty());
  EXPECT_TRUE(doc.bodies.contains("Body 1"));
}

TEST(Document, KernelExceptionsAndSignalsBecomeTheFeaturesError) {
  Document doc;
  doc.add_feature(std::make_unique<LambdaFeature>("Throws", FeatureType::BOX,
                                                  [](LambdaFeature&, ModelingContext&) -> bool {
                                                    throw Standard_Failure("BRep_API: command not done");
                                                  }),
                  false);
  doc.add_feature(std::make_unique<LambdaFeature>("Std", FeatureType::BOX,
                                                  [](LambdaFeature&, ModelingContext&) -> bool {
                                                    throw std::runtime_error("plain failure");
                                                  }),
                  false);
  doc.add_feature(box_body("Box", ""));
  // A kernel exception is shown as a general sentence in place of its own text, while a standard
  // exception keeps its what() text.
  EXPECT_EQ(doc.features[0]->error_message, "The modelling kernel could not complete the operation.");
  EXPECT_EQ(doc.features[1]->error_message, "plain failure");
  EXPECT_TRUE(doc.features[2]->error_message.empty());
  EXPECT_TRUE(doc.bodies.contains("Body 1"));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The nested condition matters: a compiler without __has_feature could not parse it as part of the
// first one. There the macro stays undefined and the crash test runs.
#define CORVALEN_ASAN 1
#endif
#endif

TEST(Document, CrashInsideComputeBecomesTheFeaturesError) {
#ifdef CORVALEN_ASAN
  GTEST_SKIP() << "the signal converter leaves its exception object behind when it jumps";
#endif
  Document doc;
  doc.add_feature(std::make_unique<LambdaFeature>("Segfault", FeatureType::BOX,
                                                  [](LambdaFeature&, ModelingContext&) -> bool {
                                                    // Reading through a pointer to volatile asks for a
                                                    // real access at the null address, so the crash is
                                                    // not optimized away.
                                                    volatile int* p = nullptr;
                                                    return *p == 0;
                                                  }),
                  false);
  doc.add_feature(box_body("Box", ""));
  EXPECT_NE(doc.features[0]->error_message.find("The modelling kernel could not complete the operation."),
            std::string::npos)
      << doc.features[0]->error_message;
  EXPECT_TRUE(doc.features[1]->error_message.empty());
  EXPECT_TRUE(doc.bodies.contains("Body 1"));
}

// A sketch is hidden once an active feature names it in sketch_name, unless its own visible
// parameter decides. ForcedOn is used and still shown, ForcedOff is unused and still hidden. At
// marker 5 the sixth feature, Extrude 2, is suppressed, so Used is shown again.
TEST(Document, SketchVisibilityRule) {
  Document doc;
  doc.add_feature(sketch_record("Used"), false);
  doc.add_feature(sketch_record("Free"), false);
  doc.add_feature(sketch_record("ForcedOn", {{"visible", true}}), false);
  doc.add_feature(sketch_record("ForcedOff", {{"visible", false}}), false);
  Value use = {{"sketch_name", "Used"}};
  doc.add_feature(std::make_unique<LambdaFeature>(
      "Extrude", FeatureType::EXTRUDE, [](LambdaFeature&, ModelingContext&) { return true; },
      Value{{"sketch_name", "ForcedOn"}}), false);
  doc.add_feature(std::make_unique<LambdaFeature>(
      "Extrude 2", FeatureType::EXTRUDE, [](LambdaFeature&, ModelingContext&) { return true; }, use));
  EXPECT_FALSE(doc.sketches.find("Used")->visible);
  EXPECT_TRUE(doc.sketches.find("Free")->visible);
  EXPECT_TRUE(doc.sketches.find("ForcedOn")->visible);
  EXPECT_FALSE(doc.sketches.find("ForcedOff")->visible);
  doc.set_timeline_index(5);  // roll back before "Extrude 2"
  EXPECT_TRUE(doc.sketches.find("Used")->visible);
}

TEST(Document, CallbacksRunInOrderAndOneThatThrowsDoesNotStopTheRest) {
  Document doc;
  std::vector<int> order;
  doc.add_change_callback([&] { order.push_back(1); });
  // Standing between the two others, it shows that the exception is caught for each callback by
  // itself: 3 is still recorded.
  doc.add_change_callback([&] { throw std::runtime_error("boom"); });
  doc.add_change_callback([&] { order.push_back(3); });
  ::testing::internal::CaptureStderr();
  doc.notify_change();
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(out, "Error in change callback: boom\n");
}

TEST(Document, ClearKeepsNameFilepathAndCallbacks) {
  Document doc("Part");
  doc.filepath = "/tmp/part.cvln";
  int calls = 0;
  doc.add_change_callback([&] { ++calls; });
  doc.add_feature(box_body("Box", ""));
  doc.selected_body = "Body 1";
  // Adding the box has already called back, so the count restarts to measure clear alone.
  calls = 0;
  doc.clear();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(doc.name, "Part");
  EXPECT_EQ(doc.filepath, "/tmp/part.cvln");
  EXPECT_TRUE(doc.features.empty());
  EXPECT_TRUE(doc.bodies.empty());
  EXPECT_FALSE(doc.selected_body.has_value());
}

TEST(Document, FailedFeaturePrintsItsLine) {
  Document doc;
  ::testing::internal::CaptureStderr();
  doc.add_feature(std::make_unique<LambdaFeature>(
      "Cut 1", FeatureType::EXTRUDE, [](LambdaFeature& f, ModelingContext&) { return f.fail_with("No body."); }));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Feature 'Cut 1' execution failed: No body.\n");
}

TEST(ModelingContext, LowestFreeBodyNameAndReplacementKeepsPlace) {
  ModelingContext c;
  TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  c.bodies.set("Body 1", box);
  c.bodies.set("Body 3", box);
  EXPECT_EQ(c.get_or_create_body_name(), "Body 2");
  EXPECT_EQ(c.get_or_create_body_name("Import"), "Import 1");
  c.bodies.set("Body 2", box);
  c.bodies.set("Body 1", BRepPrimAPI_MakeBox(2, 2, 2).Shape());
  EXPECT_EQ(c.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 3", "Body 2"}));
  c.bodies.erase("Body 1");
  EXPECT_EQ(c.get_or_create_body_name(), "Body 1");
  EXPECT_EQ(c.planes.keys(), (std::vector<std::string>{"XY Plane", "XZ Plane", "YZ Plane"}));
  // Assigning a whole map must count like a set or an erase. With Body 1 to Body 3 present the
  // next name is Body 4; after this copy without Body 1 is put back, the free name is Body 1
  // again.
  const OrderedMap<TopoDS_Shape> without_first = c.bodies;
  c.bodies.set("Body 1", box);
  EXPECT_EQ(c.get_or_create_body_name(), "Body 4");
  c.bodies = without_first;
  EXPECT_EQ(c.get_or_create_body_name(), "Body 1");
}

// After each change of the bodies, the surface records are those a fresh context would register.
TEST(ModelingContext, SurfaceRecordsFollowAddedReplacedAndRemovedBodies) {
  // The origin's Z in each key tells a replaced body's surface from the old one, and sorting drops
  // the order of registration, which may differ between the two contexts.
  auto surface_keys = [](const ModelingContext& context) {
    std::vector<std::string> keys;
    for (const auto& [key, record] : context.sketches)
      if (record.is_body_surface) keys.push_back(key + " " + std::to_string(record.origin.Z()));
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  ModelingContext c;
  // Steps run in turn on the same context, so each starts from what the last one left. Body 2
  // returns with height 5 where it had 2, which would expose a record kept from before its
  // removal.
  const std::vector<std::function<void()>> steps = {
      [&] { c.bodies.set("Body 1", BRepPrimAPI_MakeBox(1, 1, 1).Shape()); },
      [&] { c.bodies.set("Body 2", BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 2, 2).Shape()); },
      [&] { c.bodies.set("Body 1", BRepPrimAPI_MakeBox(3, 3, 3).Shape()); },
      [&] { c.bodies.set("Body 3", BRepPrimAPI_MakeBox(gp_Pnt(0, 9, 0), 1, 1, 4).Shape()); },
      [&] { c.bodies.erase("Body 2"); },
      [&] { c.bodies.set("Body 2", BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 2, 2, 5).Shape()); },
      [&] { c.bodies = OrderedMap<TopoDS_Shape>(); },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i]();
    c.sync_body_surfaces();
    ModelingContext fresh;
    // Having synced nothing before, this context cannot hold a stale record, so a difference means
    // one is left over or missing in c.
    fresh.bodies = c.bodies;
    fresh.sync_body_surfaces();
    EXPECT_EQ(surface_keys(c), surface_keys(fresh));
  }
}

TEST(BaseFeature, IdsAndSavedForm) {
  auto f = noop("Box 1");
  EXPECT_EQ(f->feature_id.size(), 8u);
  EXPECT_EQ(f->feature_id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(f->feature_id, noop("Other")->feature_id);
  f->edit_parameters()["width"] = 10.0;
  Value d = f->to_dict();
  std::vector<std::string> keys;
  for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
  // Sorted keys would put feature_type before name, so this order holds only if the saved form
  // keeps insertion order.
  EXPECT_EQ(keys, (std::vector<std::string>{"feature_id", "name", "feature_type", "parameters", "suppressed"}));
  EXPECT_EQ(d["feature_type"], "box");
  EXPECT_EQ(f->icon_symbol(), "\U0001F9CA");
}

}  // namespace
}  // namespace corvalen
