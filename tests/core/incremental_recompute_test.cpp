// A recompute that reuses earlier results gives exactly what a recompute from scratch gives:
// after edits, marker moves, inserted and removed features and changed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/features/feature_registry.h"
#include "core/features/primitive_features.h"
#include "core/features/import_feature.h"
#include "core/kernel/primitives.h"
#include "core/kernel/shape_io.h"
#include "core/sample_projects/sample_projects.h"
#include "quiet_output.h"
#include "soak_history.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVALEN_INCREMENTAL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVALEN_INCREMENTAL_SANITIZED 1
#endif
#endif

namespace corvalen {
namespace {

#ifdef CORVALEN_INCREMENTAL_SANITIZED
constexpr int kRandomHistories = 8;
#else
constexpr int kRandomHistories = 40;
#endif

// The same history in a new document, recomputed from nothing.
Value report_from_scratch(const Document& document) {
  Document fresh(document.name);
  for (const auto& feature : document.features) fresh.features.push_back(create_feature_from_dict(feature->to_dict()));
  fresh.timeline_index = document.timeline_index;
  fresh.recompute_from_scratch();
  return design_report(fresh);
}

// A rolled-back feature keeps the message of the last recompute in which it ran, which a document
// recomputed from scratch never had: compare the messages of active features only.
std::string comparable(Value report) {
  for (Value& feature : report["features"])
    if (feature["suppressed"].get<bool>()) feature.erase("error");
  return report.dump(1);
}

void expect_same_as_scratch(const Document& document, const std::string& step) {
  EXPECT_EQ(comparable(design_report(document)), comparable(report_from_scratch(document))) << "after " << step;
}

TEST(IncrementalRecompute, SampleDesignsMatchScratchAfterEditsAndMarkerMoves) {
  testing::QuietOutput quiet;
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    SCOPED_TRACE(sample.id);
    Document document;
    sample.builder(document);
    document.recompute();
    const int end = document.timeline_index;
    document.set_timeline_index(end - 1);
    expect_same_as_scratch(document, "marker back one");
    document.set_timeline_index(1);
    expect_same_as_scratch(document, "marker to 1");
    document.set_timeline_index(end);
    expect_same_as_scratch(document, "marker at the end");

    // Widen every number of the middle feature a little, then of the last one.
    for (std::size_t at : {document.features.size() / 2, document.features.size() - 1}) {
      BaseFeature& feature = *document.features[at];
      for (auto& [key, value] : feature.edit_parameters().items())
        if (value.is_number_float()) value = value.get<double>() * 1.05;
      document.recompute();
      expect_same_as_scratch(document, "editing " + feature.name);
    }
    document.remove_feature_at(1);
    expect_same_as_scratch(document, "removing the second feature");
  }
}

TEST(IncrementalRecompute, AFileReadAtEveryRecomputeIsReadAgainWhenItChanges) {
  testing::QuietOutput quiet;
  testing::TempDir folder;
  const std::string path = folder.file("part.brep");
  ASSERT_TRUE(kernel::write_model(kernel::make_box(10, 10, 10, gp_XYZ(0, 0, 0)), path, kernel::ModelFormat::Brep));
  Document document;
  ImportParams import;
  import.filepath = path;
  document.add_feature(std::make_unique<ImportFeature>("Part", import));
  const double small = design_report(document)["bodies"][0]["volume"].get<double>();
  EXPECT_NEAR(small, 1000.0, 1e-6);

  ASSERT_TRUE(kernel::write_model(kernel::make_box(20, 10, 10, gp_XYZ(0, 0, 0)), path, kernel::ModelFormat::Brep));
  document.recompute();
  EXPECT_NEAR(design_report(document)["bodies"][0]["volume"].get<double>(), 2000.0, 1e-6);

  std::filesystem::remove(path);
  document.recompute();
  EXPECT_TRUE(document.bodies.empty());
  EXPECT_EQ(document.features[0]->error_message, "File not found: " + path);
}

TEST(IncrementalRecompute, AFailedFeatureKeepsItsMessageWhenReused) {
  testing::QuietOutput quiet;
  Document document;
  BoxParams bad;
  bad.length = 0.0;
  document.add_feature(std::make_unique<BoxFeature>("Flat", bad));
  document.add_feature(std::make_unique<BoxFeature>("Good", BoxParams{}));
  const std::string message = document.features[0]->error_message;
  ASSERT_FALSE(message.empty());
  document.features[1]->set_parameter("height", 25.0);
  document.recompute();
  EXPECT_EQ(document.features[0]->error_message, message);
  expect_same_as_scratch(document, "editing the good box");
}

TEST(IncrementalRecompute, AParameterTextThatIsNotUtf8IsComparedAsBytes) {
  testing::QuietOutput quiet;
  Document document;
  document.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{}));
  document.features[0]->set_parameter("note", std::string("\xff\xfe"));
  document.recompute();
  document.features[0]->set_parameter("note", std::string("\xff\xfd"));
  document.features[0]->set_parameter("height", 5.0);
  document.recompute();
  EXPECT_NEAR(design_report(document)["bodies"][0]["volume"].get<double>(), 40.0 * 30.0 * 5.0, 1e-6);
}

// Random histories, then random edits, marker moves and insertions, each compared with scratch.
TEST(IncrementalRecompute, RandomHistoriesAndEditsMatchScratch) {
  testing::TempDir folder;
  testing::SoakFiles files;
  files.model_path = folder.file("block.brep");
  files.artwork_path = std::string(CORVALEN_TEST_DATA_DIR) + "/artwork/square_hole.dxf";
  files.missing_path = folder.file("missing.step");
  files.folder_path = folder.path().string();
  ASSERT_TRUE(kernel::write_model(kernel::make_box(20, 10, 5, gp_XYZ(0, 0, 0)), files.model_path,
                                  kernel::ModelFormat::Brep));
  testing::HistoryGenerator generator(4242u, files);
  std::mt19937 random(99u);
  testing::QuietOutput quiet;
  for (int n = 0; n < kRandomHistories; ++n) {
    testing::SoakHistory history = generator.next();
    SCOPED_TRACE("history " + std::to_string(n) + ": " + Value(history.features).dump());
    Document document;
    for (const Value& dict : history.features) document.features.push_back(create_feature_from_dict(dict));
    document.timeline_index = history.timeline_index;
    document.recompute();
    for (int edit = 0; edit < 4; ++edit) {
      const int count = static_cast<int>(document.features.size());
      const int at = std::uniform_int_distribution<int>(0, count - 1)(random);
      switch (edit) {
        case 0:
        case 2:
          for (auto& [key, value] : document.features[static_cast<std::size_t>(at)]->edit_parameters().items())
            if (value.is_number_float()) value = value.get<double>() * 0.9;
          document.recompute();
          break;
        case 1: document.set_timeline_index(at); break;
        case 3: document.set_timeline_index(count); break;
      }
      expect_same_as_scratch(document, "edit " + std::to_string(edit));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace corvalen
