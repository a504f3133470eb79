// Exporting over what is on disk: read-only targets and folders, a glTF's buffer beside its file, missing
// folders, a full disk, leftovers of interrupted exports, work asked to stop, and bodies made from
// meshes written as their facets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include "core/document/document.h"
#include "core/export.h"
#include "core/features/primitive_features.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/progress.h"
#include "stl_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using testing::names_in;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// The map is returned by value, so the bodies outlive the document that built them.
OrderedMap<TopoDS_Shape> box_body() {
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  return doc.bodies;
}

// A 10 mm cube read from an STL file: a body made from a mesh.
OrderedMap<TopoDS_Shape> mesh_body(const TempDir& dir) {
  write_text(dir.file("cube-in.stl"), testing::binary_stl("cube", testing::cube_facets(10)));
  OrderedMap<TopoDS_Shape> bodies;
  bodies.set("Mesh", kernel::read_stl(dir.file("cube-in.stl")).shape);
  // The input file goes away again so that the folder listings in the tests hold only what the
  // test and the export put there.
  fs::remove(dir.file("cube-in.stl"));
  return bodies;
}

// Runs the export once on the read-only file and once through a symbolic link to it; both must be
// refused with the same words. The final listing also shows that the link survived and that no
// staging folder stayed behind.
TEST(ExportOnDisk, AReadOnlyTargetIsRefusedAndKeptAsItWas) {
  TempDir dir;
  const std::string path = dir.file("locked.stl");
  const std::string link = dir.file("to-locked.stl");
  write_text(path, "old content");
  ::chmod(path.c_str(), 0444);
  fs::create_symlink(path, link);
  for (const std::string& target : {path, link}) {
    SCOPED_TRACE(target);
    const IoResult exported = export_document(box_body(), target);
    EXPECT_FALSE(exported.ok);
    EXPECT_EQ(exported.message, "The file is read-only. Export the design under another name.");
  }
  EXPECT_EQ(read_text(path), "old content");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"locked.stl", "to-locked.stl"}));
}

// Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
// that merely took the default mode would fail here.
TEST(ExportOnDisk, ReplacingAFileKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.file("part.step");
  write_text(path, "old content");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(export_document(box_body(), path).ok);
  EXPECT_NE(read_text(path), "old content");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A staging folder is named with a dot, the target's file name, another dot and six letters or
// digits. An export removes such folders for its own target only, and only when they hold no
// folder and nobody has them locked.
TEST(ExportOnDisk, StagingFoldersOfInterruptedExportsOfThatFileAreRemoved) {
  TempDir dir;
  const std::string path = dir.file("part.stl");
  const std::vector<std::string> leftovers{".part.stl.a1B2c3", ".part.stl.ZZZZZZ"};
  for (const std::string& name : leftovers) {
    fs::create_directory(dir.file(name));
    write_text(dir.file(name + "/part.stl"), std::string(1000, 'x'));
  }
  // Not leftovers of part.stl: another file's, one holding a folder, a file of that name, names of a
  // different shape, and one an export under way holds.
  const std::vector<std::string> kept_folders{".other.stl.a1B2c3", ".part.stl.x1B2c3d", ".part.stl.a1-2c3",
                                              "part.stl.a1B2c3", ".part.stl.nested", ".part.stl.locked"};
  // The name alone rules out the first four: another target, seven characters at the end, a hyphen
  // among the six, no leading dot. The endings "nested" and "locked" do fit the pattern, so only
  // the inner folder and the lock keep those two.
  for (const std::string& name : kept_folders) fs::create_directory(dir.file(name));
  fs::create_directory(dir.file(".part.stl.nested/inner"));
  write_text(dir.file(".part.stl.file01"), "mine");
  // A flock belongs to the open file description, not to the process, so this lock also holds
  // against an export running in the same process that opens the folder anew. It has to stay held
  // until the export returns.
  const int held = ::open(dir.file(".part.stl.locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(export_document(box_body(), path).ok);
  ::close(held);
  std::vector<std::string> expected = kept_folders;
  expected.insert(expected.end(), {"part.stl", ".part.stl.file01"});
  // The listing is compared in sorted order, so the expected names are sorted too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
  EXPECT_TRUE(fs::is_directory(dir.file(".part.stl.nested/inner")));
}

// The file's bytes and permissions, to show it was not touched.
struct FileState {
  std::string bytes;
  fs::perms permissions;
  bool operator==(const FileState&) const = default;
};

// The mask keeps the read, write and execute bits and drops setuid, setgid and sticky.
FileState state_of(const std::string& path) {
  return {read_text(path), fs::status(path).permissions() & fs::perms::all};
}

// A .gltf export writes two files, the target and a .bin with the same stem, so g2.gltf brings
// g2.bin with it. Three exports run over the same folder: with the buffer read-only, with the
// target blocked by a folder, and with both free to be written. The first two must change nothing,
// which means both files are checked before either is replaced.
TEST(ExportOnDisk, AGltfBufferBesideTheTargetGetsTheTargetsChecks) {
  TempDir dir;
  const std::string buffer = dir.file("g2.bin");
  write_text(buffer, "old buffer");
  ::chmod(buffer.c_str(), 0444);
  const FileState before = state_of(buffer);
  IoResult exported = export_document(box_body(), dir.file("g2.gltf"));
  EXPECT_FALSE(exported.ok);
  // The message gives the buffer's full path, because the user named only the .gltf and would not
  // know which file is meant.
  EXPECT_EQ(exported.message, "The file " + buffer + " is read-only. Export the design under another name.");
  EXPECT_EQ(state_of(buffer), before);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"g2.bin"});

  // A target the export cannot replace leaves the buffer beside it as it was, too.
  ::chmod(buffer.c_str(), 0640);
  // The buffer is writable by now, so the folder standing at the target's name is the only reason
  // left to refuse.
  fs::create_directory(dir.file("g2.gltf"));
  const FileState writable = state_of(buffer);
  exported = export_document(box_body(), dir.file("g2.gltf"));
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "The file is a folder. Export the design under another name.");
  EXPECT_EQ(state_of(buffer), writable);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"g2.bin", "g2.gltf"}));

  // Replaced, both keep what the user set.
  fs::remove(dir.file("g2.gltf"));
  exported = export_document(box_body(), dir.file("g2.gltf"));
  ASSERT_TRUE(exported.ok) << exported.message;
  EXPECT_NE(read_text(buffer), "old buffer");
  EXPECT_EQ(fs::status(buffer).permissions() & fs::perms::all, writable.permissions);
  // The .gltf has to refer to its buffer by file name, or the pair could not be loaded together.
  EXPECT_NE(read_text(dir.file("g2.gltf")).find("g2.bin"), std::string::npos);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"g2.bin", "g2.gltf"}));
}

// Covers a parent folder that is missing, one that is a plain file, one that is read-only, and a
// file name without an extension. Each gets its own message.
TEST(ExportOnDisk, FoldersThatCannotTakeTheFileAreRefusedInWords) {
  TempDir dir;
  const std::string missing = dir.file("not-there");
  IoResult exported = export_document(box_body(), missing + "/part.stl");
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "The folder " + missing + " does not exist. Export the design into an existing folder.");
  EXPECT_FALSE(fs::exists(missing)) << "no folder is made";
  write_text(dir.file("plain"), "x");
  exported = export_document(box_body(), dir.file("plain/part.stl"));
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "The folder " + dir.file("plain") + " is not a folder. Export the design into an existing folder.");

  // Mode 0555 forbids creating or renaming entries in the folder, though part.stl itself stays
  // writable. The export must refuse rather than write into the old file directly. The mode is put
  // back before the checks, since deleting part.stl later needs write permission on its folder.
  const std::string locked = dir.file("locked");
  fs::create_directory(locked);
  write_text(locked + "/part.stl", "old content");
  ::chmod(locked.c_str(), 0555);
  exported = export_document(box_body(), locked + "/part.stl");
  ::chmod(locked.c_str(), 0755);
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "The folder " + locked + " is read-only. Export the design under another name.");
  EXPECT_EQ(read_text(locked + "/part.stl"), "old content");
  EXPECT_EQ(names_in(locked), std::vector<std::string>{"part.stl"});

  exported = export_document(box_body(), dir.file("part"));
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "Unsupported export file format: the file name has no extension.");
}

// The export's message when the target's folder is a file system with no room left, or nullopt when
// no such file system can be made here (that needs a mount namespace). The old file stays.
std::optional<std::string> export_onto_full_disk(const TempDir& dir, const OrderedMap<TopoDS_Shape>& bodies) {
  // The child exits without returning to the test, so the pipe is what carries its message back.
  int message_pipe[2];
  if (::pipe(message_pipe) != 0) return std::nullopt;
  // The mount is made in a child process so that the test process keeps its own view of the file
  // system. The child has a single thread, which unshare needs for a new user namespace.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(message_pipe[0]);
    std::string message = "\x01";  // no full disk to be had
    // A mount namespace alone needs privileges; where they are lacking, a user namespace created
    // along with it grants them. Marking every mount private first keeps the tmpfs from spreading
    // back to the parent's namespace. The tmpfs then covers the test folder with 64 KiB of room.
    const bool mounted =
        (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=64k") == 0;
    if (mounted) {
      const std::string target = dir.file("part.stl");
      // The old file is written before the filler, while there is still room for it.
      write_text(target, "old content");
      write_text(dir.file("filler"), std::string(1 << 20, 'x'));  // as much as fits
      message = export_document(bodies, target).message;
      // This check has to run in the child, because the tmpfs and the files on it are visible only
      // in its namespace.
      if (read_text(target) != "old content") message = "the old file was replaced";
    }
    (void)!::write(message_pipe[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(message_pipe[1]);
  // The parent has closed its own write end, so the loop meets the end of the stream once the
  // child exits; with that end still open, read would block forever.
  std::string message;
  char chunk[512];
  for (ssize_t n; (n = ::read(message_pipe[0], chunk, sizeof chunk)) > 0;) message.append(chunk, static_cast<std::size_t>(n));
  ::close(message_pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that dies before writing leaves the message empty. That is returned as it is, so the
  // test fails instead of being skipped.
  if (child < 0 || message == "\x01") return std::nullopt;
  return message;
}

TEST(ExportOnDisk, AFullDiskIsNamedAndTheOldFileKept) {
  TempDir dir;
  Document doc;
  doc.add_feature(std::make_unique<SphereFeature>());  // an STL of many facets
  const std::optional<std::string> message = export_onto_full_disk(dir, doc.bodies);
  if (!message) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(*message, "Cannot write " + dir.file("part.stl") + ": No space left on device");
}

// `before` raises the cancel flag ahead of the export; `halfway` leaves it to the progress
// callback, once the reported share reaches 0.5.
enum class StopAt { before, halfway };

// `name` is also the target's file name, so its extension picks the export format; `mesh` picks
// the body made from an STL file over the plain box.
struct CancelCase {
  const char* name;
  bool mesh;
  StopAt stop;
};

class CancelledExport : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelledExport, LeavesTheTargetUntouchedAndNoTempFiles) {
  const CancelCase& c = GetParam();
  TempDir dir;
  const OrderedMap<TopoDS_Shape> bodies = c.mesh ? mesh_body(dir) : box_body();
  const std::string path = dir.file(c.name);
  write_text(path, "old content");
  std::atomic<bool> cancel{c.stop == StopAt::before};
  double last = 0.0;
  IoResult exported;
  {
    // The callback and the flag apply while this scope lives. The block ends it before the second
    // export, which would otherwise be cancelled as well, since the flag is still raised.
    const ProgressScope scope(
        [&](double share) {
          last = share;
          if (share >= 0.5) cancel = true;
        },
        &cancel);
    exported = export_document(bodies, path);
  }
  EXPECT_FALSE(exported.ok);
  EXPECT_EQ(exported.message, "The export was cancelled.");
  // If the callback is never called, `last` stays 0, so this holds for exports stopped before they
  // start too.
  EXPECT_LT(last, 1.0) << "stopped before the end";
  EXPECT_EQ(read_text(path), "old content");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.name});

  const IoResult again = export_document(bodies, path);  // nothing of the stopped export stays in the way
  EXPECT_TRUE(again.ok) << again.message;
  EXPECT_NE(read_text(path), "old content");
}

INSTANTIATE_TEST_SUITE_P(
    FormatsAndMoments, CancelledExport,
    ::testing::Values(CancelCase{"box.stl", false, StopAt::before}, CancelCase{"box.stl", false, StopAt::halfway},
                      CancelCase{"mesh.stl", true, StopAt::before}, CancelCase{"mesh.stl", true, StopAt::halfway},
                      CancelCase{"box.step", false, StopAt::before}, CancelCase{"box.glb", false, StopAt::before}),
    [](const auto& row) {
      // Test names may hold only letters, digits and underscores, hence the replaced dot:
      // "box.stl" stopped halfway becomes "box_stl_halfway".
      std::string name = std::string(row.param.name) + (row.param.stop == StopAt::before ? "_before" : "_halfway");
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

// The triangulation each face of the shape holds, in the kernel's order.
std::vector<const Poly_Triangulation*> face_meshes(const TopoDS_Shape& shape) {
  // The pointers are borrowed from the shape and are good only while it keeps its meshes. A face
  // without a mesh gives a null pointer, so a mesh added later shows up as a difference as well.
  std::vector<const Poly_Triangulation*> meshes;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    meshes.push_back(BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).get());
  }
  return meshes;
}

TEST(ExportOnDisk, MeshFormatsLeaveTheBodysOwnMeshAsItWas) {
  TempDir dir;
  Document doc;
  CylinderParams large;  // shown at a coarser tolerance than the export's
  large.radius = 400.0;
  large.height = 100.0;
  doc.add_feature(std::make_unique<CylinderFeature>("Cylinder", large));
  const TopoDS_Shape& body = doc.bodies.front().second;
  const std::vector<const Poly_Triangulation*> before = face_meshes(body);
  // The three formats run one after another on the same body, and each time the faces must still
  // hold the very same mesh objects, not merely equal ones.
  for (const char* name : {"out.stl", "out.glb", "out.obj"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(export_document(doc.bodies, dir.file(name)).ok);
    EXPECT_EQ(face_meshes(body), before);
  }
}

using Corners = std::array<float, 9>;

// The facets of a binary STL file, each turned to start at its smallest corner, sorted.
std::vector<Corners> facets_of(const std::string& path) {
  // Expects a complete binary STL: an 80-byte header, a 4-byte count, then 50 bytes per facet, of
  // which the first 12 are the normal and the next 36 the corners. The corners of facet 2 thus
  // start at 84 + 100 + 12 = byte 196. They are copied with memcpy because such offsets need not
  // be aligned for floats.
  const std::string bytes = read_text(path);
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  std::vector<Corners> facets(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::memcpy(facets[i].data(), bytes.data() + 84 + 50 * i + 12, 36);
    Corners& f = facets[i];
    const auto corner = [&f](int k) { return std::array<float, 3>{f[3 * k], f[3 * k + 1], f[3 * k + 2]}; };
    int first = 0;
    for (int k = 1; k < 3; ++k)
      if (corner(k) < corner(first)) first = k;
    // Turning the corners keeps their winding: with b smallest, (a, b, c) becomes (b, c, a). A
    // facet written with its orientation flipped therefore still compares as different.
    std::rotate(f.begin(), f.begin() + 3 * first, f.end());
  }
  std::sort(facets.begin(), facets.end());
  return facets;
}

TEST(ExportOnDisk, ABodyMadeFromAMeshIsWrittenAsItsFacets) {
  TempDir dir;
  const OrderedMap<TopoDS_Shape> bodies = mesh_body(dir);
  write_text(dir.file("expected.stl"), testing::binary_stl("cube", testing::cube_facets(10)));
  ASSERT_TRUE(export_document(bodies, dir.file("out.stl")).ok);
  // Coordinates must match exactly as floats, while the order of the facets and the corner each
  // starts at do not matter. Normals are not compared.
  EXPECT_EQ(facets_of(dir.file("out.stl")), facets_of(dir.file("expected.stl")));
  const kernel::ShapeRead back = kernel::read_stl(dir.file("out.stl"));
  ASSERT_FALSE(back.shape.IsNull()) << back.error;
  EXPECT_NEAR(kernel::volume(back.shape), 1000.0, 1e-6);
}

// Both reads use the same path and an unchanged file. If the stopped read left its empty result
// behind for that path, the second would come back without a shape.
TEST(StlRead, AStoppedReadIsNotRememberedAndTheNextReadIsWhole) {
  TempDir dir;
  const std::string path = dir.file("cube.stl");
  write_text(path, testing::binary_stl("cube", testing::cube_facets(10)));
  std::atomic<bool> cancel{true};
  {
    const ProgressScope scope([](double) {}, &cancel);
    const kernel::ShapeRead stopped = kernel::read_stl(path);
    EXPECT_TRUE(stopped.shape.IsNull());
    EXPECT_EQ(stopped.error, "The STL read was cancelled.");
  }
  const kernel::ShapeRead whole = kernel::read_stl(path);
  ASSERT_FALSE(whole.shape.IsNull()) << whole.error;
  EXPECT_NEAR(kernel::volume(whole.shape), 1000.0, 1e-6);
}

}  // namespace
}  // namespace corvalen
