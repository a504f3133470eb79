// Reading STL files into solids (declared in shape_io.h).
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/file_read.h"
#include "core/kernel/guard.h"
#include "core/kernel/mesh_orientation.h"
#include "core/kernel/mesh_solid.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/model_limits.h"
#include "core/progress.h"

namespace corvalen::kernel {
namespace {

// Past this an STL holds millions of facets, each of which becomes a face of the body.
constexpr std::uintmax_t kMaxStlBytes = 128u << 20;
// Shares of the progress: reading and checking the mesh, then building the solid.
constexpr double kReadShare = 0.3;

const char* const kCancelled = "The STL read was cancelled.";

ShapeRead failed(std::string reason) { return ShapeRead{TopoDS_Shape(), std::move(reason), {}}; }

std::string edges_text(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? " edge " + std::string(one) : " edges " + std::string(many));
}

// The refusal of a mesh that bounds no solid.
std::optional<std::string> mesh_defect(const MeshEdges& edges, const std::string& path) {
  const std::string file = "STL file '" + path + "' ";
  if (edges.open > 0)
    return file + "describes an open mesh: " + edges_text(edges.open, "belongs", "belong") + " to one facet only.";
  if (edges.crowded > 0)
    return file + "describes a non-manifold mesh: " +
           edges_text(edges.crowded, "is shared", "are shared") + " by more than two facets.";
  if (edges.same_way > 0)
    return file + "describes a mesh whose facets face opposite ways: " +
           edges_text(edges.same_way, "is run", "are run") + " the same way by both of its facets.";
  return std::nullopt;
}

// The note of facets turned to agree with the rest of their shell.
std::string turned_note(std::size_t count, const std::string& path) {
  const bool one = count == 1;
  return "STL file '" + path + "' has " + std::to_string(count) +
         (one ? " facet that faces against the rest of its shell: the body turns it round."
              : " facets that face against the rest of their shell: the body turns them round.");
}

double largest_extent(const StlMesh& mesh) {
  double extent = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto [low, high] = std::minmax_element(mesh.nodes.begin(), mesh.nodes.end(),
                                                 [k](const auto& a, const auto& b) { return a[k] < b[k]; });
    extent = std::max(extent, (*high)[k] - (*low)[k]);
  }
  return extent;
}

ShapeRead read_new_stl(const std::string& path) {
  const std::string unreadable = "Could not read STL file: " + path;
  if (file_kind(path) == FileKind::other) return failed(not_a_regular_file("STL file", path));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxStlBytes) return failed("STL file '" + path + "' is larger than 128 MiB.");
  StlParse parsed;
  const auto parse = [&parsed](std::string_view bytes) { parsed = parse_stl(bytes); };
  report_progress(0.0);
  bool read = false;
  if (!error && size == 0) {
    // Empty, or a file under /proc that tells its size only by being read: nothing to map.
    const std::optional<std::string> bytes = read_whole_file(path);
    if ((read = bytes.has_value())) parse(*bytes);
  } else {
    read = read_mapped_file(path, parse);
  }
  if (!read) return failed(unreadable + ". The file cannot be read.");
  if (!parsed.mesh) return failed(unreadable + ". " + parsed.failure);
  StlMesh& mesh = *parsed.mesh;
  // Corners far out of model space leave the kernel's algorithms without precision, and some of them
  // never finish.
  for (const auto& node : mesh.nodes)
    for (double coordinate : node)
      if (!within_model_space(coordinate))
        return failed("STL file '" + path + "' reaches past " + kMaxModelCoordinateText + " mm from the origin.");
  if (mesh.triangles.empty()) return failed("STL file '" + path + "' holds no facet with an area.");
  MeshEdges edges = mesh_edges(mesh);
  std::vector<std::string> notes;
  if (edges.open == 0 && edges.crowded == 0 && edges.same_way > 0)
    if (const std::size_t turned = turn_facets_to_agree(mesh, edges); turned > 0)
      notes.push_back(turned_note(turned, path));
  if (std::optional<std::string> defect = mesh_defect(edges, path)) return failed(*defect);
  const MeshParts parts = mesh_parts(mesh, edges);
  const MeshSolids solids = mesh_solids(mesh, parts);
  const double extent = largest_extent(mesh);
  if (solids.volume <= 1e-12 * extent * extent * extent) return failed("STL file '" + path + "' encloses no volume.");
  report_progress(kReadShare);
  if (progress_cancelled()) return failed(kCancelled);

  MeshShapes made;
  TopoDS_Shape solid;
  if (run_guarded([&] { solid = mesh_solid(mesh, edges, parts, solids, made, kReadShare); }))
    return failed(unreadable + ". The kernel could not build its solid.");
  remember_mesh_volume(solid, solids.volume);
  return ShapeRead{solid, {}, std::move(notes)};
}

// The file as it was read: a changed file is read again.
struct FileStamp {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;

  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stamp(const std::string& path) {
  std::error_code error;
  FileStamp s{path, std::filesystem::file_size(path, error), {}};
  if (error) return std::nullopt;
  s.written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return s;
}

class RecentReads {
 public:
  std::optional<ShapeRead> find(const FileStamp& file) {
    const std::lock_guard lock(mutex_);
    for (const auto& [stamp, read] : reads_)
      if (stamp == file) return read;
    return std::nullopt;
  }
  void remember(const FileStamp& file, const ShapeRead& read) {
    const std::lock_guard lock(mutex_);
    reads_.emplace_front(file, read);
    if (reads_.size() > kKept) reads_.pop_back();
  }

 private:
  static constexpr std::size_t kKept = 4;
  std::mutex mutex_;
  std::deque<std::pair<FileStamp, ShapeRead>> reads_;
};

RecentReads& recent_reads() {
  static RecentReads reads;
  return reads;
}

}  // namespace

ShapeRead read_stl(const std::string& path, const ShapeWork& /*beside_check*/) {
  const std::optional<FileStamp> file = stamp(path);
  if (file)
    if (std::optional<ShapeRead> known = recent_reads().find(*file)) return *known;
  ShapeRead read = read_new_stl(path);
  if (progress_cancelled()) return failed(kCancelled);  // also after the solid: a stopped read is no read
  report_progress(1.0);
  if (file) recent_reads().remember(*file, read);
  return read;
}

}  // namespace corvalen::kernel
