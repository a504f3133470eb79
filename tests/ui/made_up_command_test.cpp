// A command and a feature kind the program does not have, added with one row, one form opener, one builder
// and one field table: the palette lists the command, the dispatch runs it, its form opens under its title and
// OK builds the new kind through its row, which stores, loads and recomputes like the program's own.
#include <gtest/gtest.h>

#include <QListWidget>

#include "core/features/feature_registry.h"
#include "core/features/field_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/main_window.h"

namespace corvalen::ui {
namespace {

using test::status_of;

// A tool and a feature kind past the named ones, as a new command brings.
constexpr Tool BLOCK{200};
constexpr FeatureType BLOCK_KIND = static_cast<FeatureType>(1001);

struct BlockParams {
  static constexpr FeatureType kind = BLOCK_KIND;
  static constexpr std::string_view default_name = "Block";
  static const FieldTable<BlockParams>& fields() {
    using P = BlockParams;
    static const FieldTable<P> table = {
        fields::number("length", &P::length),
        fields::number("width", &P::width),
        fields::number("height", &P::height),
    };
    return table;
  }

  double length = 1.0;
  double width = 2.0;
  double height = 3.0;
};

// A block of the stored size at the origin, in a body of its own.
class BlockFeature : public FieldFeature<BlockParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override {
    const BlockParams p = stored_params();
    context.bodies.set(name + " Body", kernel::make_box(p.length, p.width, p.height, {0, 0, 0}));
    return true;
  }
};

CommandRow block_row() {
  return {
      .id = "block",
      .tool = BLOCK,
      .feature_type = BLOCK_KIND,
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
            const BlockParams block = read_fields(BlockParams::fields(), input.map, Reading::Form);
            NewFeature made;
            made.feature = std::make_unique<BlockFeature>(input.name("Block"), block);
            made.success_message = "✔ Stood " + made.feature->name;
            return made;
          },
  };
}

// A window whose design has a sketch and a body, with the block command added.
struct Workbench {
  MainWindow window{nullptr, false};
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

class MadeUpCommand : public testing::TestWithParam<Way> {
 protected:
  void SetUp() override { register_feature_kind("block", feature_maker<BlockFeature>("BlockFeature")); }
  void TearDown() override { unregister_feature_kind("block"); }
};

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
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Stood Block 1"));

  const BaseFeature& block = *window.document->features.back();
  EXPECT_EQ(block.error_message, "");
  EXPECT_EQ(block.parameters.dump(), R"({"length":12.0,"width":30.0,"height":20.0})");
  ASSERT_TRUE(window.document->bodies.contains("Block 1 Body"));
  EXPECT_NEAR(kernel::volume(*window.document->bodies.find("Block 1 Body")), 12.0 * 30.0 * 20.0, 1e-6);
  const Value stored = block.to_dict();
  EXPECT_EQ(stored["feature_type"], "block");
  EXPECT_EQ(create_feature_from_dict(stored)->to_dict(), stored);
  EXPECT_EQ(window.commands.form_for(block)->id, "block");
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
  MainWindow window{nullptr, false};
  window.commands.add(block_row());
  window.on_tool_selected(QStringLiteral("block"));
  EXPECT_EQ(status_of(window), QStringLiteral("No body to stand a block on."));
  EXPECT_TRUE(window.feature_panel->isHidden());
}

}  // namespace
}  // namespace corvalen::ui
