#include "core/progress.h"

#include <algorithm>

namespace corvalen {
namespace {

thread_local ProgressScope* innermost = nullptr;

}  // namespace

ProgressScope::ProgressScope(std::function<void(double share)> listener)
    : listener_(std::move(listener)), outer_(innermost) {
  innermost = this;
}

ProgressScope::~ProgressScope() { innermost = outer_; }

void report_progress(double share) {
  if (innermost && innermost->listener_) innermost->listener_(std::clamp(share, 0.0, 1.0));
}

ProgressSteps::ProgressSteps(double from, double to, std::size_t total)
    : from_(from), to_(to), total_(std::max<std::size_t>(total, 1)), stride_(std::max<std::size_t>(total_ / 64, 1)) {}

void ProgressSteps::advance(std::size_t done) {
  report_progress(from_ + (to_ - from_) * static_cast<double>(std::min(done, total_)) / static_cast<double>(total_));
  next_ = done + stride_;
}

}  // namespace corvalen
