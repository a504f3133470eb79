#include "core/kernel/parallel.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace corvalen::kernel {

// TBB's own loop, in chunks it sizes itself: the kernel is built on TBB and runs its parallel modes
// on the same scheduler.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (count == 0) return;
  if (count == 1) {
    work(0);
    return;
  }
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&work](const tbb::blocked_range<std::size_t>& range) {
    for (std::size_t i = range.begin(); i != range.end(); ++i) work(i);
  });
}

}  // namespace corvalen::kernel
