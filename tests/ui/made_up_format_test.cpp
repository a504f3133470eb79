// A model format the program does not have, added as one row of the format table: the import dialog
// offers it and Import reads it into the design as it reads the program's own formats; one the table
// writes and names an export menu item for is offered by the File menu, the ribbon and the palette, each
// of which writes it.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "core/kernel/model_formats.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "main_window_test_support.h"
#include "support/main_window_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/command_row_parts.h"
#include "ui/look/cad_icons.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/main_window.h"

namespace corvalen::ui {
namespace {

// The two values only have to differ from each other and from the formats already in the table,
// because a row is added and taken out again under its value.
constexpr kernel::ModelFormat KEPT_SOLID = static_cast<kernel::ModelFormat>(101);
constexpr kernel::ModelFormat WRITTEN_SOLID = static_cast<kernel::ModelFormat>(102);

// The window is a member, so it is already built when SetUp adds the row. The import dialog
// therefore has to read the format table when it opens, not when the window is made. The export
// fixture further down needs the opposite order.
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
  // The table outlives a single test, so a row left behind would show up in the filter text and
  // menus that other tests compare word for word.
  void TearDown() override { kernel::remove_model_format(KEPT_SOLID); }

  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(MadeUpFormatImport, TheImportDialogOffersItAndImportReadsIt) {
  const QString model = folder.filePath(QStringLiteral("bracket.kept"));
  // The format is passed outright, so the file holds BREP data although its name ends in .kept.
  // Import has only that ending to lead it to the added row and its BREP reader.
  ASSERT_TRUE(kernel::write_model(kernel::make_box(10, 20, 30, gp_XYZ(0, 0, 0)), model.toStdString(),
                                  kernel::ModelFormat::Brep));
  // The answer has to be in place before the import call, which asks for the file and finishes
  // within that one call.
  dialogs.answer_file(model);
  ASSERT_TRUE(window.on_import_design());

  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  // The ending appears twice: at the end of the combined first entry, and in an entry of its own
  // after the program's model formats but before the design and catch-all entries.
  EXPECT_EQ(dialogs.file_requests[0].filter,
            QStringLiteral("All Supported CAD Files (*.cvln *.json *.step *.stp *.brep *.stl *.kept);;"
                           "STEP CAD Model (*.step *.stp);;BREP Solid (*.brep);;STL 3D Mesh (*.stl);;"
                           "Kept Solid (*.kept);;Corvalen Design (*.cvln *.json);;All Files (*)"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Import Complete"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Successfully imported 3D CAD model from bracket.kept"));
  // The feature takes the file name without its ending, so bracket.kept gives "Import: bracket".
  EXPECT_EQ(test::feature_names(*probe_of(window).document()), QStringList{QStringLiteral("Import: bracket")});
  ASSERT_EQ(probe_of(window).document()->bodies.size(), 1u);
  // The box was written as 10 x 20 x 30, so the body read back must hold 6000.
  EXPECT_NEAR(kernel::volume(probe_of(window).document()->bodies.front().second), 6000.0, 1e-6);
}

// A second made-up format, one the table writes (the first it only reads): a BREP writer under a name of
// its own, with the texts and the icon key of an export command. Its row is the only place it is named.
struct CastFormatRow {
  // Holds the row in the table for as long as the object lives. No reader is given, so the row can
  // only write. The texts are combined per place: "Cast" and "Casting" make "Export Cast
  // (Casting)..." in the File menu, "Cast Solid" and ".cast" make "Cast Solid (*.cast)" in the
  // ribbon menu, and "Cast" with "solid" ends up in the success message.
  CastFormatRow() {
    kernel::add_model_format({.format = WRITTEN_SOLID,
                              .name = "Cast",
                              .extensions = {".cast"},
                              .write = kernel::write_brep,
                              .export_filter = "Cast Files",
                              .export_noun = "solid",
                              .export_menu = "Cast Solid",
                              .export_purpose = "Casting",
                              .export_description = "Export a cast solid",
                              .export_icon = "box"});
  }
  ~CastFormatRow() { kernel::remove_model_format(WRITTEN_SOLID); }
  // A copy would take the row out when it is destroyed, while the first object still counts on it.
  CastFormatRow(const CastFormatRow&) = delete;
  CastFormatRow& operator=(const CastFormatRow&) = delete;
};

// Separators become "-", so one list comparison covers the texts, their order and the grouping.
QStringList texts_of(const QList<QAction*>& actions) {
  QStringList texts;
  for (const QAction* action : actions) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

// Icons cannot be compared by content directly, so both are drawn at one size and converted to one
// pixel format, which makes the image comparison depend on the drawing alone.
QImage icon_image(const QIcon& icon) { return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); }

// A way a user starts the made-up export in a window made with the row in the table.
struct ExportWay {
  // Becomes the end of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  void (*start)(MainWindow& window);
};

class MadeUpFormatExport : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  // Members are destroyed in reverse order, so the row also stays in the table until the window is
  // gone.
  CastFormatRow cast_row;  // before the window, which reads the table as it is made
  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(MadeUpFormatExport, ItsItemsFollowTheOthersInTheFileMenuTheRibbonAndThePalette) {
  const std::vector<CommandRow> rows = command_parts::export_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "export_step");
  EXPECT_EQ(rows[1].id, "export_stl");
  EXPECT_EQ(rows[2].id, "export_cast");

  QStringList file_items;
  // The menu is found by its visible text. If none matches, the list stays empty and the
  // comparison below fails.
  for (QAction* menu : window.menuBar()->actions())
    if (menu->text() == QStringLiteral("File")) file_items = texts_of(menu->menu()->actions());
  EXPECT_EQ(file_items, (QStringList{"New Design", "Open Design...", "Save Design", "Save Design As...",
                                     "Import CAD / Design...", "Open Sample Project", "-", "Export STEP...",
                                     "Export STL (3D Print)...", "Export Cast (Casting)...", "-", "Exit"}));

  const RibbonBar& ribbon = *probe_of(window).ribbon();
  const QList<QAction*> items = ribbon.btn_export_menu->menu->actions();
  EXPECT_EQ(texts_of(items),
            (QStringList{"STEP CAD File (*.step)", "STL 3D Mesh (*.stl)", "Cast Solid (*.cast)"}));
  ASSERT_EQ(items.size(), 3);
  // The first check ties the item to the row's icon key. The second guards it: if unknown keys and
  // known ones drew the same picture, the first would pass without proving anything.
  EXPECT_EQ(icon_image(items[2]->icon()), icon_image(create_cad_icon(QStringLiteral("box"), 32)));
  EXPECT_NE(icon_image(items[2]->icon()), icon_image(items[0]->icon()));
  ASSERT_EQ(ribbon.export_buttons.size(), 3u);
  EXPECT_EQ(ribbon.export_buttons[2]->text(), QStringLiteral("Cast"));
  // isHidden reads the button's own flag, so the result does not depend on whether the window is
  // on screen. The button exists and can still be clicked by code, as the ribbon_button case does.
  EXPECT_TRUE(ribbon.export_buttons[2]->isHidden());

  ShortcutSearchPalette& palette = *probe_of(window).shortcut_palette();
  // The lower-case search finds "Export Cast", and the count of one shows that running the current
  // entry can only mean this command.
  palette.filter_commands(QStringLiteral("cast"));
  ASSERT_EQ(palette.results_list->count(), 1);
  EXPECT_EQ(palette.results_list->item(0)->text(), QStringLiteral("Export Cast  —  Export a cast solid (.cast)"));
}

// The fixture already derives from testing::Test, so the parameter comes from the interface class.
// TestWithParam would bring in a second Test base.
class MadeUpFormatExportFrom : public MadeUpFormatExport, public testing::WithParamInterface<ExportWay> {};

TEST_P(MadeUpFormatExportFrom, WritesTheBodiesThroughItsWriter) {
  // A cube of side 10 gives the volume of 1000 expected from the written file.
  test::add_box(*probe_of(window).document(), "Box 1", 10.0);
  const QString path = folder.filePath(QStringLiteral("part.cast"));
  dialogs.answer_file(path);
  GetParam().start(window);
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].caption, QStringLiteral("Export Cast File"));
  EXPECT_EQ(dialogs.file_requests[0].filter, QStringLiteral("Cast Files (*.cast)"));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Export Complete"));
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Successfully exported Cast solid to:\n") + path);
  // The file is read with the BREP reader directly, since the row has a writer but no reader.
  const kernel::ShapeRead written = kernel::read_brep(path.toStdString());
  ASSERT_FALSE(written.shape.IsNull()) << written.error;
  EXPECT_TRUE(kernel::is_valid(written.shape));
  EXPECT_NEAR(kernel::volume(written.shape), 1000.0, 1e-6);
}

// The made-up row joins the table after the program's own, so its item is the last one in the
// menu.
QAction* last_export_item(MainWindow& window) { return probe_of(window).ribbon()->btn_export_menu->menu->actions().back(); }

INSTANTIATE_TEST_SUITE_P(
    EveryPlaceItIsOffered, MadeUpFormatExportFrom,
    testing::Values(ExportWay{"file_menu",
                              [](MainWindow& window) {
                                QAction* item = test::menu_entry(window, QStringLiteral("File"),
                                                                 QStringLiteral("Export Cast (Casting)..."));
                                // A fatal check inside a lambda leaves only the lambda. The test
                                // body goes on and then stops at its count of file requests, which
                                // is still zero.
                                ASSERT_NE(item, nullptr);
                                item->trigger();
                              }},
                    ExportWay{"ribbon_menu", [](MainWindow& window) { last_export_item(window)->trigger(); }},
                    ExportWay{"ribbon_button",
                              [](MainWindow& window) { probe_of(window).ribbon()->export_buttons.back()->click(); }},
                    ExportWay{"palette",
                              [](MainWindow& window) {
                                ShortcutSearchPalette& palette = *probe_of(window).shortcut_palette();
                                palette.filter_commands(QStringLiteral("cast"));
                                palette.execute_current();
                              }}),
    [](const testing::TestParamInfo<ExportWay>& way) { return std::string(way.param.name); });

}  // namespace
}  // namespace corvalen::ui
