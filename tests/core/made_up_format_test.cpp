// A model format the program does not have, added as one row of the format table from here alone: the
// import dialog's filter and the import's refusal offer it, the import reads it through its row and takes
// it away with the row, and what the table held before reads as it did.
#include <gtest/gtest.h>

#include <fstream>

#include "core/design_formats.h"
#include "core/document/document.h"
#include "core/export.h"
#include "core/kernel/model_formats.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

using testing::TempDir;
using testing::write_text;

// Adding and removing the row both go by this value, so the two calls must use the same one.
constexpr kernel::ModelFormat BOX_FILE = static_cast<kernel::ModelFormat>(100);

// A file of three whole numbers, a box's sizes, becomes that box at the origin.
kernel::ShapeRead read_box_file(const std::string& path, const kernel::ShapeWork& /*beside_check*/) {
  // A file that cannot be opened leaves the stream failed, so it ends in the same refusal as an
  // empty file or one without three numbers.
  std::ifstream in(path);
  int x = 0, y = 0, z = 0;
  // A refusal is a null shape with an error text. A success leaves the error empty and may add
  // remarks in the third member.
  if (!(in >> x >> y >> z)) return {TopoDS_Shape(), "Not a box file: " + path, {}};
  return {kernel::make_box(x, y, z, gp_XYZ(0, 0, 0)), {}, {"The box stands at the origin."}};
}

// The whole filter text when only the program's own formats are in the table, compared character
// by character, so order and separators count too.
const char* const TODAYS_IMPORT_FILTER =
    "All Supported CAD Files (*.cvln *.json *.step *.stp *.brep *.stl);;STEP CAD Model (*.step *.stp);;"
    "BREP Solid (*.brep);;STL 3D Mesh (*.stl);;Corvalen Design (*.cvln *.json);;All Files (*)";
const char* const TODAYS_SUPPORTED = "Supported formats: .cvln, .json, .step, .stp, .brep, .stl";

// The format table outlives a single test, so the row is put in before each test here and taken
// out after it. Otherwise the tests that expect the plain table would depend on the order in which
// they run.
class MadeUpFormat : public ::testing::Test {
 protected:
  // No writer is given, which makes the format one for import only.
  void SetUp() override {
    kernel::add_model_format({.format = BOX_FILE,
                              .name = "BOX",
                              .extensions = {".box", ".bx"},
                              .read = read_box_file,
                              .import_filter = "Box Sizes"});
  }
  // Runs after a failed ASSERT as well, so a failing test does not leave the row behind.
  void TearDown() override { kernel::remove_model_format(BOX_FILE); }
  TempDir dir;
};

// The new row's extensions join the combined entry after those of the older formats, and its own
// entry stands before the design and all-files entries, which stay last.
TEST_F(MadeUpFormat, TheImportDialogAndTheRefusalOfferIt) {
  EXPECT_EQ(import_dialog_filter(),
            "All Supported CAD Files (*.cvln *.json *.step *.stp *.brep *.stl *.box *.bx);;"
            "STEP CAD Model (*.step *.stp);;BREP Solid (*.brep);;STL 3D Mesh (*.stl);;Box Sizes (*.box *.bx);;"
            "Corvalen Design (*.cvln *.json);;All Files (*)");
  // An extension that no row has, so the refusal must list the supported ones, the two new ones at
  // the end.
  const std::string text = dir.file("notes.txt");
  write_text(text, "x");
  Document document;
  EXPECT_EQ(import_design_file(text, document).message,
            "Unsupported design format: '.txt'. Supported formats: .cvln, .json, .step, .stp, .brep, .stl, .box, .bx");
}

TEST_F(MadeUpFormat, TheImportReadsItThroughItsRow) {
  // The row says ".bx" and the file ".BX", so the lookup must ignore case. The message keeps the
  // file's spelling, while the feature's name drops the extension.
  const std::string path = dir.file("crate.BX");
  write_text(path, "10 20 30\n");
  Document document;
  const IoResult imported = import_design_file(path, document);
  ASSERT_TRUE(imported.ok) << imported.message;
  EXPECT_EQ(imported.message, "Successfully imported 3D CAD model from crate.BX");
  ASSERT_EQ(document.features.size(), 1u);
  EXPECT_EQ(document.features[0]->name, "Import: crate");
  ASSERT_EQ(document.bodies.size(), 1u);
  // 10 x 20 x 30 = 6000 mm3.
  EXPECT_NEAR(kernel::volume(document.bodies.front().second), 6000.0, 1e-6);

  // Its reader's refusal is the import's; a format without a writer is no export.
  const std::string empty = dir.file("empty.box");
  // The first number already fails to read. The document still holds the one feature of the import
  // above, so a refused import adds none.
  write_text(empty, "");
  EXPECT_EQ(import_design_file(empty, document).message, "Failed to import CAD model: Not a box file: " + empty);
  EXPECT_EQ(document.features.size(), 1u);
  EXPECT_EQ(export_document(document.bodies, dir.file("out.box")).message, "Unsupported export file format: .box");
}

// Not a fixture test, because the fixture would keep its row in the table until after the checks.
TEST(MadeUpFormatScope, TakenAwayTheTableReadsAsBefore) {
  kernel::add_model_format({.format = BOX_FILE, .name = "BOX", .extensions = {".box"}, .read = read_box_file});
  kernel::remove_model_format(BOX_FILE);
  EXPECT_EQ(import_dialog_filter(), TODAYS_IMPORT_FILTER);
  EXPECT_EQ(kernel::model_format_row(".box"), nullptr);
  TempDir dir;
  const std::string path = dir.file("crate.box");
  // The content is a correct box file, so the refusal can come only from the extension.
  write_text(path, "10 20 30\n");
  Document document;
  EXPECT_EQ(import_design_file(path, document).message,
            std::string("Unsupported design format: '.box'. ") + TODAYS_SUPPORTED);
  EXPECT_TRUE(document.features.empty());
}

// The export filters dereference the looked-up rows, so Step and Stl must be in the table.
TEST(DesignFormats, TheDialogFiltersNameTheTablesFormats) {
  const struct {
    std::string filter;
    const char* expected;
  } cases[] = {
      {import_dialog_filter(), TODAYS_IMPORT_FILTER},
      {project_dialog_filter(), "Corvalen Design (*.cvln *.json);;All Files (*)"},
      {export_dialog_filter(*kernel::model_format_row(kernel::ModelFormat::Step)), "STEP Files (*.step *.stp)"},
      {export_dialog_filter(*kernel::model_format_row(kernel::ModelFormat::Stl)), "STL Files (*.stl)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.filter, c.expected);
}

// ".plmr" counts as a project file although the dialog filters do not show it. ".cvl" would pass a
// mere prefix comparison, and the empty extension must not match either. The last check takes a
// whole path and ignores case.
TEST(DesignFormats, ProjectFilesAreKnownByEveryExtensionAnImportOpens) {
  for (const char* project : {".cvln", ".json", ".plmr"}) EXPECT_TRUE(is_project_extension(project)) << project;
  for (const char* other : {".step", ".stl", ".cvl", ""}) EXPECT_FALSE(is_project_extension(other)) << other;
  EXPECT_TRUE(is_project_file_path("/designs/Part.CVLN"));
}

}  // namespace
}  // namespace corvalen
