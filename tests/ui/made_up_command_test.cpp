// A command and a feature kind the program does not have, added with one row, one form opener, one builder
// and one field table: the palette lists the command, the dispatch runs it, its form opens under its title and
// OK builds the new kind through its row, which stores, loads and recomputes like the program's own. A kind
// whose form is its presentation rows alone takes a new parameter with one table row and one presentation row.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/features/feature_registry.h"
#include "core/features/field_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "support/inspector_probe.h"
#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/main_window.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::status_of;

// A tool and a feature kind past the named ones, as a new command brings.
constexpr Tool BLOCK{200};
constexpr FeatureType BLOCK_KIND = static_cast<FeatureType>(1001);

struct BlockParams {
  static constexpr FeatureType kind = BLOCK_KIND;
  [[maybe_unused]] static constexpr std::string_view default_name = "Block";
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
    test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
    test::add_box(*probe_of(window).document(), "Box 1");
    probe_of(window).commands().add(block_row());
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
  ASSERT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(frame_of(probe_of(window).feature_panel()).title_label->text(), QStringLiteral("BLOCK"));
  EXPECT_EQ(probe_of(window).feature_panel()->current_tool(), BLOCK);
  fields_of(probe_of(window).feature_panel()).spin_l->setValue(12.0);
  test::click_ok(*probe_of(window).feature_panel());
  ASSERT_EQ(probe_of(window).document()->features.size(), 3u);
  EXPECT_EQ(probe_of(window).document()->features.back()->name, "Block 1");
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Stood Block 1"));

  const BaseFeature& block = *probe_of(window).document()->features.back();
  EXPECT_EQ(block.error_message, "");
  EXPECT_EQ(block.parameters.dump(), R"({"length":12.0,"width":30.0,"height":20.0})");
  ASSERT_TRUE(probe_of(window).document()->bodies.contains("Block 1 Body"));
  EXPECT_NEAR(kernel::volume(*probe_of(window).document()->bodies.find("Block 1 Body")), 12.0 * 30.0 * 20.0, 1e-6);
  const Value stored = block.to_dict();
  EXPECT_EQ(stored["feature_type"], "block");
  EXPECT_EQ(create_feature_from_dict(stored)->to_dict(), stored);
  EXPECT_EQ(probe_of(window).commands().form_for(block)->id, "block");
}

INSTANTIATE_TEST_SUITE_P(
    FromPaletteAndDispatch, MadeUpCommand,
    testing::Values(Way{"palette",
                        [](MainWindow& window) {
                          ShortcutSearchPalette& palette = *probe_of(window).shortcut_palette();
                          palette.filter_commands(QStringLiteral("block"));
                          ASSERT_EQ(palette.results_list->count(), 1);
                          EXPECT_EQ(palette.results_list->item(0)->text(),
                                    QStringLiteral("Block  —  ▣ Stand a block on a body"));
                          palette.execute_current();
                        }},
                    Way{"dispatch", [](MainWindow& window) { window.run_command(QStringLiteral("block")); }}),
    [](const testing::TestParamInfo<Way>& way) { return std::string(way.param.name); });

TEST(MadeUpCommandRefusal, WithoutABodyItSaysItsRefusal) {
  MainWindow window{nullptr, false};
  probe_of(window).commands().add(block_row());
  window.run_command(QStringLiteral("block"));
  EXPECT_EQ(status_of(window), QStringLiteral("No body to stand a block on."));
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
}

// A second made-up kind whose form is its presentation rows alone, as the program's own pure-row forms are.
// Its lip was added as one row of its field table and one presentation row, and nothing else: the form shows,
// reads, sends and reopens it, and the project file keeps it.
constexpr Tool SLAB{201};
constexpr FeatureType SLAB_KIND = static_cast<FeatureType>(1002);

struct SlabParams {
  static constexpr FeatureType kind = SLAB_KIND;
  [[maybe_unused]] static constexpr std::string_view default_name = "Slab";
  static const FieldTable<SlabParams>& fields() {
    using P = SlabParams;
    static const FieldTable<P> table = {
        fields::number("length", &P::length),
        fields::number("width", &P::width),
        fields::number("lip", &P::lip),
    };
    return table;
  }

  double length = 40.0;
  double width = 30.0;
  double lip = 4.0;
};

const std::vector<FormRow>& slab_rows() {
  using P = SlabParams;
  static const std::vector<FormRow> rows = {
      number_row(&P::length, QStringLiteral("Length:"), {0.1, 500}, QStringLiteral(" mm")),
      number_row(&P::width, QStringLiteral("Width:"), {0.1, 500}, QStringLiteral(" mm")),
      number_row(&P::lip, QStringLiteral("Lip Height:"), {0.5, 50, 0.5}, QStringLiteral(" mm")).starting_at(6.0),
  };
  return rows;
}

// A slab as long, wide and high as its lip, in a body of its own.
class SlabFeature : public FieldFeature<SlabParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override {
    const SlabParams p = stored_params();
    context.bodies.set(name + " Body", kernel::make_box(p.length, p.width, p.lip, {0, 0, 0}));
    return true;
  }
};

CommandRow slab_row() {
  return {
      .id = "slab",
      .tool = SLAB,
      .feature_type = SLAB_KIND,
      .texts = {.palette_title = "Slab", .palette_description = "▭ Lay a slab", .form_title = "SLAB"},
      .hint = "SLAB: Enter its size, then click OK.",
      .open_form =
          [](FeatureInspectorPanel& panel, const FormInput& input) {
            panel.show_fields(SLAB, QStringLiteral("PRIMITIVE"), slab_rows(), input.params);
          },
      .build =
          [](const BuildInput& input) {
            NewFeature made;
            made.feature = std::make_unique<SlabFeature>(input.name("Slab"),
                                                         read_fields(SlabParams::fields(), input.map, Reading::Form));
            made.success_message = "✔ Laid " + made.feature->name;
            return made;
          },
  };
}

QStringList captions(const FeatureInspectorPanel& panel) {
  QStringList texts;
  for (const QLabel* label : frame_of(panel).body_widget->findChildren<QLabel*>())
    if (label->property("class") == QStringLiteral("FieldLabel") && !label->isHidden()) texts << label->text();
  return texts;
}

QDoubleSpinBox* lip_box(const FeatureInspectorPanel& panel) {
  return qobject_cast<QDoubleSpinBox*>(panel.field_widget(key_of(&SlabParams::lip)));
}

class MadeUpParameter : public testing::Test {
 protected:
  void SetUp() override {
    register_feature_kind("slab", feature_maker<SlabFeature>("SlabFeature"));
    probe_of(window).commands().add(slab_row());
  }
  void TearDown() override { unregister_feature_kind("slab"); }
  MainWindow window{nullptr, false};
};

TEST_F(MadeUpParameter, ItsFormFieldShowsReadsStoresAndReopens) {
  window.run_command(QStringLiteral("slab"));
  FeatureInspectorPanel& panel = *probe_of(window).feature_panel();
  ASSERT_FALSE(panel.isHidden());
  EXPECT_EQ(frame_of(panel).title_label->text(), QStringLiteral("SLAB"));
  EXPECT_EQ(captions(panel), (QStringList{"Length:", "Width:", "Lip Height:"}));
  QDoubleSpinBox* lip = lip_box(panel);
  ASSERT_NE(lip, nullptr);
  EXPECT_EQ(lip->value(), 6.0);
  EXPECT_EQ(lip->suffix(), QStringLiteral(" mm"));
  EXPECT_EQ(lip->minimum(), 0.5);
  EXPECT_EQ(lip->maximum(), 50.0);
  EXPECT_EQ(lip->singleStep(), 0.5);

  test::type_into(lip, QStringLiteral("7.5"));
  test::click_ok(panel);
  ASSERT_EQ(probe_of(window).document()->features.size(), 1u);
  const BaseFeature& slab = *probe_of(window).document()->features.back();
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Laid Slab 1"));
  EXPECT_EQ(slab.error_message, "");
  EXPECT_EQ(slab.parameters.dump(), R"({"length":40.0,"width":30.0,"lip":7.5})");
  ASSERT_TRUE(probe_of(window).document()->bodies.contains("Slab 1 Body"));
  EXPECT_NEAR(kernel::volume(*probe_of(window).document()->bodies.find("Slab 1 Body")), 40.0 * 30.0 * 7.5, 1e-6);
  const Value stored = slab.to_dict();
  EXPECT_EQ(create_feature_from_dict(stored)->to_dict(), stored);

  // Saved and loaded, the design holds the typed lip and builds the slab from it.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.filePath(QStringLiteral("slab.cvln")).toStdString();
  ASSERT_TRUE(save_project(*probe_of(window).document(), file).ok);
  Document loaded;
  ASSERT_TRUE(load_project(file, loaded).ok);
  ASSERT_EQ(loaded.features.size(), 1u);
  EXPECT_EQ(loaded.features.front()->parameters.dump(), R"({"length":40.0,"width":30.0,"lip":7.5})");
  ASSERT_TRUE(loaded.bodies.contains("Slab 1 Body"));
  EXPECT_NEAR(kernel::volume(*loaded.bodies.find("Slab 1 Body")), 40.0 * 30.0 * 7.5, 1e-6);

  // Reopened, the box shows the stored lip, and a new one replaces it.
  window.on_edit_feature(QString::fromStdString(slab.feature_id));
  ASSERT_FALSE(panel.isHidden());
  lip = lip_box(panel);
  ASSERT_NE(lip, nullptr);
  EXPECT_EQ(lip->value(), 7.5);
  test::type_into(lip, QStringLiteral("2"));
  test::click_ok(panel);
  EXPECT_EQ(probe_of(window).document()->features.back()->parameters.dump(), R"({"length":40.0,"width":30.0,"lip":2.0})");
  EXPECT_NEAR(kernel::volume(*probe_of(window).document()->bodies.find("Slab 1 Body")), 40.0 * 30.0 * 2.0, 1e-6);
}

}  // namespace
}  // namespace corvalen::ui
