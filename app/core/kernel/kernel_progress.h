#pragma once
// Our progress (core/progress.h) as the kernel's progress indicator: kernel work given its range
// reports into the scope of the thread that made it, as the share [from, to] of the whole work, and
// stops when that scope is asked to stop (the kernel then ends the work unfinished). Hold the handle
// while the kernel works on its Start() range.
#include <Message_ProgressIndicator.hxx>

#include "core/progress.h"

namespace corvalen::kernel {

class KernelProgress final : public Message_ProgressIndicator {
 public:
  KernelProgress(double from, double to) : from_(from), to_(to) {}

 protected:
  Standard_Boolean UserBreak() override { return relay_.cancelled(); }
  void Show(const Message_ProgressScope&, const Standard_Boolean) override {
    relay_.report(from_ + (to_ - from_) * GetPosition());
  }

 private:
  ProgressRelay relay_;
  double from_, to_;
};

}  // namespace corvalen::kernel
