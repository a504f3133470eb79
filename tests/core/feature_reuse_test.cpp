// A recompute computes only the features whose inputs changed; the others write their kept results
// again. What each kind reads decides which inputs those are.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../bench/history_fixtures.h"
#include "core/design_report.h"
#include "core/document/document.h"
#include "core/document/feature_dependants.h"
#include "core/document/feature_reads.h"
#include "core/features/body_operation_features.h"
#include "core/features/feature_registry.h"
#include "core/features/import_feature.h"
#include "core/kernel/primitives.h"
#include "core/kernel/shape_io.h"
#include "lambda_feature.h"
#include "quiet_output.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

// Gives the reference for the reuse tests: each feature goes through its stored form into a new
// document, so no kept result can come along. If reuse served a stale shape, the two reports would
// differ.
Value report_from_scratch(const Document& document) {
  Document fresh(document.name);
  // Pushed straight into the list, so nothing is computed until the single call below.
  for (const auto& feature : document.features) fresh.features.push_back(create_feature_from_dict(feature->to_dict()));
  // The marker has to be set before computing, or the report could include features that the
  // original document has rolled back.
  fresh.timeline_index = document.timeline_index;
  fresh.recompute_from_scratch();
  return design_report(fresh);
}

// Returns -1 when the report has no such body. No real volume is negative, so a missing body fails
// the comparison with an expected size.
double body_volume(const Value& report, const std::string& name) {
  for (const Value& body : report["bodies"])
    if (body["name"] == name) return body["volume"].get<double>();
  return -1;
}

// Counts the computed features after each change and compares the report with one made from
// scratch. The count shows that work was saved, the report that the saving did not alter the
// result.
TEST(FeatureReuse, AnEditOfTheFirstBlockComputesOnlyTheFeaturesThatReadWhatChanged) {
  testing::QuietOutput quiet;
  Document document;
  bench::build_block_grid(document, 20);  // five blocks: sketch, extrude, fillet, hole
  document.recompute();
  EXPECT_EQ(document.computed_features(), 20);
  document.recompute();
  EXPECT_EQ(document.computed_features(), 0);
  const double first_volume = body_volume(design_report(document), "Body 1");
  // The revision stands for the mesh of one body: it must change with the body's shape and stay
  // the same when the body is only written again from a kept result.
  const std::uint64_t first_mesh = document.body_meshes.revision("Body 1");
  const std::uint64_t second_mesh = document.body_meshes.revision("Body 2");

  // The width is changed inside the parameter map, not through set_parameter, and the next
  // recompute must still notice it.
  document.features.front()->edit_parameters()["entities"][0]["width"] = 36.0;
  document.recompute();
  // The sketch, extrude, fillet and hole of the first block. The other 16 features do not read
  // that sketch or the shape of its body.
  EXPECT_EQ(document.computed_features(), 4);
  const Value report = design_report(document);
  EXPECT_EQ(report.dump(1), report_from_scratch(document).dump(1));
  EXPECT_GT(body_volume(report, "Body 1"), first_volume);
  EXPECT_NE(document.body_meshes.revision("Body 1"), first_mesh);
  EXPECT_EQ(document.body_meshes.revision("Body 2"), second_mesh);

  // Nothing comes after the last hole, so it is the only feature to compute.
  document.features.back()->set_parameter("diameter", 7.0);
  document.recompute();
  EXPECT_EQ(document.computed_features(), 1);
  EXPECT_EQ(design_report(document).dump(1), report_from_scratch(document).dump(1));
}

// The 12 features form three blocks, so a marker at 4 leaves only the first. Results beyond the
// marker must be kept while they are out of use, or moving it back to 12 would compute eight
// features again.
TEST(FeatureReuse, TheMarkerMovedBackAndOnComputesNothingAndKeepsTheMeshes) {
  testing::QuietOutput quiet;
  Document document;
  bench::build_block_grid(document, 12);
  document.recompute();
  const std::uint64_t last_mesh = document.body_meshes.revision("Body 3");
  document.set_timeline_index(4);
  // Moving the marker brings the bodies up to date by itself; no recompute call is needed before
  // the checks.
  EXPECT_EQ(document.computed_features(), 0);
  EXPECT_FALSE(document.bodies.contains("Body 3"));
  document.set_timeline_index(12);
  EXPECT_EQ(document.computed_features(), 0);
  EXPECT_EQ(document.body_meshes.revision("Body 3"), last_mesh);
  EXPECT_EQ(design_report(document).dump(1), report_from_scratch(document).dump(1));
}

TEST(FeatureReuse, AnImportedFileIsReadAgainOnlyWhenItChanges) {
  testing::QuietOutput quiet;
  testing::TempDir folder;
  const std::string path = folder.file("part.brep");
  ASSERT_TRUE(kernel::write_model(kernel::make_box(10, 10, 10, gp_XYZ(0, 0, 0)), path, kernel::ModelFormat::Brep));
  Document document;
  ImportParams import;
  import.filepath = path;
  document.add_feature(std::make_unique<ImportFeature>("Part", import));
  document.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{}));
  const std::uint64_t mesh = document.body_meshes.revision("Part 1");
  // Position 0 leaves no feature active and 2 brings both back, so the import is left out and
  // restored without reading the file into a new shape.
  for (int marker : {1, 0, 2}) {
    document.set_timeline_index(marker);
    EXPECT_EQ(document.computed_features(), 0) << "marker at " << marker;
  }
  EXPECT_EQ(document.body_meshes.revision("Part 1"), mesh);

  // The path and the parameters stay the same and only the contents differ, so comparing
  // parameters alone would miss the change. The new box gives 20 x 10 x 10 = 2000.
  ASSERT_TRUE(kernel::write_model(kernel::make_box(20, 10, 10, gp_XYZ(0, 0, 0)), path, kernel::ModelFormat::Brep));
  document.recompute();
  EXPECT_EQ(document.computed_features(), 1);  // the box after it reads the body names only
  EXPECT_NEAR(body_volume(design_report(document), "Part 1"), 2000.0, 1e-6);
  EXPECT_EQ(design_report(document).dump(1), report_from_scratch(document).dump(1));
}

// Two boxes side by side, then a feature on the second; editing the first box computes the feature
// again only when it reads every body.
struct ReaderCase {
  const char* name;
  const char* kind;
  Value parameters;
  // Includes the edited box itself: 1 means the reader kept its result, 2 means it was computed
  // again.
  int computed_after_first_box_edit;
};

TEST(FeatureReuse, AFeatureReadingEveryBodyComputesAgainWhenAnyBodyChanges) {
  testing::QuietOutput quiet;
  // A feature without a body name works on the last body. Which one that is depends on the whole
  // list, so it computes again even though the edit touches only the first box.
  const ReaderCase cases[] = {
      {"fillet of the named body", "fillet", {{"body_name", "Second"}, {"radius", 1.0}}, 1},
      {"fillet of the last body", "fillet", {{"radius", 1.0}}, 2},
      {"move of the named body", "move", {{"body_name", "Second"}, {"dz", 5.0}}, 1},
      {"scale of the last body", "scale", {{"factor", 2.0}}, 2},
      {"combine of both", "combine", {{"target_body", "First"}, {"tool_body", "Second"}, {"operation", "Join"}}, 2},
  };
  for (const ReaderCase& row : cases) {
    SCOPED_TRACE(row.name);
    Document document;
    BoxParams first;
    first.body_name = "First";
    // The false argument adds the feature without computing it, so the whole document is computed
    // once, by the recompute below.
    document.add_feature(std::make_unique<BoxFeature>("Box 1", first), false);
    BoxParams second;
    second.body_name = "Second";
    second.origin_x = 100.0;
    document.add_feature(std::make_unique<BoxFeature>("Box 2", second), false);
    document.add_feature(create_feature_from_dict({{"feature_type", row.kind}, {"name", "Reader"}, {"parameters", row.parameters}}), false);
    document.recompute();
    // The counts are only meaningful for a reader that works, so a row with bad parameters stops
    // here.
    ASSERT_EQ(document.features.back()->error_message, "");
    document.features.front()->set_parameter("height", 12.0);
    document.recompute();
    EXPECT_EQ(document.computed_features(), row.computed_after_first_box_edit);
    EXPECT_EQ(design_report(document).dump(1), report_from_scratch(document).dump(1));
  }
}

// The table of kinds: the names each reads, and the bodies beyond them.
struct ReadsCase {
  const char* kind;
  Value parameters;
  // Says how far the reading goes beyond the listed names: to nothing more, to the names of the
  // bodies but not their shapes, or to other bodies as well when the target does not settle it.
  BodyScope scope;
  std::vector<std::string> reads;  // among the names read
  // A body name given to a box or an import is the name it writes to, so it must not count as
  // something read.
  std::vector<std::string> not_read;
};

TEST(FeatureReads, EachKindReadsWhatItsParametersNameAndItsBodies) {
  // The scope can depend on the parameters and not just the kind: an extrude that makes a new body
  // needs only the body names, while one that cuts may need the shapes. A face name such as "Body
  // 2: Top Face" counts as reading "Body 2".
  const ReadsCase cases[] = {
      {"sketch", {{"plane_name", "XZ Plane"}}, BodyScope::Named, {"XZ Plane"}, {}},
      {"plane", {{"reference_plane", "Body 1: Face 3 (20, 0, 10)"}}, BodyScope::Named, {"Body 1"}, {}},
      {"combine", {{"target_body", "Body 1"}, {"tool_body", "Body 2"}}, BodyScope::Named, {"Body 1", "Body 2"}, {}},
      {"box", {{"body_name", "Body 4"}}, BodyScope::BodyNames, {}, {"Body 4"}},
      {"import", {{"filepath", "/tmp/part.step"}, {"body_name", "Part"}}, BodyScope::BodyNames, {}, {"Part"}},
      {"extrude", {{"sketch_name", "Sketch 1"}, {"operation", "New Body"}}, BodyScope::BodyNames, {"Sketch 1"}, {}},
      {"extrude", {{"sketch_name", "Body 2: Top Face"}, {"operation", "Cut"}}, BodyScope::TargetElse, {"Body 2"}, {}},
      {"revolve", {{"sketch_name", "Sketch 2"}, {"operation", "Join"}, {"target_body", "Body 1"}},
       BodyScope::TargetElse, {"Sketch 2", "Body 1"}, {}},
      {"loft", {{"sketch_names", {"Sketch 1", "Sketch 2"}}, {"operation", "Join"}}, BodyScope::TargetElse, {"Sketch 1", "Sketch 2"}, {}},
      {"emboss", {{"sketch_name", "Sketch 3"}}, BodyScope::TargetElse, {"Sketch 3"}, {}},
      {"fillet", {{"body_name", "Body 1"}}, BodyScope::TargetElse, {"Body 1"}, {}},
      {"hole", {{"body_name", "Body 2"}, {"sketch_name", "Sketch 5"}}, BodyScope::TargetElse, {"Body 2", "Sketch 5"}, {}},
      {"shell", {}, BodyScope::TargetElse, {}, {}},
  };
  for (const ReadsCase& row : cases) {
    SCOPED_TRACE(std::string(row.kind) + " " + row.parameters.dump());
    auto feature = create_feature_from_dict({{"feature_type", row.kind}, {"parameters", row.parameters}});
    const std::optional<FeatureReads> reads = feature_reads(*feature);
    // A kind that is not in the table gives an empty optional, so this must hold before the fields
    // are used.
    ASSERT_TRUE(reads);
    EXPECT_EQ(reads->scope, row.scope);
    // Checks only that the listed names are present; the feature may read others too.
    for (const std::string& name : row.reads) EXPECT_EQ(reads->names.count(name), 1u) << name;
    for (const std::string& name : row.not_read) EXPECT_EQ(reads->names.count(name), 0u) << name;
  }
}

// The lambdas count their own runs, which shows directly whether a kept result was used. What a
// feature of an unlisted kind reads is not known, so its result is never reused.
TEST(FeatureReuse, AKindOutsideTheTableIsComputedAtEveryRecompute) {
  testing::QuietOutput quiet;
  int runs = 0;
  Document document;
  document.add_feature(std::make_unique<testing::LambdaFeature>("Counter", FeatureType::BOX,
                                                                [&](testing::LambdaFeature&, ModelingContext&) {
                                                                  ++runs;
                                                                  return true;
                                                                }));
  // The cast gives a value for which the table has no entry, so the lookup must answer with
  // nothing instead of a guess.
  EXPECT_FALSE(feature_reads(*std::make_unique<testing::LambdaFeature>(
                                 "Odd", static_cast<FeatureType>(99),
                                 [](testing::LambdaFeature&, ModelingContext&) { return true; }))
                   .has_value());
  document.recompute();
  // A box kind is in the table: a kept result serves the second recompute.
  EXPECT_EQ(runs, 1);

  Document odd;
  int odd_runs = 0;
  odd.add_feature(std::make_unique<testing::LambdaFeature>("Odd", static_cast<FeatureType>(99),
                                                           [&](testing::LambdaFeature&, ModelingContext&) {
                                                             ++odd_runs;
                                                             return true;
                                                           }));
  odd.recompute();
  // One run when the feature was added and one at the recompute, where the box kind above ran only
  // once in all.
  EXPECT_EQ(odd_runs, 2);
  // The counter covers the latest recompute alone, so it is 1 although the lambda has run twice.
  EXPECT_EQ(odd.computed_features(), 1);
}

TEST(FeatureDependants, AreFoundFromWhatEachFeatureReadsWithoutComputing) {
  testing::QuietOutput quiet;
  Document document;
  bench::build_block_grid(document, 8);
  document.recompute();
  int runs = 0;
  // Becomes feature 8, after two blocks of four, and has "Body 2" in its parameters. Its lambda
  // counts every run.
  document.add_feature(std::make_unique<testing::LambdaFeature>("Watcher", FeatureType::BOX,
                                                                [&](testing::LambdaFeature&, ModelingContext&) {
                                                                  ++runs;
                                                                  return true;
                                                                },
                                                                Value{{"body_name", "Body 2"}}));
  // Taken after the add, which may run the lambda itself, so that any later increase could come
  // only from the lookups.
  const int before = runs;
  const std::vector<int> sketch_readers = dependant_features(document, 0);
  // Only direct readers are listed: the fillet and the hole depend on this sketch too, but through
  // the extrude.
  EXPECT_EQ(sketch_readers, (std::vector<int>{1}));
  // The extrude makes "Body 1", which the fillet and the hole of the first block read.
  EXPECT_EQ(dependant_features(document, 1), (std::vector<int>{2, 3}));
  // Feature 5 is the second block's extrude, so its fillet, its hole and the watcher are found.
  EXPECT_EQ(dependant_features(document, 5), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(runs, before);
}

}  // namespace
}  // namespace corvalen
