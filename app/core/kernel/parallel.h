#pragma once
// Independent kernel work run side by side on the kernel's own scheduler: OCCT's parallel modes
// (the mesher's, the validity check's) and these loops share one pool of threads sized to the processors
// the process may use, so work started inside another parallel loop does not add threads.
#include <cstddef>
#include <functional>

namespace corvalen::kernel {

// Calls work(i) for every i in [0, count), in any order and on any pool thread; returns when all
// have finished. The work must catch its own failures (see run_guarded) and write only to what
// belongs to its index.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace corvalen::kernel
