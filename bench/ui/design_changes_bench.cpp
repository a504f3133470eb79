// The unsaved-changes check the window makes after every change, on generated block histories:
// a parameter added to the last feature and taken away again in turn (the design notified each time,
// nothing recomputed), and the check asked after each.
#include <benchmark/benchmark.h>

#include "../history_fixtures.h"
#include "core/document/document.h"
#include "ui/shell/design_changes.h"

namespace {

using namespace corvalen;

void BM_UnsavedChangesCheckAfterAChange(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, static_cast<int>(state.range(0)));
  ui::DesignChanges changes;
  changes.mark_unchanged(document);
  for (auto _ : state) {
    Value& parameters = document.features.back()->edit_parameters();
    if (parameters.contains("bench_key"))
      parameters.erase("bench_key");
    else
      parameters["bench_key"] = 1.0;
    document.notify_change();
    benchmark::DoNotOptimize(changes.has_changes(document));
  }
  state.counters["features"] = static_cast<double>(document.features.size());
}
BENCHMARK(BM_UnsavedChangesCheckAfterAChange)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
