// Model and project files that are cut off, far too large, or not files at all: each gets a sentence
// at once, and nothing waits on a FIFO that no one writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "core/document/document.h"
#include "core/export.h"
#include "core/features/import_feature.h"
#include "core/features/primitive_features.h"
#include "core/file_extension.h"
#include "core/file_read.h"
#include "core/kernel/checked_model_read.h"
#include "core/kernel/guard.h"
#include "core/kernel/model_formats.h"
#include "core/kernel/reader_process.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "stl_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// The box the program shows (its faces meshed for display), exported as the user would.
std::string exported_box(const TempDir& dir, const std::string& name) {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  const std::string path = dir.file(name);
  EXPECT_TRUE(export_document(doc.bodies, path).ok);
  return path;
}

std::string import_error(const std::string& path) {
  Document doc;
  const BaseFeature& feature = doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}}));
  EXPECT_TRUE(doc.bodies.empty()) << path;
  return feature.error_message;
}

class CutOffModelFile : public ::testing::TestWithParam<const char*> {};

TEST_P(CutOffModelFile, EveryCutGetsASentenceAtOnce) {
  const std::string format = GetParam();
  TempDir dir;
  std::string extension = "." + format;
  std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) { return std::tolower(c); });
  const std::string whole = read_text(exported_box(dir, "box" + extension));
  ASSERT_GT(whole.size(), 1000u);
  const Clock::time_point start = Clock::now();
  for (int percent = 5; percent < 100; percent += 5) {
    const std::string path = dir.file("cut-" + std::to_string(percent) + extension);
    write_text(path, whole.substr(0, whole.size() * percent / 100));
    SCOPED_TRACE(path);
    EXPECT_EQ(import_error(path), "Could not read " + format + " file: " + path + ". The file is cut off before its end.");
  }
  // A BREP cut off part-way used to be read for good.
  EXPECT_LT(Clock::now() - start, 15s);
}

INSTANTIATE_TEST_SUITE_P(KernelFormats, CutOffModelFile, ::testing::Values("BREP", "STEP"));

TopoDS_Shape kernel_brep_read(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  BRepTools::Read(shape, path.c_str(), builder);
  return shape;
}

TopoDS_Shape never_ends(const std::string&) {
  for (volatile bool forever = true; forever;) {
  }
  return {};
}

TEST(ReaderWorker, HandsBackTheShapeWithItsMeshes) {
  TempDir dir;
  const std::string path = exported_box(dir, "box.brep");
  const kernel::BoundedShape read = kernel::read_in_worker(kernel_brep_read, path, 10s);
  EXPECT_FALSE(read.out_of_time);
  ASSERT_FALSE(read.shape.IsNull());
  EXPECT_NEAR(kernel::volume(read.shape), 24000.0, 1e-6);
  int meshed = 0;
  for (TopExp_Explorer faces(read.shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    if (!BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull()) ++meshed;
  }
  EXPECT_EQ(meshed, 6) << "the file's stored meshes come back with the shape";
}

TEST(ReaderWorker, AReaderThatNeverEndsIsStoppedAtTheLimit) {
  TempDir dir;
  // Whole, but the curve index of an edge's first curve on a surface ("2  1 1 0 0 20") made a lone
  // "-": the kernel's reader, its stream failed, then never ends.
  std::string text = read_text(exported_box(dir, "box.brep"));
  const std::size_t line = text.find("\n2  ", text.find("TShapes"));
  ASSERT_NE(line, std::string::npos);
  const std::size_t index = text.find(' ', text.find(' ', line + 4) + 1) + 1;
  ASSERT_EQ(text[index], '0') << text.substr(line, 20);
  text[index] = '-';
  write_text(dir.file("damaged.brep"), text);
  for (const kernel::FileShapeReader read : {kernel_brep_read, never_ends}) {
    const Clock::time_point start = Clock::now();
    const kernel::BoundedShape stopped = kernel::read_in_worker(read, dir.file("damaged.brep"), 1s);
    EXPECT_TRUE(stopped.out_of_time);
    EXPECT_TRUE(stopped.shape.IsNull());
    EXPECT_LT(Clock::now() - start, 5s);
  }
  EXPECT_EQ(kernel::model_read_time_limit(text.size()), 20s);
  EXPECT_EQ(kernel::model_read_time_limit(std::uintmax_t{3} << 20), 26s);
}

// Runs the read while a watcher stands ready to open the FIFO's other end: a read that blocks on the
// FIFO is let go after a second and reported, instead of hanging the test.
bool blocked_on_fifo(const std::string& fifo, const std::function<void()>& read) {
  // The kernel's reader process is a copy of this process, made at the kernel's first use: made
  // before the watcher starts, it copies no lock the watcher holds (the sanitizer's allocator is
  // not reset in a copy, and a copy that waits for such a lock keeps the test's output open).
  kernel::initialize();
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false, blocked = false;
  std::thread watcher([&] {
    std::unique_lock lock(mutex);
    while (!done_signal.wait_for(lock, 1s, [&] { return done; })) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) {
        blocked = true;
        ::close(writer);
      }
    }
  });
  read();
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  done_signal.notify_one();
  watcher.join();
  return blocked;
}

struct NotAFile {
  const char* label;
  std::string path;
};

std::vector<NotAFile> not_files(const TempDir& dir, const std::string& extension) {
  const std::string fifo = dir.file("pipe" + extension), folder = dir.file("folder" + extension);
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  const std::string zero = dir.file("zero" + extension);
  fs::create_symlink("/dev/zero", zero);
  return {{"FIFO", fifo}, {"folder", folder}, {"/dev/zero", zero}};
}

TEST(NotARegularFile, ModelPathsAreRefusedInWords) {
  struct Reader {
    const char* extension;
    const char* subject;
  } readers[] = {{".stl", "STL file"}, {".step", "STEP file"}, {".brep", "BREP file"}};
  for (const Reader& reader : readers) {
    TempDir dir;
    for (const NotAFile& file : not_files(dir, reader.extension)) {
      SCOPED_TRACE(std::string(file.label) + " " + reader.extension);
      const std::string sentence = std::string(reader.subject) + " '" + file.path + "' is not a regular file.";
      std::string feature_error, read_error;
      IoResult imported;
      const bool blocked = blocked_on_fifo(dir.file(std::string("pipe") + reader.extension), [&] {
        feature_error = import_error(file.path);
        read_error = kernel::model_format_row(lower_extension(file.path))->read(file.path, {}).error;
        Document doc;
        imported = import_design_file(file.path, doc);
      });
      EXPECT_FALSE(blocked);
      EXPECT_EQ(feature_error, sentence);
      EXPECT_EQ(read_error, sentence);
      EXPECT_FALSE(imported.ok);
      EXPECT_EQ(imported.message, "File '" + file.path + "' is not a regular file.");
    }
  }
}

TEST(NotARegularFile, ProjectPathsAndTheFileReadersRefuseThem) {
  TempDir dir;
  for (const NotAFile& file : not_files(dir, ".cvln")) {
    SCOPED_TRACE(file.label);
    Document doc("Before");
    IoResult loaded;
    bool whole = true, mapped = true;
    const bool blocked = blocked_on_fifo(dir.file("pipe.cvln"), [&] {
      loaded = load_project(file.path, doc);
      whole = read_whole_file(file.path).has_value();
      mapped = read_mapped_file(file.path, [](std::string_view) {});
    });
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.message, "Project file '" + file.path + "' is not a regular file.");
    EXPECT_EQ(doc.name, "Before");
    EXPECT_FALSE(whole);
    EXPECT_FALSE(mapped);
  }
}

TEST(ProjectFileSize, AFileAbove512MiBIsRefusedUnread) {
  TempDir dir;
  const std::string path = dir.file("huge.cvln");
  write_text(path, R"({"format": "Corvalen", "name": "Huge", "features": []})");
  fs::resize_file(path, (std::uintmax_t{512} << 20) + 1);  // sparse: no disk is used
  Document doc("Before");
  const IoResult loaded = load_project(path, doc);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.message, "Project file '" + path + "' is larger than 512 MiB.");
  EXPECT_EQ(doc.name, "Before");
  EXPECT_FALSE(read_whole_file(path, std::size_t{512} << 20).has_value());
}

TEST(MeshBodyValidity, IsTheMeshChecksOfItsRead) {
  TempDir dir;
  const std::string path = dir.file("cube.stl");
  write_text(path, testing::binary_stl("cube", testing::cube_facets(10)));
  const kernel::ShapeRead read = kernel::read_stl(path);
  ASSERT_FALSE(read.shape.IsNull()) << read.error;
  EXPECT_TRUE(kernel::is_valid(read.shape));
}

}  // namespace
}  // namespace corvalen
