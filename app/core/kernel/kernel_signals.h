#pragma once
// Routes fatal signals (segmentation fault, bus error, illegal instruction, arithmetic fault) to OCCT's
// handlers only while the thread is inside guarded kernel work; anywhere else a signal takes the course
// it had before (the default, or a sanitizer's handler), so a crash ends with its signal.

namespace corvalen::kernel {

// Installs OCCT's handlers behind our routing; safe to call repeatedly.
void install_signal_routing();

// Marks the lifetime of a region whose signals OCC_CATCH_SIGNALS turns into exceptions. Create it before
// the region's try block, so it outlives the jump back into it.
class GuardedRegion {
 public:
  GuardedRegion();
  ~GuardedRegion();
  GuardedRegion(const GuardedRegion&) = delete;
  GuardedRegion& operator=(const GuardedRegion&) = delete;
};

}  // namespace corvalen::kernel
