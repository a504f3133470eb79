// The file commands' and the welcome hub's texts that name formats, as composed from the format table.
#include <gtest/gtest.h>

#include "ui/shell/format_texts.h"

namespace corvalen::ui {
namespace {

// The whole strings are compared, so the order of the formats counts too: the import menu lists
// .stl before .brep, while the import description has them the other way round and adds .cvln.
TEST(FormatTexts, TheFileCommandsNameTheTablesFormats) {
  const struct {
    std::string_view text;
    std::string_view expected;
  } cases[] = {
      {save_description(), "💾 Save current CAD design to project file (.cvln)"},
      {save_as_description(), "💾 Save current design to a new file (.cvln)"},
      {open_menu_text(), "Open Design (*.cvln, *.json)..."},
      {open_description(), "📂 Open existing CAD design (.cvln, .json)"},
      {import_menu_text(), "Import CAD Model (*.step, *.stl, *.brep)..."},
      {import_description(), "📥 Import external CAD file (.step, .brep, .stl, .cvln)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
  EXPECT_EQ(import_formats_line(), "Load .cvln, STEP, BREP, or STL");
}

// Each case looks up its format's row in the kernel's table and composes all the command's texts
// from it. A mix-up between two texts shows, because the expected strings are written out in full
// rather than derived from the same row.
TEST(FormatTexts, AnExportCommandNamesItsFormat) {
  const struct {
    kernel::ModelFormat format;
    std::string_view icon, caption, menu_text, file_menu_text, palette_title, palette_description;
  } cases[] = {
      {kernel::ModelFormat::Step, "step", "STEP", "STEP CAD File (*.step)", "Export STEP...", "Export STEP",
       "💾 Export solid geometry to industry-standard STEP (.step)"},
      {kernel::ModelFormat::Stl, "stl", "STL", "STL 3D Mesh (*.stl)", "Export STL (3D Print)...", "Export STL",
       "🖨 Export triangulated mesh for 3D printing (.stl)"},
  };
  for (const auto& c : cases) {
    // Several checks share one loop, so the caption in the trace tells which format failed.
    SCOPED_TRACE(std::string(c.caption));
    const CommandTexts texts = export_command_texts(*kernel::model_format_row(c.format));
    EXPECT_EQ(texts.caption, c.caption);
    EXPECT_EQ(texts.menu_text, c.menu_text);
    EXPECT_EQ(texts.file_menu_text, c.file_menu_text);
    EXPECT_EQ(texts.icon, c.icon);
    EXPECT_EQ(texts.palette_title, c.palette_title);
    EXPECT_EQ(texts.palette_description, c.palette_description);
    // Holds for both formats: an export command is always listed and has no tool tip of its own.
    EXPECT_EQ(texts.listed, Listed::always);
    EXPECT_TRUE(texts.tool_tip.empty());
  }
}

}  // namespace
}  // namespace corvalen::ui
