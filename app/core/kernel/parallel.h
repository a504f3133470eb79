#pragma once
// Independent kernel work run side by side on the kernel's own scheduler: OCCT's parallel modes
// (the mesher's, the validity check's) and these loops share one pool of threads sized to the processors
// the process may use, so work started inside another parallel loop does not add threads.
#include <cstddef>
#include <functional>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

// Whether the shape's own work (its mesh, its validity check, its face and edge records) is worth
// the pool: on a pool of two threads or fewer, a shape of fewer faces than a small part has, all on
// planes and quadrics, is done on the calling thread, where the pool's threads cost more in
// hand-offs and in contention over shared geometry than they save.
bool worth_parallel(const TopoDS_Shape& shape);

// Calls work(i) for every i in [0, count), in any order and on any pool thread (on the calling
// thread alone, in order, when side_by_side is false); returns when all have finished. The work
// must catch its own failures (see run_guarded) and write only to what belongs to its index.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work, bool side_by_side = true);

}  // namespace corvalen::kernel
