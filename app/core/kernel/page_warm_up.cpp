#include "core/kernel/page_warm_up.h"

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace corvalen::kernel {
namespace {

constexpr std::uintptr_t kStep = std::uintptr_t{1} << 20;  // bytes between two looks at stop()
// Below the mmap threshold (heap_retention.h): the block returns to the heap when freed.
constexpr std::size_t kFreshHeap = std::size_t{24} << 20;
// Larger mappings are reservations (a sanitizer's shadow memory), not pages in use.
constexpr std::uintptr_t kLargestMapping = std::uintptr_t{256} << 20;
constexpr std::uintptr_t kMostTouched = std::uintptr_t{1} << 30;

volatile unsigned char touched;  // what the reads of the pages sum to, so that they are made

struct Mapping {
  std::uintptr_t begin = 0, end = 0;
  bool writable = false;
};

// The readable private mappings of /proc/self/maps, without the kernel's own ([vvar], [vdso]).
std::vector<Mapping> readable_mappings() {
  std::vector<Mapping> mappings;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // "7f1200000000-7f1200021000 r-xp 00000000 08:01 1234   /usr/lib/libTKernel.so.7.6"
    Mapping mapping;
    const char* at = line.data();
    const char* const end = at + line.size();
    auto [dash, failed] = std::from_chars(at, end, mapping.begin, 16);
    if (failed != std::errc() || dash == end || *dash != '-') continue;
    auto [space, failed_end] = std::from_chars(dash + 1, end, mapping.end, 16);
    if (failed_end != std::errc() || end - space < 5) continue;
    const bool readable = space[1] == 'r', is_private = space[4] == 'p';
    mapping.writable = space[2] == 'w';
    const bool in_use = mapping.end - mapping.begin <= kLargestMapping && line.find(" [v") == std::string::npos;
    if (readable && is_private && in_use) mappings.push_back(mapping);
  }
  return mappings;
}

// Page tables filled for the range, then each page read once. A range the kernel will not fill (a
// file mapped beyond its end) is left alone: reading it would raise SIGBUS.
void touch(std::uintptr_t begin, std::uintptr_t end, int advice) {
  if (::madvise(reinterpret_cast<void*>(begin), end - begin, advice) != 0) return;
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  unsigned char sum = 0;
  for (std::uintptr_t at = begin; at < end; at += page) sum ^= *reinterpret_cast<const volatile unsigned char*>(at);
  touched = sum;
}

// Touches [begin, end) a step at a time; false once stop() said so.
bool touch_in_steps(std::uintptr_t begin, std::uintptr_t end, int advice, const std::function<bool()>& stop) {
  for (std::uintptr_t at = begin; at < end; at += kStep) {
    if (stop()) return false;
    touch(at, std::min(end, at + kStep), advice);
  }
  return true;
}

// Whether the process may run at idle priority: only when it can come back from it.
bool idle_priority_returns() {
  static const bool returns = [] {
    const sched_param none{};
    return ::sched_setscheduler(0, SCHED_IDLE, &none) == 0 && ::sched_setscheduler(0, SCHED_OTHER, &none) == 0;
  }();
  return returns;
}

}  // namespace

void warm_up_pages(const std::function<bool()>& stop) {
  const sched_param none{};
  const bool idle = idle_priority_returns() && ::sched_setscheduler(0, SCHED_IDLE, &none) == 0;
  // What every read uses first: the pages the process writes (each written page of the process it was
  // forked from is copied at its first write, the dearest touch), then the code and constants; last,
  // the fresh heap that a large read's allocations take.
  const std::vector<Mapping> mappings = readable_mappings();
  std::uintptr_t touched_bytes = 0;
  bool whole = true;
  for (const bool writable : {true, false})
    for (const Mapping& mapping : mappings) {
      if (mapping.writable != writable || !whole) continue;
      touched_bytes += mapping.end - mapping.begin;
      const int advice = writable ? MADV_POPULATE_WRITE : MADV_POPULATE_READ;
      whole = touched_bytes <= kMostTouched && touch_in_steps(mapping.begin, mapping.end, advice, stop);
    }
  if (void* block = whole ? std::malloc(kFreshHeap) : nullptr) {
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    (void)touch_in_steps((at + page - 1) / page * page, (at + kFreshHeap) / page * page, MADV_POPULATE_WRITE, stop);
    std::free(block);
  }
  if (idle) end_idle_priority(0);
}

void end_idle_priority(int process_id) {
  const sched_param none{};
  (void)::sched_setscheduler(process_id, SCHED_OTHER, &none);
}

}  // namespace corvalen::kernel
