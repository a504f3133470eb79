// Saving and loading a 200-feature project, without its recompute.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/features/feature_registry.h"
#include "core/project_file.h"
#include "history_fixtures.h"

namespace {

using namespace corvalen;

// Times saving and loading apart, on the same 200-feature block grid. Saving writes over one file
// again and again; loading reads that file's text, parses it and rebuilds the features without
// adding them to a document. Both use one fixed path in the temp folder and remove it at the end,
// so they must not run at the same time.
std::string bench_path() {
  return (std::filesystem::temp_directory_path() / "corvalen-bench-project.cvln").string();
}

void BM_SaveProject(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, 200);
  std::string path = bench_path();
  for (auto _ : state) benchmark::DoNotOptimize(save_project(document, path));
  // Read before the remove below, as this file_size overload throws when the file is missing.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

// Reading, parsing and rebuilding every feature: the load before its recompute.
void BM_LoadProjectWithoutRecompute(benchmark::State& state) {
  Document document;
  bench::build_block_grid(document, 200);
  std::string path = bench_path();
  // Saved once outside the timed loop; after an error here the loop makes no pass.
  if (!save_project(document, path).ok) state.SkipWithError("cannot save the project");
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    Value root = Value::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<std::unique_ptr<BaseFeature>> features;
    for (const Value& data : root["features"]) features.push_back(create_feature_from_dict(data));
    benchmark::DoNotOptimize(features.data());
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadProjectWithoutRecompute)->Unit(benchmark::kMillisecond);

}  // namespace
