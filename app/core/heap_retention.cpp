/*
 * Sets glibc's malloc thresholds inside a static initialiser, which runs once even when threads
 * race.
 */
#include "core/heap_retention.h"

#include <malloc.h>

namespace corvalen {

void keep_freed_memory() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return true;
  }();
  (void)done;
}

}  // namespace corvalen
