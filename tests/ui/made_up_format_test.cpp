// A model format the program does not have, added as one row of the format table: the import dialog
// offers it and Import reads it into the design as it reads the program's own formats; one the table
// writes and names an export menu item for gets an export command that writes it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/kernel/model_formats.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "main_window_test_support.h"
#include "support/main_window_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/command_row_parts.h"
#include "ui/shell/main_window.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

constexpr kernel::ModelFormat KEPT_SOLID = static_cast<kernel::ModelFormat>(101);
constexpr kernel::ModelFormat WRITTEN_SOLID = static_cast<kernel::ModelFormat>(102);

class MadeUpFormatImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // A BREP solid under a name of its own.
    kernel::add_model_format({.format = KEPT_SOLID,
                              .name = "Kept",
                              .extensions = {".kept"},
                              .read = kernel::read_brep,
                              .import_filter = "Kept Solid"});
  }
  void TearDown() override { kernel::remove_model_format(KEPT_SOLID); }

  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(MadeUpFormatImport, TheImportDialogOffersItAndImportReadsIt) {
  const QString model = folder.filePath(QStringLiteral("bracket.kept"));
  ASSERT_TRUE(kernel::write_model(kernel::make_box(10, 20, 30, gp_XYZ(0, 0, 0)), model.toStdString(),
                                  kernel::ModelFormat::Brep));
  dialogs.answer_file(model);
  ASSERT_TRUE(window.on_import_design());

  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].filter,
            QStringLiteral("All Supported CAD Files (*.cvln *.json *.step *.stp *.brep *.stl *.kept);;"
                           "STEP CAD Model (*.step *.stp);;BREP Solid (*.brep);;STL 3D Mesh (*.stl);;"
                           "Kept Solid (*.kept);;Corvalen Design (*.cvln *.json);;All Files (*)"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Import Complete"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Successfully imported 3D CAD model from bracket.kept"));
  EXPECT_EQ(test::feature_names(*probe_of(window).document()), QStringList{QStringLiteral("Import: bracket")});
  ASSERT_EQ(probe_of(window).document()->bodies.size(), 1u);
  EXPECT_NEAR(kernel::volume(probe_of(window).document()->bodies.front().second), 6000.0, 1e-6);
}

// The same window with a second made-up format, one the table writes (the first it only reads).
class MadeUpFormatExport : public MadeUpFormatImport {
 protected:
  void SetUp() override {
    MadeUpFormatImport::SetUp();
    // A BREP writer under a name of its own, with the texts of an export command.
    kernel::add_model_format({.format = WRITTEN_SOLID,
                              .name = "Cast",
                              .extensions = {".cast"},
                              .write = kernel::write_brep,
                              .export_filter = "Cast Files",
                              .export_noun = "solid",
                              .export_menu = "Cast Solid",
                              .export_description = "Export a cast solid"});
  }
  void TearDown() override {
    kernel::remove_model_format(WRITTEN_SOLID);
    MadeUpFormatImport::TearDown();
  }
};

TEST_F(MadeUpFormatExport, ItsCommandFollowsTheOthersAndWritesThroughItsWriter) {
  const std::vector<CommandRow> rows = command_parts::export_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "export_step");
  EXPECT_EQ(rows[1].id, "export_stl");
  const CommandRow& cast = rows[2];
  EXPECT_EQ(cast.id, "export_cast");
  EXPECT_EQ(cast.texts.icon, "cast");
  EXPECT_EQ(cast.texts.caption, "Cast");
  EXPECT_EQ(cast.texts.menu_text, "Cast Solid (*.cast)");
  EXPECT_EQ(cast.texts.palette_title, "Export Cast");
  EXPECT_EQ(cast.texts.palette_description, "Export a cast solid (.cast)");
  EXPECT_TRUE(cast.ribbon_signal == nullptr);

  test::add_box(*probe_of(window).document(), "Box 1", 10.0);
  const QString path = folder.filePath(QStringLiteral("part.cast"));
  dialogs.answer_file(path);
  window.run(cast);
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].caption, QStringLiteral("Export Cast File"));
  EXPECT_EQ(dialogs.file_requests[0].filter, QStringLiteral("Cast Files (*.cast)"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Complete"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Successfully exported Cast solid to:\n") + path);
  const kernel::ShapeRead written = kernel::read_brep(path.toStdString());
  ASSERT_FALSE(written.shape.IsNull()) << written.error;
  EXPECT_NEAR(kernel::volume(written.shape), 1000.0, 1e-6);
}

}  // namespace
}  // namespace corvalen::ui
