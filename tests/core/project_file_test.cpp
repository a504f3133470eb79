/*
 * Covers the project file from document to text and back, and the import of designs and models
 * into a document. A golden file fixes the exact bytes, round trips check that nothing is lost,
 * and hand-written JSON shows what the loader fills in, tolerates or refuses. Loading recomputes
 * the features, so the tests can look at bodies as well as stored parameters. Two guarantees run
 * through the failure tests: a failed load leaves the document as it was, and a failed save leaves
 * the previous file and the document's filepath alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/document/document.h"
#include "core/export.h"
#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/feature_registry.h"
#include "core/features/import_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

const std::string kGolden = std::string(CORVALEN_TEST_DATA_DIR) + "/golden_project.cvln";

// The document the golden file holds: escaped name, 25.0 against 3, a null, unknown keys, a rolled-back shell.
Document golden_document() {
  // The name holds one character that fits a single UTF-16 unit and one that needs a surrogate
  // pair, so both forms of escaping are exercised.
  Document doc("Caf\u00e9 \U0001F680");
  // The fixed feature ids make the text repeatable, since a generated id would differ from run to
  // run. The integer 3 added next must stay distinct from 25.0 in the file.
  auto box = std::make_unique<BoxFeature>("Box", BoxParams{25.0, 30.0, 20.0, 0.0, 0.0, 0.0, {}}, "0a1b2c3d");
  box->set_parameter("count", 3);
  box->set_parameter("label", "\u00c5ngstr\u00f6m");
  box->set_parameter("ratio", 0.1);
  doc.add_feature(std::move(box), false);
  auto shell = std::make_unique<ShellFeature>("Shell", ShellParams{{}, 2.0, {}, false}, "ffff0000");
  shell->set_parameter("open_face_desc", "Top face");
  shell->suppressed = true;
  doc.add_feature(std::move(shell), false);
  // Assigning the field, like passing false to add_feature, does not recompute. The box's
  // body_name therefore stays null, as the golden file has it.
  doc.timeline_index = 1;
  return doc;
}

TEST(ProjectFile, GoldenFileByteForByte) {
  // The text is compared first without touching the disk; the save below then shows that the same
  // bytes reach the file.
  EXPECT_EQ(project_file_text(golden_document()), read_text(kGolden));
  TempDir dir;
  Document doc = golden_document();
  ASSERT_TRUE(save_project(doc, dir.file("golden.cvln")).ok);
  EXPECT_EQ(read_text(dir.file("golden.cvln")), read_text(kGolden));
  EXPECT_EQ(doc.filepath, dir.file("golden.cvln"));
}

TEST(ProjectFile, GoldenFileLoadsBack) {
  Document doc;
  ASSERT_TRUE(load_project(kGolden, doc).ok);
  EXPECT_EQ(doc.name, "Caf\u00e9 \U0001F680");
  ASSERT_EQ(doc.features.size(), 2u);
  EXPECT_EQ(doc.timeline_index, 1);
  // A reader that turned every number into a double would write 3.0 on the next save and change
  // the file.
  EXPECT_TRUE(doc.features[0]->parameters["count"].is_number_integer());
  EXPECT_TRUE(doc.features[1]->suppressed);
  EXPECT_EQ(doc.filepath, kGolden);
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Body 1")), 25 * 30 * 20, 1e-6);
  // The recompute wrote the body name back; everything else reads as it was stored.
  doc.features[0]->edit_parameters()["body_name"] = nullptr;
  EXPECT_EQ(project_file_text(doc), read_text(kGolden));
}

// A design using every kind: box, shell, cylinder, combine, mirror, move, scale, import, sphere.
Document every_kind_document(const std::string& model_path) {
  // The order matters: the cylinder is combined into the shelled box, which uses up "Body 2", and
  // the move and the scale then work on the body the mirror created. The import reads model_path
  // while the design is being built, so the file must exist before this is called.
  Document doc("Every kind");
  doc.add_feature(std::make_unique<BoxFeature>());
  auto shell = std::make_unique<ShellFeature>("Shell", ShellParams{std::string("Body 1"), 1.0, {}, true});
  shell->set_parameter("open_face_desc", "Top face");
  // A key that no feature knows, with a nested value, stands for data written by some other
  // program and has to survive loading and saving.
  shell->set_parameter("future_option", Value{{"nested", Value::array({1, 2.5, nullptr})}});
  doc.add_feature(std::move(shell));
  doc.add_feature(std::make_unique<CylinderFeature>("Cylinder", CylinderParams{5.0, 40.0, 20.0, 0.0, 0.0, {}}));
  doc.add_feature(std::make_unique<CombineFeature>());
  doc.add_feature(std::make_unique<MirrorFeature>("Mirror", MirrorParams{std::string("Body 1"), "XZ", false}));
  MoveParams move;
  move.body_name = "Body 1_Mirror";
  move.dz = 50;
  doc.add_feature(std::make_unique<MoveFeature>("Move", move));
  doc.add_feature(std::make_unique<ScaleFeature>("Scale", ScaleParams{std::string("Body 1_Mirror"), 0.5}));
  doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{model_path, {}}));
  doc.add_feature(std::make_unique<SphereFeature>());
  // There are nine features, so a marker of 8 leaves the sphere rolled back.
  doc.set_timeline_index(8);
  return doc;
}

TEST(ProjectFile, SaveLoadRecomputeRoundTrip) {
  TempDir dir;
  {
    // The model is exported before the design is built, because adding the import feature reads it
    // at once.
    Document source;
    source.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{10, 10, 10, 0, 0, 0, {}}));
    ASSERT_TRUE(export_document(source.bodies, dir.file("part.step")).ok);
  }
  Document original = every_kind_document(dir.file("part.step"));
  for (const auto& feature : original.features) EXPECT_EQ(feature->error_message, "") << feature->name;
  ASSERT_TRUE(save_project(original, dir.file("design.cvln")).ok);

  Document loaded;
  ASSERT_TRUE(load_project(dir.file("design.cvln"), loaded).ok);
  ASSERT_EQ(loaded.features.size(), original.features.size());
  EXPECT_EQ(loaded.timeline_index, 8);
  EXPECT_EQ(loaded.name, "Every kind");
  for (std::size_t i = 0; i < loaded.features.size(); ++i) {
    SCOPED_TRACE(original.features[i]->name);
    // The stored form covers the id, the name, the kind, the parameters and the suppressed flag in
    // one comparison.
    EXPECT_EQ(loaded.features[i]->to_dict(), original.features[i]->to_dict());
    EXPECT_EQ(loaded.features[i]->error_message, "");
  }
  // The sphere lies past the marker, and this state must come back from the file.
  EXPECT_TRUE(loaded.features.back()->suppressed);
  EXPECT_EQ(loaded.bodies.keys(), original.bodies.keys());
  // "Body 2" is missing because the combine consumed the cylinder, and the sphere is not computed.
  EXPECT_EQ(loaded.bodies.keys(), (std::vector<std::string>{"Body 1", "Body 1_Mirror", "Import: part 1"}));
  for (const auto& [name, body] : original.bodies)
    EXPECT_NEAR(kernel::volume(*loaded.bodies.find(name)), kernel::volume(body), 1e-6) << name;
  EXPECT_EQ(loaded.features[1]->parameters["future_option"].dump(), R"({"nested":[1,2.5,null]})");

  ASSERT_TRUE(save_project(loaded, dir.file("again.cvln")).ok);
  // Saving what was loaded gives the same bytes, so opening and saving a design repeatedly does
  // not make it drift.
  EXPECT_EQ(read_text(dir.file("again.cvln")), read_text(dir.file("design.cvln")));

  loaded.set_timeline_index(9);
  // Moving the marker past the sphere computes it, and it takes the name the combine had freed.
  EXPECT_TRUE(loaded.bodies.contains("Body 2"));
}

// The sketch's visibility is stored only once the user chose against the rule, and a loaded design
// shows its sketches as chosen.
TEST(ProjectFile, SketchVisibilityIsStoredOnlyWhenChosen) {
  TempDir dir;
  Document original;
  // Two sketches are needed to see both sides of the rule: the extrude consumes the first, which
  // hides it, and leaves the second free and shown.
  for (const char* name : {"Sketch 1", "Sketch 2"}) original.add_feature(std::make_unique<SketchFeature>(name), false);
  original.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 10.0, false, "New Body", std::nullopt}));
  for (const auto& feature : original.features) ASSERT_EQ(feature->error_message, "") << feature->name;
  EXPECT_FALSE(original.features[0]->parameters.contains("visible"));
  EXPECT_FALSE(original.features[1]->parameters.contains("visible"));
  ASSERT_TRUE(save_project(original, dir.file("new.cvln")).ok);
  // Looking at the raw text makes sure the key is absent, and not just written as null.
  EXPECT_EQ(read_text(dir.file("new.cvln")).find("\"visible\""), std::string::npos);

  // The rule hides a consumed sketch, so showing it is a choice against the rule and has to be
  // stored.
  original.set_sketch_visible("Sketch 1", true);
  EXPECT_EQ(original.features[0]->parameters["visible"], true);
  EXPECT_FALSE(original.features[1]->parameters.contains("visible"));
  ASSERT_TRUE(save_project(original, dir.file("shown.cvln")).ok);

  Document loaded;
  ASSERT_TRUE(load_project(dir.file("shown.cvln"), loaded).ok);
  ASSERT_EQ(loaded.features.size(), 3u);
  EXPECT_EQ(loaded.features[0]->parameters, original.features[0]->parameters);
  EXPECT_FALSE(loaded.features[1]->parameters.contains("visible"));
  EXPECT_EQ(read_fields(SketchParams::fields(), loaded.features[0]->parameters, Reading::Stored).visible, true);
  // No stored choice reads as nullopt, not as false; otherwise a sketch the user never touched
  // would turn up hidden.
  EXPECT_EQ(read_fields(SketchParams::fields(), loaded.features[1]->parameters, Reading::Stored).visible,
            std::nullopt);
  // Rebuilding from nothing shows that the visibility comes from the stored parameters and not
  // from a sketch record left over from the load.
  loaded.recompute_from_scratch();
  EXPECT_TRUE(loaded.sketches.find("Sketch 1")->visible) << "consumed, yet shown as chosen";
  EXPECT_TRUE(loaded.sketches.find("Sketch 2")->visible);

  loaded.set_sketch_visible("Sketch 2", false);
  ASSERT_TRUE(save_project(loaded, dir.file("hidden.cvln")).ok);
  Document reloaded;
  ASSERT_TRUE(load_project(dir.file("hidden.cvln"), reloaded).ok);
  EXPECT_EQ(reloaded.features[1]->parameters["visible"], false);
  reloaded.recompute_from_scratch();
  EXPECT_TRUE(reloaded.sketches.find("Sketch 1")->visible);
  EXPECT_FALSE(reloaded.sketches.find("Sketch 2")->visible) << "free, yet hidden as chosen";
}

TEST(ProjectFile, LenientMembers) {
  TempDir dir;
  // Each case gives the file text, the number of features expected and where the marker should end
  // up. A marker of 10 with three features is cut to 3, a missing one goes to the end, and -1
  // becomes 0. The kind is recognised in upper case too.
  struct Case {
    const char* text;
    int features;
    int marker;
  } cases[] = {
      {R"({"format": "Corvalen", "timeline_index": 10, "features": [{"feature_type": "box"}, {"feature_type": "box"}, {"feature_type": "box"}]})", 3, 3},
      {R"({"format": "Corvalen", "features": [{"feature_type": "box"}, {"feature_type": "box"}, {"feature_type": "box"}]})", 3, 3},
      {R"({"format": "Corvalen", "timeline_index": -1, "features": [{"feature_type": "BOX"}]})", 1, 0},
      {R"({"format": "Corvalen"})", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_text(dir.file("p.cvln"), c.text);
    // The name set here must give way to "Untitled", because none of the files has a name; keeping
    // the old one would mix two designs.
    Document doc("Before");
    ASSERT_TRUE(load_project(dir.file("p.cvln"), doc).ok);
    EXPECT_EQ(doc.name, "Untitled");
    EXPECT_EQ(static_cast<int>(doc.features.size()), c.features);
    EXPECT_EQ(doc.timeline_index, c.marker);
  }
}

TEST(ProjectFile, MissingNameAndIdentifierAreFilledIn) {
  TempDir dir;
  write_text(dir.file("p.cvln"), R"({"format": "Corvalen", "features": [{"feature_type": "Box", "parameters": {"length": 3}}]})");
  Document doc;
  ASSERT_TRUE(load_project(dir.file("p.cvln"), doc).ok);
  BaseFeature& box = *doc.features[0];
  // Without a stored name the feature is called after its class, not "Box" as the constructor
  // would name it.
  EXPECT_EQ(box.name, "BoxFeature");
  EXPECT_EQ(box.feature_type, FeatureType::BOX);
  ASSERT_EQ(box.feature_id.size(), 8u);
  EXPECT_EQ(box.feature_id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The stored length of 3 goes with the default width and height: 3 × 30 × 20 = 1800.
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Body 1")), 3 * 30 * 20, 1e-6);
  ASSERT_TRUE(save_project(doc, dir.file("p.cvln")).ok);
  // The generated id is written out, so the feature keeps the same identity the next time the file
  // is opened.
  EXPECT_NE(read_text(dir.file("p.cvln")).find("\"feature_id\": \"" + box.feature_id + "\""), std::string::npos);
  // The trailing comma matters: it rules out 3.0, so the number is saved in the form it was read.
  EXPECT_NE(read_text(dir.file("p.cvln")).find("\"length\": 3,"), std::string::npos);
}

// Every key a stored feature lacks comes from its constructor, in the constructor's order; stored
// keys, unknown ones included, are kept as written.
struct StoredParametersCase {
  const char* kind;
  const char* stored;    // the "parameters" member, or nullptr for none
  const char* expected;  // the loaded parameter map
};

// The fixture adds nothing of its own and ties the test to the table of cases below.
class StoredKeysGoOverTheConstructorDefaults : public ::testing::TestWithParam<StoredParametersCase> {};

TEST_P(StoredKeysGoOverTheConstructorDefaults, WhenLoaded) {
  const StoredParametersCase& c = GetParam();
  TempDir dir;
  // The feature object stays open here so that the parameters can be left out altogether, which is
  // a different case from an empty map; the closing brace comes with the file text.
  std::string feature = std::string(R"({"feature_type": ")") + c.kind + R"(", "name": "F")";
  if (c.stored) feature += std::string(R"(, "parameters": )") + c.stored;
  write_text(dir.file("p.cvln"), R"({"format": "Corvalen", "features": [)" + feature + "}]}");
  Document doc;
  IoResult loaded = load_project(dir.file("p.cvln"), doc);
  ASSERT_TRUE(loaded.ok) << loaded.message;
  // Comparing the dumped text checks the order of the keys too.
  EXPECT_EQ(doc.features[0]->parameters.dump(), c.expected);
}

// In the box case the stored height stays in the constructor's place and the unknown key goes to
// the end. The load's recompute fills in "Body 1". The move loads with a null body name even
// though its document has no body.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredKeysGoOverTheConstructorDefaults,
    ::testing::Values(
        StoredParametersCase{"sketch", nullptr,
                             R"({"plane_name":"XY Plane","entities":[{"type":"rectangle","width":50.0,"height":30.0,)"
                             R"("center_x":0.0,"center_y":0.0}],"plane_data":null})"},
        StoredParametersCase{"sketch", R"({"plane_name": "XZ Plane", "visible": false})",
                             R"({"plane_name":"XZ Plane","entities":[{"type":"rectangle","width":50.0,"height":30.0,)"
                             R"("center_x":0.0,"center_y":0.0}],"plane_data":null,"visible":false})"},
        StoredParametersCase{"sketch", R"({"plane_data": {"origin": [0, 0, 5]}, "entities": []})",
                             R"({"plane_name":"XY Plane","entities":[],"plane_data":{"origin":[0,0,5]}})"},
        StoredParametersCase{"box", R"({"length": 40, "extra": [1, "two"], "height": 5.0})",
                             R"({"length":40,"width":30.0,"height":5.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,)"
                             R"("body_name":"Body 1","extra":[1,"two"]})"},
        StoredParametersCase{"move", R"({"dz": 3})",
                             R"({"body_name":null,"dx":0.0,"dy":0.0,"dz":3,"rx":0.0,"ry":0.0,"rz":0.0,"copy":false})"}),
    [](const ::testing::TestParamInfo<StoredParametersCase>& stored) {
      // The index keeps names unique where a kind occurs more than once: the cases become
      // sketch_0, sketch_1, sketch_2, box_3 and move_4.
      return std::string(stored.param.kind) + "_" + std::to_string(stored.index);
    });

TEST(ProjectFile, SketchStoredWithoutPlaneRecordBuildsOnItsNamedPlane) {
  TempDir dir;
  write_text(dir.file("p.cvln"), R"({"format": "Corvalen", "features": [{"feature_type": "sketch", "name": "S"}]})");
  Document doc;
  ASSERT_TRUE(load_project(dir.file("p.cvln"), doc).ok);
  const SketchRecord* sketch = doc.sketches.find("S");
  ASSERT_NE(sketch, nullptr);
  EXPECT_TRUE(sketch->plane_data.is_null());
  // Building the sketch must not write the plane it worked out back into the parameters, or a mere
  // load would change the file.
  EXPECT_EQ(doc.features[0]->to_dict()["parameters"].dump(), SketchFeature().parameters.dump());
}

TEST(ProjectFile, DuplicateFeatureIdsAreReplacedOnLoad) {
  TempDir dir;
  write_text(dir.file("p.cvln"), R"({"format": "Corvalen", "features": [
    {"feature_id": "abcd0001", "feature_type": "box", "name": "A"},
    {"feature_id": "abcd0001", "feature_type": "sphere", "name": "B"},
    {"feature_id": "abcd0002", "feature_type": "cylinder", "name": "C"}]})");
  Document doc;
  ASSERT_TRUE(load_project(dir.file("p.cvln"), doc).ok);
  EXPECT_EQ(doc.features[0]->feature_id, "abcd0001");
  const std::string fresh = doc.features[1]->feature_id;
  EXPECT_NE(fresh, "abcd0001");
  // The new id must also avoid ids that come later in the file, here that of C, or a fresh
  // duplicate would appear.
  EXPECT_NE(fresh, "abcd0002");
  EXPECT_EQ(fresh.size(), 8u);
  EXPECT_EQ(doc.features[2]->feature_id, "abcd0002");
  // Lookup by id reaches B again, which two features sharing one id would make ambiguous.
  EXPECT_EQ(doc.get_feature(fresh)->name, "B");
  ASSERT_TRUE(save_project(doc, dir.file("p.cvln")).ok);
  EXPECT_NE(read_text(dir.file("p.cvln")).find("\"feature_id\": \"" + fresh + "\""), std::string::npos);
}

// The fuzz corpus's files that are not JSON (random bytes, an empty file) are refused at once with
// our own sentence, never the parser's text.
TEST(ProjectFile, CorpusFilesThatAreNotJsonGetOurSentence) {
  // The corpus lies beside the test data folder, so the path goes up one level first.
  const fs::path corpus = fs::path(CORVALEN_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "load_project";
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"garbage_bytes.cvln", "it stops being JSON at line 1, column 1."}, {"empty.cvln", "it is empty."}};
  for (const auto& c : cases) {
    const std::string path = (corpus / c.name).string();
    Document doc;
    const auto start = std::chrono::steady_clock::now();
    const IoResult result = load_project(path, doc);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // a hang bound only
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "File " + path + " is not valid JSON: " + c.reason);
  }
}

TEST(ProjectFile, FailedLoadLeavesTheDocument) {
  TempDir dir;
  // A folder with the right extension checks that the loader looks at what the path is and not
  // just at its name.
  fs::create_directory(dir.file("folder.cvln"));
  const std::string path = dir.file("p.cvln");
  const std::string invalid = "File " + path + " is not a valid Corvalen project file.";
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"{", "File " + path + " is not valid JSON: it ends before its value is complete."},
      {R"({"format": "Corvalen", "timeline_index": 1e400})",
       "File " + path + " is not valid JSON: it holds a number too large to read."},
      {"", "File " + path + " is not valid JSON: it is empty."},
      {" \r\n\t\n", "File " + path + " is not valid JSON: it is empty."},
      {"\x89PNG\r\n\x1a\n", "File " + path + " is not valid JSON: it stops being JSON at line 1, column 1."},
      {"{\n  \"format\": \"Corvalen\",\n  \"name\": \xff\n}",
       "File " + path + " is not valid JSON: it stops being JSON at line 3, column 11."},
      {R"({"format": "Corvalen", "features": [{"feature_type": "box", "name": "B", "parameters": {"length": "forty"}}]})",
       "Cannot load " + path + ": Parameter 'length' of feature 'B' must be a number, not \"forty\"."},
      {R"({"format": "Corvalen", "features": [{"feature_type": "extrude", "name": "E", "parameters": {"distance": "far"}}]})",
       "Cannot load " + path + ": Parameter 'distance' of feature 'E' must be a number, not \"far\"."},
      {"[]", invalid},
      {R"({"format": "Other"})", invalid},
      {R"({"version": "1.0"})", invalid},
      {R"({"format": "Corvalen", "features": {}})", invalid},
      {R"({"format": "Corvalen", "features": [3]})", invalid},
      {R"({"format": "Corvalen", "features": [{"feature_type": "box", "parameters": [1]}]})", invalid},
      {R"({"format": "Corvalen", "features": [{"feature_type": "box", "name": 5}]})", invalid},
      {R"({"format": "Corvalen", "timeline_index": "2"})", invalid},
      {R"({"format": "Corvalen", "timeline_index": 1.5})", invalid},
      {R"({"format": "Corvalen", "name": ["x"]})", invalid},
      {R"({"format": "Corvalen", "features": [{"feature_type": "box"}, {"feature_type": "gear"}]})",
       "Unknown feature type for deserialization: gear"},
      {R"({"format": "Corvalen", "features": [{"parameters": {}}]})", "Unknown feature type for deserialization: "},
  };
  // The ASSERT ends just this lambda, which protects the access to the first feature below it.
  auto check_unchanged = [](const Document& doc) {
    EXPECT_EQ(doc.name, "Before");
    ASSERT_EQ(doc.features.size(), 2u);
    EXPECT_EQ(doc.features[0]->feature_id, "11111111");
    EXPECT_EQ(doc.timeline_index, 1);
    EXPECT_EQ(doc.filepath, "before.cvln");
    EXPECT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
  };
  auto before = [] {
    // A fresh document for each case keeps damage done by one load from hiding in the next. The
    // marker at 1 rolls the sphere back, which is why "Body 1" is the one body expected.
    auto doc = std::make_unique<Document>("Before");
    doc->add_feature(std::make_unique<BoxFeature>("Box", BoxParams{}, "11111111"));
    doc->add_feature(std::make_unique<SphereFeature>());
    doc->set_timeline_index(1);
    doc->filepath = "before.cvln";
    return doc;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_text(path, c.text);
    auto doc = before();
    // Taken before the load, this text catches changes to parameters or flags that the single
    // checks do not look at.
    std::string saved = project_file_text(*doc);
    IoResult result = load_project(path, *doc);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
    check_unchanged(*doc);
    EXPECT_EQ(project_file_text(*doc), saved);
  }
  const std::string missing = dir.file("none.cvln"), folder = dir.file("folder.cvln");
  // Both are refused before any content is read, each with its own sentence: one path does not
  // exist, the other is a folder.
  for (const auto& [unread, message] : {std::pair{missing, "Project file not found: " + missing},
                                        std::pair{folder, "Project file '" + folder + "' is not a regular file."}}) {
    auto doc = before();
    IoResult result = load_project(unread, *doc);
    EXPECT_EQ(result.message, message);
    check_unchanged(*doc);
  }
}

TEST(ProjectFile, FailedSaveLeavesThePreviousFile) {
  TempDir dir;
  Document doc = golden_document();
  std::string path = dir.file("p.cvln");
  ASSERT_TRUE(save_project(doc, path).ok);
  std::string previous = read_text(path);

  // JSON has no form for NaN or infinity, so the save must stop and name the parameter instead of
  // writing a file that cannot be read back.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    doc.features[0]->set_parameter("length", bad);
    // A different path is set first, since the successful save above had already stored this one
    // and a wrong update would go unnoticed.
    doc.filepath = "elsewhere.cvln";
    IoResult result = save_project(doc, path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              "Error saving project to " + path + ": parameter 'length' of feature 'Box' is not a finite number");
    EXPECT_EQ(read_text(path), previous);
    EXPECT_EQ(doc.filepath, "elsewhere.cvln");
  }
  // The length is made finite again so that the next failure can come from the name alone.
  doc.features[0]->set_parameter("length", 1.0);
  // A lone 0xff byte is not valid UTF-8 and cannot be written as JSON text.
  doc.name = "\xff";
  IoResult bad_text = save_project(doc, path);
  EXPECT_FALSE(bad_text.ok);
  // Just the start of the message is fixed, so the wording of the underlying error is free to
  // vary.
  EXPECT_EQ(bad_text.message.rfind("Error saving project to " + path + ": ", 0), 0u);
  EXPECT_EQ(read_text(path), previous);

  doc.name = "Plain";
  // A plain file stands where a folder would be needed, so the save cannot create its parent
  // folder.
  write_text(dir.file("plain"), "x");
  IoResult under_file = save_project(doc, dir.file("plain/p.cvln"));
  EXPECT_FALSE(under_file.ok);
  EXPECT_EQ(under_file.message.rfind("Error saving project to " + dir.file("plain/p.cvln") + ": ", 0), 0u);
  int leftovers = 0;
  // Temporary files of a save start with a dot, and none may remain after the failures above.
  for (const auto& entry : fs::directory_iterator(dir.path())) leftovers += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(leftovers, 0);
}

TEST(ProjectFile, SaveCreatesMissingFolders) {
  TempDir dir;
  Document doc = golden_document();
  std::string path = dir.file("a/b/c.cvln");
  ASSERT_TRUE(save_project(doc, path).ok);
  EXPECT_EQ(read_text(path), read_text(kGolden));
}

TEST(FeatureRegistry, KnownKindsAndErrors) {
  for (const char* kind : {"box", "cylinder", "sphere", "combine", "shell", "mirror", "move", "scale", "import"}) {
    SCOPED_TRACE(kind);
    // With nothing but a kind given, the constructor supplies the parameters and the class name
    // becomes the feature's name.
    auto feature = create_feature_from_dict(Value{{"feature_type", kind}});
    EXPECT_EQ(feature_type_value(feature->feature_type), kind);
    EXPECT_EQ(feature->name, FEATURE_TYPE_MAP.at(kind).class_name);
  }
  // The id is kept even though it does not look like a generated one. The stored dz stays in its
  // default position as the integer 3, and the unknown key follows the known ones.
  auto stored = create_feature_from_dict(
      Value{{"feature_id", "any text"}, {"name", "Part"}, {"feature_type", "move"},
            {"parameters", {{"dz", 3}, {"extra", "kept"}}}, {"suppressed", true}});
  EXPECT_EQ(stored->to_dict().dump(),
            R"({"feature_id":"any text","name":"Part","feature_type":"move","parameters":{"body_name":null,"dx":0.0,)"
            R"("dy":0.0,"dz":3,"rx":0.0,"ry":0.0,"rz":0.0,"copy":false,"extra":"kept"},"suppressed":true})");
  // An unknown kind and a value that is not an object at all raise different error types, so a
  // caller can give each its own message.
  EXPECT_THROW(create_feature_from_dict(Value{{"feature_type", "gear"}}), FeatureLoadError);
  EXPECT_THROW(create_feature_from_dict(Value::array()), MalformedFeatureError);
}

TEST(ImportDesignFile, Messages) {
  TempDir dir;
  write_text(dir.file("notes.txt"), "x");
  write_text(dir.file("noext"), "x");
  write_text(dir.file("broken.json"), "[]");
  // Saving writes the path into the document, so it needs one it can modify; the dereferenced
  // pointer provides that and lives until the statement ends.
  ASSERT_TRUE(save_project(*std::make_unique<Document>(golden_document()), dir.file("design.cvln")).ok);
  Document source;
  source.add_feature(std::make_unique<BoxFeature>());
  // The upper-case extension must be recognised by the export here and by the import below.
  ASSERT_TRUE(export_document(source.bodies, dir.file("part.STEP")).ok);
  // Ten bytes that do not start with "solid" fail both STL readings: the text form lacks its
  // keyword and the binary form its 84 byte header.
  write_text(dir.file("bad.stl"), "not an stl");

  struct Case {
    std::string path;
    bool ok;
    std::string message;
  } cases[] = {
      {dir.file("missing.step"), false, "File not found: " + dir.file("missing.step")},
      {dir.file("notes.txt"), false,
       "Unsupported design format: '.txt'. Supported formats: .cvln, .json, .step, .stp, .brep, .stl"},
      {dir.file("noext"), false, "Unsupported design format: ''. Supported formats: .cvln, .json, .step, .stp, .brep, .stl"},
      {dir.file("broken.json"), false,
       "Failed to load project: File " + dir.file("broken.json") + " is not a valid Corvalen project file."},
      {dir.file("bad.stl"), false,
       "Failed to import CAD model: Could not read STL file: " + dir.file("bad.stl") +
           ". The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL (it is shorter than the "
           "84 bytes of a binary header)."},
      {dir.file("design.cvln"), true, "Successfully loaded project from design.cvln"},
      {dir.file("part.STEP"), true, "Successfully imported 3D CAD model from part.STEP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Document doc("Before");
    doc.add_feature(std::make_unique<SphereFeature>());
    IoResult result = import_design_file(c.path, doc);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.message, c.message);
    // After a failed import the sphere, the marker and the body must all be as they were, even
    // where the file was opened and only then found unusable.
    if (!c.ok) {
      EXPECT_EQ(doc.name, "Before");
      EXPECT_EQ(doc.features.size(), 1u);
      EXPECT_EQ(doc.timeline_index, 1);
      EXPECT_EQ(doc.bodies.size(), 1u);
    }
  }
}

TEST(ImportDesignFile, ModelBecomesAnImportFeatureAtTheMarker) {
  TempDir dir;
  Document source;
  source.add_feature(std::make_unique<BoxFeature>());
  ASSERT_TRUE(export_document(source.bodies, dir.file("part.step")).ok);

  Document doc;
  doc.add_feature(std::make_unique<SphereFeature>());
  doc.add_feature(std::make_unique<CylinderFeature>());
  // The marker is put between the sphere and the cylinder, so the import has to go into the middle
  // of the list and not to its end.
  doc.set_timeline_index(1);
  ASSERT_TRUE(import_design_file(dir.file("part.step"), doc).ok);
  ASSERT_EQ(doc.features.size(), 3u);
  // The marker moves along with the inserted feature, which makes the import active while the
  // cylinder stays rolled back. That is why the list below has the sphere's body and the imported
  // one, but none for the cylinder.
  EXPECT_EQ(doc.timeline_index, 2);
  BaseFeature& imported = *doc.features[1];
  EXPECT_EQ(imported.name, "Import: part");
  EXPECT_EQ(imported.parameters["filepath"], dir.file("part.step"));
  EXPECT_EQ(doc.bodies.keys(), (std::vector<std::string>{"Body 1", "Import: part 1"}));
  // The file was exported from a default box, so the volume is 40 × 30 × 20 = 24000.
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Import: part 1")), 24000, 1e-3);
}

}  // namespace
}  // namespace corvalen
