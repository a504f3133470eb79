#pragma once
// The main of the benchmarks that open windows: the program's GUI defaults, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "ui/shell/startup.h"

namespace corvalen::bench {

inline int run_window_benchmarks(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
  corvalen::ui::prepare_gui_defaults();  // as the program starts
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace corvalen::bench
