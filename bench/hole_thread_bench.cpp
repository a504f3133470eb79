// Cost of a modelled M12 through-thread against the same plain hole in a block.
#include <benchmark/benchmark.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include "core/features/hole_feature.h"
#include "core/features/modeling_context.h"

namespace {

// Times HoleFeature's compute on a 60 x 60 x 40 block, once per pass. The two registered
// benchmarks differ only in the threaded flag, so the gap between their times is the cost of the
// thread.
void drill(benchmark::State& state, bool threaded) {
  const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 0), 60, 60, 40).Shape();
  corvalen::HoleParams params;
  params.diameter = 12.0;
  params.through_all = true;
  params.is_threaded = threaded;
  params.thread_size = "M12x1.75";
  corvalen::HoleFeature hole("Hole", params);
  for (auto _ : state) {
    // A new context in every pass puts the undrilled block back under Body 1, so no pass starts
    // from the result of another.
    corvalen::ModelingContext context;
    context.bodies.set("Body 1", block);
    if (!hole.compute(context)) {
      state.SkipWithError(hole.error_message.c_str());
      return;
    }
    benchmark::DoNotOptimize(context.bodies);
  }
}

void BM_PlainThroughHole(benchmark::State& state) { drill(state, false); }
void BM_ModelledM12ThroughThread(benchmark::State& state) { drill(state, true); }

BENCHMARK(BM_PlainThroughHole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelledM12ThroughThread)->Unit(benchmark::kMillisecond);

}  // namespace
