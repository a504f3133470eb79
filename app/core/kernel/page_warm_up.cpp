#include "core/kernel/page_warm_up.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>

namespace corvalen::kernel {
namespace {

// Bytes between two looks at stop(), and the most kernel work at a time that other work waits for.
constexpr std::uintptr_t kStep = std::uintptr_t{64} << 10;
// Below the mmap threshold (heap_retention.h): the block returns to the heap when freed.
constexpr std::size_t kFreshHeap = std::size_t{24} << 20;
// Larger mappings are reservations (a sanitizer's shadow memory), not pages in use.
constexpr std::uintptr_t kLargestMapping = std::uintptr_t{256} << 20;
constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;  // of an entry of /proc/self/pagemap

volatile unsigned char touched;  // what the reads of the pages sum to, so that they are made

std::uintptr_t page_size() {
  static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// The readable private mappings of /proc/self/maps, without the kernel's own ([vvar], [vdso]).
std::vector<PageRun> readable_mappings() {
  std::vector<PageRun> mappings;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // "7f1200000000-7f1200021000 r-xp 00000000 08:01 1234   /usr/lib/libTKernel.so.7.6"
    PageRun mapping;
    const char* const end = line.data() + line.size();
    auto [dash, failed] = std::from_chars(line.data(), end, mapping.begin, 16);
    if (failed != std::errc() || dash == end || *dash != '-') continue;
    auto [space, failed_end] = std::from_chars(dash + 1, end, mapping.end, 16);
    if (failed_end != std::errc() || end - space < 5) continue;
    mapping.writable = space[2] == 'w';
    const bool readable = space[1] == 'r', is_private = space[4] == 'p';
    const bool in_use = mapping.end - mapping.begin <= kLargestMapping && line.find(" [v") == std::string::npos;
    if (readable && is_private && in_use) mappings.push_back(mapping);
  }
  return mappings;
}

// Page tables filled for the range, then each page read once. A range the kernel will not fill (a
// file mapped beyond its end) is left alone: reading it would raise SIGBUS. The reads cross freed
// memory and allocator margins on purpose, which the address sanitizer must not take for faults.
__attribute__((no_sanitize("address"))) void touch(std::uintptr_t begin, std::uintptr_t end, int advice) {
  if (::madvise(reinterpret_cast<void*>(begin), end - begin, advice) != 0) return;
  unsigned char sum = 0;
  for (std::uintptr_t at = begin; at < end; at += page_size()) sum ^= *reinterpret_cast<const volatile unsigned char*>(at);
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

std::vector<PageRun> pages_in_use() {
  std::vector<PageRun> runs;
  const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (pagemap < 0) return runs;
  std::vector<std::uint64_t> entries;
  for (const PageRun& mapping : readable_mappings()) {
    const std::uintptr_t pages = (mapping.end - mapping.begin) / page_size();
    entries.assign(pages, 0);
    const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
    const auto offset = static_cast<off_t>(mapping.begin / page_size() * sizeof(std::uint64_t));
    if (::pread(pagemap, entries.data(), static_cast<std::size_t>(bytes), offset) != bytes) continue;
    for (std::uintptr_t i = 0; i < pages;) {
      if (!(entries[i] & kPresent)) {
        ++i;
        continue;
      }
      std::uintptr_t j = i;
      while (j < pages && (entries[j] & kPresent)) ++j;
      runs.push_back({mapping.begin + i * page_size(), mapping.begin + j * page_size(), mapping.writable});
      i = j;
    }
  }
  ::close(pagemap);
  return runs;
}

void warm_up_pages(const std::vector<PageRun>& pages, const std::function<bool()>& stop) {
  const sched_param none{};
  const bool idle = idle_priority_returns() && ::sched_setscheduler(0, SCHED_IDLE, &none) == 0;
  // The written pages first (a first write copies the page), then code and constants; last, the fresh
  // heap that a large read's allocations take.
  bool whole = true;
  for (const bool writable : {true, false})
    for (const PageRun& run : pages)
      if (whole && run.writable == writable)
        whole = touch_in_steps(run.begin, run.end, writable ? MADV_POPULATE_WRITE : MADV_POPULATE_READ, stop);
  if (void* block = whole ? std::malloc(kFreshHeap) : nullptr) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    (void)touch_in_steps((at + page_size() - 1) / page_size() * page_size(), (at + kFreshHeap) / page_size() * page_size(),
                         MADV_POPULATE_WRITE, stop);
    std::free(block);
  }
  if (idle) end_idle_priority(0);
}

void take_idle_priority() {
  const sched_param none{};
  (void)::sched_setscheduler(0, SCHED_IDLE, &none);
}

void end_idle_priority(int process_id) {
  const sched_param none{};
  (void)::sched_setscheduler(process_id, SCHED_OTHER, &none);
}

}  // namespace corvalen::kernel
