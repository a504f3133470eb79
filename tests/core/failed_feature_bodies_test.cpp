/*
 * Feeds documents with features that cannot succeed and checks two things: the message left on the
 * feature, and that the bodies made before it are still there with the same shape. Features are
 * created from their stored form, added to a document and computed there, after which the last
 * feature in the list is the one under test. The tables run over many kinds, so a rule that one
 * kind fails to keep shows up under its own trace line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/features/feature_registry.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// One stored feature object; every field but the parameters is filled in.
void add(Document& doc, const std::string& kind, const char* parameters) {
  // The name is the same as the kind, so a sketch is called "sketch" until a test renames it.
  Value data{{"name", kind}, {"feature_type", kind}, {"parameters", Value::parse(parameters)}};
  // Adding also computes the feature, which is why the tests can read its error message straight
  // afterwards.
  doc.add_feature(create_feature_from_dict(data));
}

// Holds measured values and not the shape itself, so a snapshot cannot change along with the body
// it was taken from.
struct BodyState {
  std::string name;
  bool valid;
  double volume;
  kernel::Bounds bounds;
};

// Entries follow the order of the document's bodies, so two snapshots can be compared index by
// index.
std::vector<BodyState> states(const Document& doc) {
  std::vector<BodyState> out;
  for (const auto& [name, body] : doc.bodies)
    out.push_back({name, kernel::is_valid(body), kernel::volume(body), kernel::bounding_box(body)});
  return out;
}

// For every kind, a feature that fails after a thin box and a sketch: the bodies stay as they were.
TEST(FailedFeature, LeavesTheBodiesItReadValidAndUnchanged) {
  // The rows fail for different reasons: a missing sketch or file, a size that is zero or too
  // large, a value of the wrong type, or a body combined with itself.
  struct Case {
    const char* kind;
    const char* parameters;
  } cases[] = {
      {"sketch", R"({"entities": []})"},
      {"extrude", R"({"sketch_name": "Nowhere"})"},
      {"extrude", R"({"sketch_name": "Cap", "distance": 50, "operation": "Cut", "target_body": "Body 1"})"},
      {"revolve", R"({"sketch_name": "Nowhere"})"},
      {"fillet", R"({"radius": 400})"},
      {"chamfer", R"({"length": 400})"},
      {"shell", R"({"thickness": 21.93, "open_top": false})"},
      {"hole", R"({"diameter": 400, "through_all": true})"},
      {"mirror", R"({"plane": 7})"},
      {"plane", R"({"reference_data": {"origin": [0, 0, 0], "normal": [0, 0, 0]}})"},
      {"sweep", R"({"profile_sketch": "Cap", "path_sketch": "Nowhere"})"},
      {"loft", R"({"sketch_names": ["Cap", "Cap"]})"},
      {"rib", R"({"sketch_name": "Nowhere"})"},
      {"emboss", R"({"sketch_name": "Cap", "target_body": "Body 9"})"},
      {"move", R"({"dx": 1e308})"},
      {"scale", R"({"factor": 1e5})"},
      {"box", R"({"length": 0, "body_name": "Body 1"})"},
      {"cylinder", R"({"radius": 1e308, "body_name": "Body 1"})"},
      {"sphere", R"({"radius": 0, "body_name": "Body 1"})"},
      {"combine", R"({"target_body": "Body 1", "tool_body": "Body 1", "operation": "Cut"})"},
      {"import", R"({"filepath": "/nowhere/part.step", "body_name": "Body 1"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.parameters);
    Document doc;
    // A box only 0.001 wide has a volume of 33 x 0.001 x 28.8 = 0.9504, so even slight damage to
    // it is large in proportion.
    add(doc, "box", R"({"length": 33, "width": 0.001, "height": 28.8})");
    add(doc, "sketch", R"({"entities": [{"type": "rectangle", "width": 60, "height": 60}]})");
    // The rows refer to the sketch as "Cap", so it must have that name before the failing feature
    // is added.
    doc.features.back()->name = "Cap";
    doc.recompute();
    const std::vector<BodyState> before = states(doc);
    // Guards the indexing below: with no body the test stops here instead of reading past the end.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(before[0].valid);

    add(doc, c.kind, c.parameters);
    // Makes sure the row really fails; if the feature succeeded, the comparison below would say
    // nothing about failures.
    EXPECT_NE(doc.features.back()->error_message, "");
    const std::vector<BodyState> after = states(doc);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].name, before[0].name);
    EXPECT_TRUE(after[0].valid);
    EXPECT_NEAR(after[0].volume, before[0].volume, 1e-9);
    // The tolerance is a thousandth of the box's width, so a shift across its thin side would
    // still be seen.
    EXPECT_LT(after[0].bounds.min.Distance(before[0].bounds.min), 1e-6);
    EXPECT_LT(after[0].bounds.max.Distance(before[0].bounds.max), 1e-6);
  }
}

// A cut that removes the whole body is an error and not a way to delete it, so the body must keep
// its full volume.
TEST(FailedFeature, CutsThatLeaveNothingAreRefused) {
  struct Case {
    const char* kind;
    const char* parameters;
    const char* message;
  } cases[] = {
      {"hole", R"({"diameter": 40, "through_all": true})", "Hole subtraction resulted in invalid geometry."},
      {"extrude", R"({"sketch_name": "Cap", "distance": 10, "operation": "Cut", "target_body": "Body 1"})",
       "Cut operation failed on body 'Body 1'."},
      {"combine", R"({"target_body": "Body 1", "tool_body": "Body 2", "operation": "Cut"})",
       "Boolean operation produced an empty or invalid solid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Document doc;
    add(doc, "box", R"({"length": 10, "width": 10, "height": 10})");
    // This box is twice as large each way and sits 5 lower, so it covers the first one completely
    // and subtracting it leaves nothing.
    add(doc, "box", R"({"length": 20, "width": 20, "height": 20, "origin_z": -5})");
    add(doc, "sketch", R"({"entities": [{"type": "rectangle", "width": 60, "height": 60}]})");
    doc.features.back()->name = "Cap";
    add(doc, c.kind, c.parameters);
    EXPECT_EQ(doc.features.back()->error_message, c.message);
    // A removed body would give a null pointer here, so the test must stop before the next line
    // dereferences it.
    ASSERT_NE(doc.bodies.find("Body 1"), nullptr);
    EXPECT_NEAR(kernel::volume(*doc.bodies.find("Body 1")), 1000.0, 1e-6);
  }
}

// Two limits are tested. A parameter must itself lie within a million either way, and a move or
// scale must also keep the result inside that space: a dx of 999990 passes the first check, yet
// the moved box would reach too far.
TEST(FailedFeature, SizesPositionsAndDirectionsAreRefusedWithASentence) {
  struct Case {
    const char* kind;
    const char* parameters;
    const char* message;
  } cases[] = {
      {"box", R"({"origin_x": 1e308})", "Parameter 'origin_x' is 1e+308; it must lie between -1000000 and 1000000."},
      {"box", R"({"length": 1e308})", "Parameter 'length' is 1e+308; it must lie between -1000000 and 1000000."},
      {"cylinder", R"({"height": -2e6})", "Parameter 'height' is -2e+06; it must lie between -1000000 and 1000000."},
      {"sphere", R"({"origin_z": 1e7})", "Parameter 'origin_z' is 1e+07; it must lie between -1000000 and 1000000."},
      {"move", R"({"dy": 5e6})", "Parameter 'dy' is 5e+06; it must lie between -1000000 and 1000000."},
      {"move", R"({"dx": 999990})", "Move/Transform would take the body beyond model space (1000000 mm from the origin)."},
      {"scale", R"({"factor": 1e5})", "Scale would take the body beyond model space (1000000 mm from the origin)."},
      {"shell", R"({"thickness": 1e300})", "Parameter 'thickness' is 1e+300; it must lie between -1000000 and 1000000."},
      {"fillet", R"({"radius": 3e6})", "Parameter 'radius' is 3e+06; it must lie between -1000000 and 1000000."},
      {"hole", R"({"diameter": 1e9})", "Parameter 'diameter' is 1e+09; it must lie between -1000000 and 1000000."},
      {"plane", R"({"reference_data": {"origin": [0, 0, 0], "normal": [0, 0, 0]}})",
       "Construction plane 'plane' has a degenerate direction: normal (0.0, 0.0, 0.0), x direction (1.0, 0.0, 0.0)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.parameters);
    Document doc;
    // An empty parameter map gives a box with default sizes, which is the only body that may exist
    // at the end.
    add(doc, "box", "{}");
    add(doc, c.kind, c.parameters);
    EXPECT_EQ(doc.features.back()->error_message, c.message);
    // A refused box or cylinder must not leave a second body, and a refused move must not drop or
    // rename the first.
    EXPECT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
  }
  // The extrude needs a sketch to refer to, so it gets its own document, and with no box in it the
  // list of bodies must stay empty.
  Document doc;
  add(doc, "sketch", "{}");
  add(doc, "extrude", R"({"sketch_name": "sketch", "distance": 1e12})");
  EXPECT_EQ(doc.features.back()->error_message,
            "Parameter 'distance' is 1e+12; it must lie between -1000000 and 1000000.");
  EXPECT_TRUE(doc.bodies.empty());
}

}  // namespace
}  // namespace corvalen
