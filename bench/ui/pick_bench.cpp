// Hover picks over an imported mesh of 10 k, 100 k and 1 M triangles (every triangle a planar face,
// every cell side an edge): the face under the mouse and the edge nearest to it, through the index
// and exhaustively, along a sweep of mouse positions across the view; and the index's build. No
// display needed.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/triangle_soup.h"
#include "ui/viewport/pick_index.h"

namespace {

using corvalen::MeshData;
using corvalen::OrderedMap;
using namespace corvalen::ui;

constexpr int kWidth = 1200, kHeight = 800;

OrderedMap<MeshData> plate_meshes(int triangles) {
  corvalen::test::SoupPlate plate;
  plate.cells = corvalen::test::soup_cells_for(triangles);
  plate.hole = true;
  OrderedMap<MeshData> meshes;
  meshes.set("Body 1", corvalen::test::triangle_soup(plate));
  return meshes;
}

// The Home view of the fitted plate.
PickFrame home_frame() {
  PickFrame frame;
  frame.modelview = camera_modelview({0, 0, 10}, 180.0, 45.0, 30.0);
  frame.projection = perspective_matrix(kFieldOfViewDeg, double(kWidth) / kHeight, 1.0, 5000.0);
  frame.viewport = GlViewport{0, 0, kWidth, kHeight};
  frame.logical_height = kHeight;
  return frame;
}

// Mouse positions along a diagonal sweep, one per call.
struct Sweep {
  int step = 0;
  std::pair<double, double> next() {
    const double s = (step++ % 997) / 997.0;
    return {100 + s * (kWidth - 200), 80 + s * (kHeight - 160)};
  }
};

template <class Pick>
void run_picks(benchmark::State& state, Pick pick) {
  Sweep sweep;
  int hits = 0;
  for (auto _ : state) {
    const auto [x, y] = sweep.next();
    hits += pick(x, y) ? 1 : 0;
  }
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}

void BM_FacePickIndexed(benchmark::State& state) {
  const OrderedMap<MeshData> meshes = plate_meshes(static_cast<int>(state.range(0)));
  const PickFrame frame = home_frame();
  PickIndex index;
  index.pick_face(screen_to_ray(frame, 0, 0), meshes);  // builds the tree outside the loop
  run_picks(state, [&](double x, double y) { return index.pick_face(screen_to_ray(frame, x, y), meshes).has_value(); });
}

void BM_FacePickExhaustive(benchmark::State& state) {
  const OrderedMap<MeshData> meshes = plate_meshes(static_cast<int>(state.range(0)));
  const PickFrame frame = home_frame();
  run_picks(state, [&](double x, double y) { return pick_face(screen_to_ray(frame, x, y), meshes).has_value(); });
}

void BM_EdgePickIndexed(benchmark::State& state) {
  const OrderedMap<MeshData> meshes = plate_meshes(static_cast<int>(state.range(0)));
  const PickFrame frame = home_frame();
  PickIndex index;
  index.pick_edge(frame, 0, 0, meshes);
  run_picks(state, [&](double x, double y) { return index.pick_edge(frame, x, y, meshes).has_value(); });
}

void BM_EdgePickExhaustive(benchmark::State& state) {
  const OrderedMap<MeshData> meshes = plate_meshes(static_cast<int>(state.range(0)));
  const PickFrame frame = home_frame();
  run_picks(state, [&](double x, double y) { return pick_edge(frame, x, y, meshes).has_value(); });
}

// Both trees of the body, as the first face pick and the first edge pick after a change build them.
void BM_PickIndexBuild(benchmark::State& state) {
  const OrderedMap<MeshData> meshes = plate_meshes(static_cast<int>(state.range(0)));
  const PickFrame frame = home_frame();
  for (auto _ : state) {
    PickIndex index;
    index.pick_face(screen_to_ray(frame, 600, 400), meshes);
    index.pick_edge(frame, 600, 400, meshes);
  }
}

BENCHMARK(BM_FacePickIndexed)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FacePickExhaustive)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgePickIndexed)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgePickExhaustive)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickIndexBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
