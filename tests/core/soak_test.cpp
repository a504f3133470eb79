// Soak: fixed-seed random histories over every registered kind, each recomputed, saved, loaded and
// recomputed again. No crash, every failure a sentence, every body valid, the reload equal to the save.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/document/document.h"
#include "core/features/feature_registry.h"
#include "core/features/modeling_context.h"
#include "core/kernel/guard.h"
#include "core/kernel/primitives.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "quiet_output.h"
#include "soak_history.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVALEN_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test has a line of its own because a compiler without __has_feature could not parse
// the call, even behind a defined() check.
#define CORVALEN_SOAK_SANITIZED 1
#endif
#endif

namespace corvalen {
namespace {

// Each block is a test instance with its own seed.
constexpr int kBlocks = 6;

// CORVALEN_SOAK_HISTORIES overrides the total; the sanitizer build runs fewer by default.
int histories_per_block() {
#ifdef CORVALEN_SOAK_SANITIZED
  int total = 48;
#else
  int total = 300;
#endif
  // Text that is not a number reads as 0 and is raised to one history per block.
  if (const char* text = std::getenv("CORVALEN_SOAK_HISTORIES")) total = std::max(kBlocks, std::atoi(text));
  // Rounds up, so a total of 50 gives 9 per block and 54 in all; the default 300 gives exactly 50.
  return (total + kBlocks - 1) / kBlocks;
}

// A user-facing sentence: words, no line breaks or control characters, not a bare type name. It may
// end in an empty name ("File not found: ").
bool is_sentence(const std::string& text) {
  if (text.size() < 8 || text.find(' ') == std::string::npos) return false;
  // The cast matters for bytes above 127, as in UTF-8 text: a negative char is undefined behaviour
  // for these functions.
  if (std::isspace(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return true;
}

// Makes new objects on each call, so the extra run in expect_failures_explained leaves the
// document's own features and their messages alone.
std::vector<std::unique_ptr<BaseFeature>> build_features(const testing::SoakHistory& history) {
  std::vector<std::unique_ptr<BaseFeature>> features;
  for (const Value& dict : history.features) features.push_back(create_feature_from_dict(dict));
  return features;
}

// Every compute that reports failure must leave a message: run the features once on a context
// of our own, where the return value is visible.
void expect_failures_explained(const testing::SoakHistory& history) {
  ModelingContext context;
  std::vector<std::unique_ptr<BaseFeature>> features = build_features(history);
  for (int i = 0; i < history.timeline_index; ++i) {
    BaseFeature& feature = *features[static_cast<std::size_t>(i)];
    // Stays true if the guarded call is cut short before compute returns; that case shows in
    // raised instead. The check below is for a plain false.
    bool ok = true;
    std::optional<std::string> raised = kernel::run_guarded([&] {
      context.sync_body_surfaces();
      ok = feature.compute(context);
    });
    if (!raised && !ok) {
      EXPECT_FALSE(feature.error_message.empty()) << feature.name << " failed without a message";
    }
  }
}

void expect_sound_results(const Document& document) {
  // Features past the timeline index are not looked at. The index must not exceed the number of
  // features, which the generator ensures.
  for (int i = 0; i < document.timeline_index; ++i) {
    const BaseFeature& feature = *document.features[static_cast<std::size_t>(i)];
    if (!feature.error_message.empty()) {
      EXPECT_TRUE(is_sentence(feature.error_message)) << feature.name << ": \"" << feature.error_message << "\"";
    }
  }
  for (const auto& [name, body] : document.bodies) EXPECT_TRUE(kernel::is_valid(body)) << "body " << name;
}

void expect_same_design(const Document& saved, const Document& loaded) {
  // Fatal, because the loop below indexes both lists with one counter. A failed ASSERT leaves this
  // function alone, not the test that called it.
  ASSERT_EQ(saved.features.size(), loaded.features.size());
  EXPECT_EQ(saved.timeline_index, loaded.timeline_index);
  for (std::size_t i = 0; i < saved.features.size(); ++i) {
    EXPECT_EQ(saved.features[i]->to_dict(), loaded.features[i]->to_dict());
    EXPECT_EQ(saved.features[i]->error_message, loaded.features[i]->error_message) << saved.features[i]->name;
  }
  // Equal keys also guarantee that the lookup in the loop finds a body to dereference.
  ASSERT_EQ(saved.bodies.keys(), loaded.bodies.keys());
  for (const auto& [name, body] : saved.bodies) {
    const double before = kernel::volume(body);
    // The tolerance is relative above a volume of 1 and absolute below it: 0.001 for a volume of
    // 1000, 1e-6 for an empty body.
    EXPECT_NEAR(before, kernel::volume(*loaded.bodies.find(name)), 1e-6 * std::max(1.0, std::abs(before))) << name;
  }
  // Sketches and planes are compared by name alone.
  EXPECT_EQ(saved.sketches.keys(), loaded.sketches.keys());
  EXPECT_EQ(saved.construction_planes.keys(), loaded.construction_planes.keys());
}

class SoakTest : public ::testing::TestWithParam<int> {
 protected:
  testing::SoakFiles files() const {
    testing::SoakFiles f;
    f.model_path = folder_.file("block.brep");
    f.artwork_path = std::string(CORVALEN_TEST_DATA_DIR) + "/artwork/square_hole.dxf";
    f.missing_path = folder_.file("missing.step");
    f.folder_path = folder_.path().string();
    return f;
  }
  // Writes the block that files() names as the model. If this fails, the test body does not run.
  void SetUp() override {
    ASSERT_TRUE(kernel::write_model(kernel::make_box(20, 10, 5, gp_XYZ(0, 0, 0)), files().model_path,
                                    kernel::ModelFormat::Brep));
  }
  testing::TempDir folder_;
};

// Catches a kind that was registered without an entry in the generator's table, whose features
// would otherwise be drawn almost without parameters.
TEST(SoakGenerator, EveryRegisteredKindHasAParameterTemplate) {
  for (const auto& entry : FEATURE_TYPE_MAP)
    EXPECT_FALSE(testing::default_parameters(entry.first).empty()) << entry.first;
}

TEST_P(SoakTest, HistoriesRecomputeSaveAndLoadBackUnchanged) {
  // Adding the block number gives each instance its own sequence, the same on every run.
  testing::HistoryGenerator generator(20261215u + static_cast<unsigned>(GetParam()), files());
  const std::string path = folder_.file("design.cvln");
  const int count = histories_per_block();
  for (int n = 0; n < count; ++n) {
    testing::SoakHistory history = generator.next();
    // Puts the whole history into the failure message, so that it can be rebuilt without replaying
    // the generator.
    SCOPED_TRACE("block " + std::to_string(GetParam()) + " history " + std::to_string(n) + ": " +
                 Value(history.features).dump());
    testing::QuietOutput quiet;

    Document document("Soak");
    document.features = build_features(history);
    document.timeline_index = history.timeline_index;
    document.recompute();
    expect_failures_explained(history);
    expect_sound_results(document);

    IoResult saved = save_project(document, path);
    ASSERT_TRUE(saved.ok) << saved.message;
    const std::string text = testing::read_text(path);
    // The file must hold exactly the text the document produces in memory. The comparison after
    // loading closes the circle: the reloaded design has to produce that text again.
    EXPECT_EQ(text, project_file_text(document));

    Document loaded;
    IoResult opened = load_project(path, loaded);
    ASSERT_TRUE(opened.ok) << opened.message;
    expect_sound_results(loaded);
    expect_same_design(document, loaded);
    EXPECT_EQ(project_file_text(loaded), text);
    // Needed for the helpers too: their failed assertions return to this loop, which would
    // otherwise carry on.
    if (HasFatalFailure() || HasNonfatalFailure()) return;  // the first failing history is the one to read
  }
}

// The upper end is excluded, so the blocks run from 0 to 5.
INSTANTIATE_TEST_SUITE_P(Blocks, SoakTest, ::testing::Range(0, kBlocks));

}  // namespace
}  // namespace corvalen
