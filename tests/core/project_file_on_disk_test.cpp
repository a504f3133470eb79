// Saving a design over what is on disk: links, read-only files, leftovers of interrupted saves, long names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "core/export.h"
#include "core/features/primitive_features.h"
#include "core/project_file.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// Designs of different length give different file texts, which lets a test tell whether the first
// or the second save is on disk.
Document box_design(double length) {
  Document doc("Part");
  BoxParams box;
  box.length = length;
  doc.add_feature(std::make_unique<BoxFeature>("Box 1", box));
  return doc;
}

TEST(SaveOnDisk, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  TempDir dir;
  const std::string real = dir.file("real.cvln");
  const std::string link = dir.file("link.cvln");
  Document first = box_design(10.0);
  ASSERT_TRUE(save_project(first, real).ok);
  fs::create_symlink("real.cvln", link);  // relative, as `ln -s` makes it
  // An unusual mode on purpose: a save that put a new file in place with default permissions would
  // lose it, and the comparison below would show that.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Document second = box_design(77.0);
  ASSERT_TRUE(save_project(second, link).ok);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), fs::path("real.cvln"));
  // Read through the real path, so the new text must have reached the link's target and not a
  // separate file.
  EXPECT_EQ(read_text(real), project_file_text(second));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The full listing also proves that no temporary file stays behind after a successful save.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.cvln", "real.cvln"}));
}

TEST(SaveOnDisk, AReadOnlyFileIsRefusedAndKept) {
  TempDir dir;
  const std::string path = dir.file("locked.cvln");
  const std::string link = dir.file("to-locked.cvln");
  Document first = box_design(10.0);
  ASSERT_TRUE(save_project(first, path).ok);
  ::chmod(path.c_str(), 0444);
  fs::create_symlink(path, link);
  const std::string before = read_text(path);

  Document second = box_design(77.0);
  // The link leads to the same read-only file, so saving through it has to be refused as well.
  for (const std::string& target : {path, link}) {
    SCOPED_TRACE(target);
    const IoResult saved = save_project(second, target);
    EXPECT_FALSE(saved.ok);
    // The message names the path the caller asked for, so for the link it is the link's own path
    // and not the file behind it.
    EXPECT_EQ(saved.message, "Error saving project to " + target +
                                 ": The file is read-only. Use Save As to save the design under another name.");
  }
  EXPECT_EQ(read_text(path), before);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"locked.cvln", "to-locked.cvln"}));
}

TEST(SaveOnDisk, LeftoversOfInterruptedSavesOfThatFileAreRemoved) {
  TempDir dir;
  const std::string path = dir.file("big.cvln");
  // A leftover is named with a dot, the full file name, a dot, twelve lowercase hexadecimal digits
  // and ".tmp". Anything that departs from this shape may belong to someone else and must survive
  // the save.
  const std::vector<std::string> leftovers{".big.cvln.0123456789ab.tmp", ".big.cvln.ffffffffffff.tmp"};
  // Not leftovers of big.cvln: another file's, a name of the user's, and names of a different shape.
  const std::vector<std::string> kept{".big.cvln.x.0123456789ab.tmp", ".big.cvln.0123456789ab.tmp.bak",
                                      ".big.cvln.0123456789AB.tmp", ".big.cvln.012345.tmp", ".other.cvln.0123456789ab.tmp",
                                      "big.cvln.0123456789ab.tmp"};
  for (const std::string& name : leftovers) write_text(dir.file(name), std::string(1000, 'x'));
  for (const std::string& name : kept) write_text(dir.file(name), "mine");

  Document doc = box_design(10.0);
  ASSERT_TRUE(save_project(doc, path).ok);
  std::vector<std::string> expected = kept;
  expected.push_back("big.cvln");
  // The names are compared as an ordered list, so the saved file has to be sorted in among the
  // kept ones.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
}

TEST(SaveOnDisk, ANameAsLongAsTheFileSystemTakesIsSavedAndExported) {
  TempDir dir;
  // 255 bytes is the usual limit for one name on Linux file systems. A temporary name of the shape
  // used above adds 18 characters, so 238 is the first length at which it no longer fits: 238 + 18
  // = 256.
  for (const std::size_t length : {238u, 250u, 255u}) {
    SCOPED_TRACE(length);
    // The extension takes 5 characters, so the whole name is exactly as long as the case asks;
    // ".step" below has the same length.
    const std::string name = std::string(length - 5, 'n') + ".cvln";
    const std::string path = dir.file(name);
    Document doc = box_design(10.0);
    const IoResult saved = save_project(doc, path);
    ASSERT_TRUE(saved.ok) << saved.message;
    EXPECT_EQ(read_text(path), project_file_text(doc));
    // The second save replaces an existing file, where the first one created it.
    ASSERT_TRUE(save_project(doc, path).ok) << "and again, over the first";
    const std::string model = dir.file(std::string(length - 5, 'm') + ".step");
    const IoResult exported = export_document(doc.bodies, model);
    EXPECT_TRUE(exported.ok) << exported.message;
    EXPECT_GT(fs::file_size(model), 0u);
  }
  std::size_t hidden = 0;
  // The comparison counts as 0 or 1. Names with a leading dot would be temporary files left by a
  // save or an export.
  for (const std::string& name : names_in(dir.path())) hidden += name.front() == '.';
  EXPECT_EQ(hidden, 0u);
}

}  // namespace
}  // namespace corvalen
