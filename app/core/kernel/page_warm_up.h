#pragma once
// A forked process starts without the page mappings of the one it was forked from, and on a virtual
// machine each page's first touch then costs several microseconds (a written page that the two
// processes share, more): a STEP read of a few MiB in a fresh worker took half as long again as the
// same read in a process that had read before. A worker forked ahead of its work touches, while it
// waits, the pages its parent had in use.
#include <cstdint>
#include <functional>
#include <vector>

namespace corvalen::kernel {

struct PageRun {
  std::uintptr_t begin = 0, end = 0;
  bool writable = false;
};

// The runs of pages of the process's readable private mappings that its page tables hold now.
std::vector<PageRun> pages_in_use();

// Makes the pages present and mapped in this process, a fork of the one that listed them (the written
// ones copied), then a block of fresh heap for what it allocates next; a step at a time, stopping at
// the first step after stop() says so. Contents stay as they are. Runs at idle priority when the
// system lets the process return to normal priority afterwards (it does so before returning; the
// process that waits for it can do so sooner with end_idle_priority()).
void warm_up_pages(const std::vector<PageRun>& pages, const std::function<bool()>& stop);

// Puts the process back at normal priority.
void end_idle_priority(int process_id);

// Puts this process at idle priority for good: for the end of a worker whose answer is given.
void take_idle_priority();

}  // namespace corvalen::kernel
