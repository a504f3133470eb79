// What a recompute costs as a design grows: loading many features, large sketches, many holes in
// one body, editing the first or the last feature and moving the rollback marker.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "core/features/primitive_features.h"
#include "core/project_file.h"
#include "history_fixtures.h"

namespace {

using namespace corvalen;

std::string bench_path(const char* stem) {
  return (std::filesystem::temp_directory_path() / stem).string();
}

// Loading a project of N boxes side by side, recompute included.
void BM_LoadBoxes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Document source;
  for (int i = 0; i < count; ++i) {
    BoxParams box;
    box.length = box.width = box.height = 5.0;
    box.origin_x = (i % 100) * 10.0;
    box.origin_y = (i / 100) * 10.0;
    source.add_feature(std::make_unique<BoxFeature>("Box " + std::to_string(i + 1), box), false);
  }
  const std::string path = bench_path("corvalen-bench-boxes.cvln");
  if (!save_project(source, path).ok) state.SkipWithError("save failed");
  for (auto _ : state) {
    Document document;
    if (!load_project(path, document).ok) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(document.bodies.size());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadBoxes)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One sketch of N circles on a grid, built into its profile from scratch.
void BM_SketchOfCircles(benchmark::State& state) {
  Document document;
  bench::add_circle_grid_sketch(document, static_cast<int>(state.range(0)));
  for (auto _ : state) document.recompute_from_scratch();
  if (!document.sketches.contains("Sketch 1")) state.SkipWithError("sketch failed");
}
BENCHMARK(BM_SketchOfCircles)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 300 x 300 x 20 plate followed by N simple through holes, from scratch; the counter is per hole.
void BM_PlateWithHoles(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  Document document;
  bench::build_drilled_plate(document, holes);
  for (auto _ : state) document.recompute_from_scratch();
  state.counters["holes"] = holes;
  state.counters["per_hole"] = benchmark::Counter(holes, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
  for (const auto& f : document.features)
    if (!f->error_message.empty()) state.SkipWithError(f->error_message.c_str());
}
BENCHMARK(BM_PlateWithHoles)->Arg(20)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond)->Iterations(1);

// Changing the last feature's diameter and recomputing, in histories of N features.
void BM_EditLastFeature(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, static_cast<int>(state.range(0)));
  document.recompute();
  BaseFeature& last = *document.features.back();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    last.set_parameter("diameter", wide ? 6.5 : 6.0);
    document.recompute();
  }
}
BENCHMARK(BM_EditLastFeature)->Arg(12)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// Widening the first block's sketch and recomputing, in histories of N features: only that block's
// features read what changed.
void BM_EditFirstFeature(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, static_cast<int>(state.range(0)));
  document.recompute();
  BaseFeature& first = *document.features.front();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    first.edit_parameters()["entities"][0]["width"] = wide ? 31.0 : 30.0;
    document.recompute();
  }
}
BENCHMARK(BM_EditFirstFeature)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

// Rolling the marker back one step and forward again at the end of a 200-feature history.
void BM_RollMarkerOneStep(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, 200);
  document.recompute();
  const int end = document.timeline_index;
  for (auto _ : state) {
    document.set_timeline_index(end - 1);
    document.set_timeline_index(end);
  }
}
BENCHMARK(BM_RollMarkerOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
