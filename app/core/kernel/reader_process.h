#pragma once
// Model file readers run where they can be stopped: in a worker process forked, one per read, from a
// small reader process that kernel::initialize() starts (the program calls it before any other thread
// runs); each worker is forked ahead of its request and, while it waits, warms up the pages a read
// uses (page_warm_up.h). The program itself never forks its own large heap for a read (the work right
// after such a fork ran half as fast again), and a reader that loops without end on a damaged file is
// ended at its time limit.
#include <chrono>
#include <string>

#include "core/kernel/bounded_run.h"

namespace corvalen::kernel {

using FileShapeReader = TopoDS_Shape (*)(const std::string& path);

// Starts the reader process, once (kernel::initialize() calls it). Without it, reads run in-process.
void start_reader_process();

// Runs read(path) guarded in a worker and waits at most the limit for its shape, the faces' stored
// meshes included. `read` must be a function of this program (the worker runs the same code).
BoundedShape read_in_worker(FileShapeReader read, const std::string& path, std::chrono::milliseconds limit);

}  // namespace corvalen::kernel
