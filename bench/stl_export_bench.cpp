// Exporting a body made from a large mesh (an imported STL) to STL: a UV sphere of about 250 k
// facets built as the import builds it. Each phase is timed on its own (the faceted read-back, the
// mesher, the triangles gathered from the faces), beside the whole export.
#include <benchmark/benchmark.h>

#include <BRepMesh_IncrementalMesh.hxx>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "core/export.h"
#include "core/kernel/faceted_shape.h"
#include "core/kernel/guard.h"
#include "core/kernel/mesh_nesting.h"
#include "core/kernel/mesh_solid.h"
#include "core/kernel/stl_export.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A sphere of radius 50 mm in `slices` around and `stacks` from pole to pole, facing outward.
corvalen::kernel::StlMesh sphere_mesh(int slices, int stacks) {
  corvalen::kernel::StlMesh mesh;
  // Node 0 is the north pole, then come stacks - 1 rings of `slices` nodes, and last the south
  // pole; the indices below rely on this order.
  mesh.nodes.push_back({0, 0, 50});
  for (int stack = 1; stack < stacks; ++stack)
    for (int slice = 0; slice < slices; ++slice) {
      const double theta = std::numbers::pi * stack / stacks, phi = 2 * std::numbers::pi * slice / slices;
      mesh.nodes.push_back({50 * std::sin(theta) * std::cos(phi), 50 * std::sin(theta) * std::sin(phi), 50 * std::cos(theta)});
    }
  mesh.nodes.push_back({0, 0, -50});
  const int south = static_cast<int>(mesh.nodes.size()) - 1;
  // The remainder takes the column after the last back to the first, so the seam shares its nodes:
  // with 250 slices, ring(2, 250) and ring(2, 0) are both 251.
  const auto ring = [slices](int stack, int slice) { return 1 + (stack - 1) * slices + slice % slices; };
  for (int slice = 0; slice < slices; ++slice) {
    mesh.triangles.push_back({0, ring(1, slice), ring(1, slice + 1)});
    // The rim runs the other way round than in the north fan, which keeps this cap facing outward.
    mesh.triangles.push_back({south, ring(stacks - 1, slice + 1), ring(stacks - 1, slice)});
    // Two triangles for each cell between neighbouring rings; the fans above close the poles.
    for (int stack = 1; stack + 1 < stacks; ++stack) {
      mesh.triangles.push_back({ring(stack, slice), ring(stack + 1, slice), ring(stack + 1, slice + 1)});
      mesh.triangles.push_back({ring(stack, slice), ring(stack + 1, slice + 1), ring(stack, slice + 1)});
    }
  }
  return mesh;
}

// All phases work on one solid, built before the loop and so outside every figure.
void BM_ExportMeshBodyToStl(benchmark::State& state) {
  corvalen::kernel::initialize();
  const corvalen::kernel::StlMesh mesh = sphere_mesh(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const corvalen::kernel::MeshEdges edges = corvalen::kernel::mesh_edges(mesh);
  const corvalen::kernel::MeshParts parts = corvalen::kernel::mesh_parts(mesh, edges);
  const corvalen::kernel::MeshSolids solids = corvalen::kernel::mesh_solids(mesh, parts);
  corvalen::kernel::MeshShapes made;
  const TopoDS_Shape solid = corvalen::kernel::mesh_solid(mesh, edges, parts, solids, made, 0.0);
  corvalen::OrderedMap<TopoDS_Shape> bodies;
  bodies.set("Body 1", solid);
  const std::string path = (fs::temp_directory_path() / "corvalen-export-bench.stl").string();
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    corvalen::kernel::FacetedShape faceted;
    benchmark::DoNotOptimize(corvalen::kernel::faceted_shape(solid, faceted));
    state.counters["faceted_read_s"] = seconds_since(start);
    start = Clock::now();
    // The mesher stores its triangulation on the solid's faces, so the two phases after it start
    // from a solid already meshed. The deflection of 0.05 is absolute, the angle is 0.5 radians,
    // and faces are meshed in parallel.
    BRepMesh_IncrementalMesh(solid, 0.05, false, 0.5, true);
    state.counters["mesher_s"] = seconds_since(start);
    start = Clock::now();
    benchmark::DoNotOptimize(corvalen::kernel::export_triangles(solid).triangles.size());
    state.counters["face_triangles_s"] = seconds_since(start);
    start = Clock::now();
    const corvalen::IoResult exported = corvalen::export_document(bodies, path);
    state.counters["whole_export_s"] = seconds_since(start);
    if (!exported.ok) state.SkipWithError(exported.message.c_str());
  }
  state.counters["facets"] = static_cast<double>(mesh.triangles.size());
  // Removing a file that does not exist is no error, so a failed export can pass through here too.
  fs::remove(path);
}

// 250 slices and 500 stacks give 2 * 250 * 499 = 249500 facets. A second iteration would hand the
// mesher a solid that already carries a triangulation, and would overwrite the counters of the
// first.
BENCHMARK(BM_ExportMeshBodyToStl)->Args({250, 500})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
