// Recompute cost: each sample design, and generated histories of 100 and 200 features.
#include <benchmark/benchmark.h>

#include "core/document/document.h"
#include "core/sample_projects/sample_projects.h"
#include "history_fixtures.h"

namespace {

using namespace corvalen;

// Times recompute_from_scratch on designs built once before the loop, so building them is not
// timed. The counters are filled after the loop and describe the document as the last pass left
// it.
void BM_SampleRecompute(benchmark::State& state) {
  const SampleProject& sample = SAMPLE_PROJECTS[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sample.id);
  Document document;
  sample.builder(document);
  for (auto _ : state) document.recompute_from_scratch();
  std::size_t triangles = 0;
  for (const auto& entry : document.body_meshes) triangles += entry.second.triangles.size();
  state.counters["features"] = static_cast<double>(document.features.size());
  state.counters["triangles"] = static_cast<double>(triangles);
}
// DenseRange includes both ends, so indexes 0 to 4 run and SAMPLE_PROJECTS needs at least five
// entries.
BENCHMARK(BM_SampleRecompute)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_GeneratedHistoryRecompute(benchmark::State& state) {
  Document document;
  // Four features make a block: 100 gives 25 blocks and 200 gives 50.
  bench::build_block_grid(document, static_cast<int>(state.range(0)));
  for (auto _ : state) document.recompute_from_scratch();
  int failed = 0;
  // A feature with an error message is counted and does not end the benchmark.
  for (const auto& f : document.features) failed += f->error_message.empty() ? 0 : 1;
  state.counters["features"] = static_cast<double>(document.features.size());
  state.counters["bodies"] = static_cast<double>(document.bodies.size());
  state.counters["failed"] = failed;
}
BENCHMARK(BM_GeneratedHistoryRecompute)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
