// A command the program does not have, added with one row, one form opener and one builder: the palette
// lists it, the dispatch runs it, its form opens under its title and OK builds through its row.
#include <gtest/gtest.h>

#include <QListWidget>

#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/command_table.h"
#include "ui/shell/main_window.h"

namespace corvalen::ui {
namespace {

using test::status_of;

// A tool past the named ones, as a new command brings.
constexpr Tool BLOCK{200};

CommandRow block_row() {
  return {
      .id = "block",
      .tool = BLOCK,
      .feature_type = FeatureType::BOX,
      .names = FormNames::bodies,
      .texts = {.palette_title = "Block",
                .palette_description = "▣ Stand a block on a body",
                .listed = Listed::always,
                .form_title = "BLOCK"},
      .refusal = "No body to stand a block on.",
      .hint = "BLOCK: Enter its size, then click OK.",
      // The form: the box form's boxes under the command's own tool.
      .open_form =
          [](FeatureInspectorPanel& panel, const FormInput& input) {
            panel.show_box(input.params);
            panel.open_as(BLOCK);
          },
      .build =
          [](const BuildInput& input) {
            BoxParams block;
            block.length = get_double(input.map, "length", 1.0);
            NewFeature made;
            made.feature = std::make_unique<BoxFeature>(input.name("Block"), block);
            made.success_message = "✔ Stood " + made.feature->name;
            return made;
          },
  };
}

// A window whose design has a sketch and a body, with the block command added.
struct Workbench {
  MainWindow window{nullptr, false, false};
  Workbench() {
    test::add_rectangle_sketch(*window.document, "Sketch 1");
    test::add_box(*window.document, "Box 1");
    window.commands.add(block_row());
  }
};

struct Way {
  const char* name;
  void (*run)(MainWindow& window);
};

class MadeUpCommand : public testing::TestWithParam<Way> {};

TEST_P(MadeUpCommand, OpensItsTitledFormAndOkBuildsThroughItsRow) {
  Workbench bench;
  MainWindow& window = bench.window;
  GetParam().run(window);
  EXPECT_EQ(status_of(window), QStringLiteral("BLOCK: Enter its size, then click OK."));
  ASSERT_FALSE(window.feature_panel->isHidden());
  EXPECT_EQ(window.feature_panel->title_label->text(), QStringLiteral("BLOCK"));
  EXPECT_EQ(window.feature_panel->current_tool, BLOCK);
  window.feature_panel->spin_l->setValue(12.0);
  test::click_ok(*window.feature_panel);
  ASSERT_EQ(window.document->features.size(), 3u);
  EXPECT_EQ(window.document->features.back()->name, "Block 1");
  EXPECT_EQ(window.document->features.back()->parameters["length"], 12.0);
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Stood Block 1"));
}

INSTANTIATE_TEST_SUITE_P(
    FromPaletteAndDispatch, MadeUpCommand,
    testing::Values(Way{"palette",
                        [](MainWindow& window) {
                          ShortcutSearchPalette& palette = *window.shortcut_palette;
                          palette.filter_commands(QStringLiteral("block"));
                          ASSERT_EQ(palette.results_list->count(), 1);
                          EXPECT_EQ(palette.results_list->item(0)->text(),
                                    QStringLiteral("Block  —  ▣ Stand a block on a body"));
                          palette.execute_current();
                        }},
                    Way{"dispatch", [](MainWindow& window) { window.on_tool_selected(QStringLiteral("block")); }}),
    [](const testing::TestParamInfo<Way>& way) { return std::string(way.param.name); });

TEST(MadeUpCommandRefusal, WithoutABodyItSaysItsRefusal) {
  MainWindow window{nullptr, false, false};
  window.commands.add(block_row());
  window.on_tool_selected(QStringLiteral("block"));
  EXPECT_EQ(status_of(window), QStringLiteral("No body to stand a block on."));
  EXPECT_TRUE(window.feature_panel->isHidden());
}

}  // namespace
}  // namespace corvalen::ui
