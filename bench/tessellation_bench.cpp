// Time to tessellate a filleted block with a drilled hole, and the triangles it gives.
#include <benchmark/benchmark.h>

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>

#include "core/kernel/booleans.h"
#include "core/kernel/topology.h"
#include "core/tessellation/tessellate.h"

namespace {

TopoDS_Shape filleted_drilled_block() {
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(80, 60, 30).Shape();
  BRepFilletAPI_MakeFillet fillet(block);
  for (const TopoDS_Edge& edge : corvalen::kernel::indexed_edges(block)) fillet.Add(4.0, edge);
  const gp_Ax2 axis(gp_Pnt(40, 30, -1), gp_Dir(0, 0, 1));
  return corvalen::kernel::boolean(corvalen::kernel::BooleanOp::Cut, fillet.Shape(),
                                   BRepPrimAPI_MakeCylinder(axis, 10, 32).Shape());
}

// Each iteration meshes from scratch, as a recompute does for a new solid.
void BM_TessellateFilletedDrilledBlock(benchmark::State& state) {
  const TopoDS_Shape shape = filleted_drilled_block();
  std::size_t triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BRepTools::Clean(shape);
    state.ResumeTiming();
    std::optional<corvalen::MeshData> mesh = corvalen::tessellate_solid(shape, 0.05, "Body 1");
    if (!mesh) {
      state.SkipWithError("no mesh");
      return;
    }
    triangles = mesh->triangles.size();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TessellateFilletedDrilledBlock)->Unit(benchmark::kMillisecond);

}  // namespace
