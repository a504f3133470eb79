// Importing a large STL mesh: a UV sphere of 100 k and of 1 M facets (binary), written at start-up.
// Each phase of the import is timed on its own (the mesh read and check, the solid, its volume, the
// display mesh), beside the whole import and the bare read of the file's bytes; and the marker moves of
// a design holding the imported body. Peak memory is the
// process's high-water mark after the run. When `freecadcmd` is on PATH, the other program's time to
// make a validated solid of the same file is printed beside ours (it is not needed otherwise).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/file_read.h"
#include "core/kernel/guard.h"
#include "core/kernel/mesh_solid.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/tessellation/tessellate.h"
#include "sphere_stl.h"

namespace {

using corvalen::bench::sphere_stl;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The other program's seconds to read the file as a mesh and to make a validated solid of it, or
// nothing when it is not installed.
void reference_figures(const std::string& stl, benchmark::State& state) {
  if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0) return;
  const fs::path script = fs::temp_directory_path() / "corvalen-stl-reference.py";
  const fs::path figures = fs::temp_directory_path() / "corvalen-stl-reference.txt";
  std::ofstream(script) << "import time, Mesh, Part\n"
                           "t0 = time.time(); m = Mesh.Mesh('" << stl << "'); t1 = time.time()\n"
                           "s = Part.Shape(); s.makeShapeFromMesh(m.Topology, 0.05)\n"
                           "solid = Part.Solid(Part.Shell(s.Faces)); solid.isValid(); t2 = time.time()\n"
                           "open('" << figures.string() << "', 'w').write('%f %f' % (t1 - t0, t2 - t1))\n";
  if (std::system(("freecadcmd " + script.string() + " > /dev/null 2>&1").c_str()) != 0) return;
  double read = 0, solid = 0;
  std::ifstream(figures) >> read >> solid;
  state.counters["reference_mesh_read_s"] = read;
  state.counters["reference_validated_solid_s"] = read + solid;
}

void BM_ImportStlSphere(benchmark::State& state) {
  const int slices = static_cast<int>(state.range(0)), stacks = static_cast<int>(state.range(1));
  const std::string path = sphere_stl(slices, stacks);
  corvalen::kernel::initialize();
  for (auto _ : state) {
    // The bare read: every byte of the mapped file touched once.
    Clock::time_point start = Clock::now();
    unsigned sum = 0;
    (void)corvalen::read_mapped_file(path, [&sum](std::string_view bytes) {
      for (char c : bytes) sum += static_cast<unsigned char>(c);
    });
    benchmark::DoNotOptimize(sum);
    state.counters["bare_file_read_s"] = seconds_since(start);

    // The phases one by one, as the import runs them.
    start = Clock::now();
    std::optional<corvalen::kernel::StlMesh> mesh;
    (void)corvalen::read_mapped_file(path, [&mesh](std::string_view bytes) { mesh = corvalen::kernel::parse_stl(bytes); });
    const corvalen::kernel::MeshEdges edges = corvalen::kernel::mesh_edges(*mesh);
    const corvalen::kernel::MeshParts parts = corvalen::kernel::mesh_parts(*mesh, edges);
    state.counters["read_s"] = seconds_since(start);
    if (!edges.closed_manifold()) {
      state.SkipWithError("the sphere is not a closed manifold mesh");
      return;
    }
    start = Clock::now();
    corvalen::kernel::MeshShapes made;
    const TopoDS_Shape solid = corvalen::kernel::mesh_solid(*mesh, edges, parts, false, made, 0.0);
    state.counters["solid_s"] = seconds_since(start);
    start = Clock::now();
    const std::optional<corvalen::MeshData> display = corvalen::tessellate_solid(solid, 0.05, "Body");
    state.counters["display_mesh_s"] = seconds_since(start);
    state.counters["feature_edges"] = display ? static_cast<double>(display->edges.size()) : 0.0;

    // The whole import as the import feature runs it.
    start = Clock::now();
    const corvalen::kernel::ShapeRead read = corvalen::kernel::read_stl(path);
    benchmark::DoNotOptimize(read);
    state.counters["whole_read_stl_s"] = seconds_since(start);
    // The import's solid measures by its facets; the solid built above, by the kernel's integration.
    start = Clock::now();
    state.counters["volume_mm3"] = corvalen::kernel::volume(read.shape);
    state.counters["volume_s"] = seconds_since(start);
    start = Clock::now();
    state.counters["integrated_volume_mm3"] = corvalen::kernel::volume(solid);
    state.counters["integrated_volume_s"] = seconds_since(start);
    state.counters["facets"] = static_cast<double>(mesh->triangles.size());
  }
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_memory_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  reference_figures(path, state);
}


// A design holding the 100 k-facet sphere as an imported body: the marker one step back (Ctrl+Z) and
// to the end again, each with its recompute and display meshes.
void BM_ImportedMeshMarkerMoves(benchmark::State& state) {
  const std::string path = sphere_stl(250, 201);
  corvalen::Document document;
  corvalen::ImportParams params;
  params.filepath = path;
  document.add_feature(std::make_unique<corvalen::ImportFeature>("Imported Body", params));
  if (document.bodies.empty()) state.SkipWithError("the import failed");
  double back_s = 0, end_s = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    document.set_timeline_index(document.timeline_index - 1);
    back_s += seconds_since(start);
    start = Clock::now();
    document.set_timeline_index(static_cast<int>(document.features.size()));
    end_s += seconds_since(start);
  }
  state.counters["back_ms"] = 1000 * back_s / static_cast<double>(state.iterations());
  state.counters["to_end_ms"] = 1000 * end_s / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ImportedMeshMarkerMoves)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ImportStlSphere)->Args({250, 201})->Args({1000, 501})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
