#pragma once
// A forked process starts without the page mappings of the one it was forked from, and on a virtual
// machine each page's first touch then costs several microseconds: a STEP read of a few MiB in a fresh
// worker took half as long again as the same read in a process that had read before. A worker forked
// ahead of its work touches its pages while it waits.
#include <functional>

namespace corvalen::kernel {

// Makes the process's readable private pages, and a block of fresh heap for what it allocates next,
// present and mapped, a step at a time; stops at the first step after stop() says so. Contents stay
// as they are. Runs at idle priority when the system lets the process return to normal priority
// afterwards (it does so before returning; the process that waits for it can do so sooner with
// end_idle_priority()).
void warm_up_pages(const std::function<bool()>& stop);

// Puts the process back at normal priority.
void end_idle_priority(int process_id);

}  // namespace corvalen::kernel
