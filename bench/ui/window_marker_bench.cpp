// The window holding the 100 k-facet sphere as an imported body (written to the temp folder on the
// first run): Ctrl+Z (the marker one step back) and Ctrl+Y (on to the end again), each until the
// viewport has painted the result. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>

#include "../sphere_stl.h"
#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "window_benchmarks.h"
#include "support/main_window_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

// The key, then the repaint it leads to; seconds.
double key_and_paint(corvalen::ui::MainWindow& window, Qt::Key key) {
  const Clock::time_point start = Clock::now();
  QTest::keyClick(&window, key, Qt::ControlModifier);
  probe_of(window).viewport()->repaint();
  QApplication::processEvents();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MarkerMovesOnImportedMesh(benchmark::State& state) {
  corvalen::ui::MainWindow window(nullptr, false);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("the window was not shown");
  corvalen::ImportParams params;
  params.filepath = corvalen::bench::sphere_stl(250, 201);
  probe_of(window).document()->add_feature(std::make_unique<corvalen::ImportFeature>("Imported Body", params));
  if (probe_of(window).document()->bodies.empty()) state.SkipWithError("the import failed");
  probe_of(window).viewport()->repaint();
  double back = 0, forward = 0;
  for (auto _ : state) {
    const double undo = key_and_paint(window, Qt::Key_Z);
    const double redo = key_and_paint(window, Qt::Key_Y);
    back += undo;
    forward += redo;
    state.SetIterationTime(undo + redo);
  }
  state.counters["ctrl_z_ms"] = 1000 * back / static_cast<double>(state.iterations());
  state.counters["to_end_ms"] = 1000 * forward / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MarkerMovesOnImportedMesh)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return corvalen::bench::run_window_benchmarks(argc, argv); }
