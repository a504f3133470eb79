#include "core/kernel/parallel.h"

#include <TopExp_Explorer.hxx>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace corvalen::kernel {
namespace {

// The flange sample's final body has 25 faces: its recompute took longer with its mesh, check and
// records side by side than on one thread, on two cores and on eight.
constexpr int kParallelFaces = 48;

}  // namespace

bool worth_parallel(const TopoDS_Shape& shape) {
  int faces = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
    if (++faces >= kParallelFaces) return true;
  return false;
}

// TBB's own loop, in chunks it sizes itself: the kernel is built on TBB and runs its parallel modes
// on the same scheduler.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work, bool side_by_side) {
  if (!side_by_side || count == 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  if (count == 0) return;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&work](const tbb::blocked_range<std::size_t>& range) {
    for (std::size_t i = range.begin(); i != range.end(); ++i) work(i);
  });
}

}  // namespace corvalen::kernel
