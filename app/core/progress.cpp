/*
 * Keeps a per-thread stack of scopes, linked through outer_ with innermost as its top. Reports go
 * to the top scope alone, while a cancel request is looked for along the whole chain. Scopes must
 * end in reverse order of creation, on the thread that made them, since the destructor simply
 * restores outer_.
 */
#include "core/progress.h"

#include <algorithm>

namespace corvalen {
namespace {

thread_local ProgressScope* innermost = nullptr;

}  // namespace

ProgressRelay::ProgressRelay() : scope_(innermost) {}

void ProgressRelay::report(double share) const {
  if (scope_ && scope_->listener_) scope_->listener_(std::clamp(share, 0.0, 1.0));
}

bool ProgressRelay::cancelled() const {
  for (const ProgressScope* scope = scope_; scope; scope = scope->outer_)
    if (scope->cancel_ && scope->cancel_->load()) return true;
  return false;
}

ProgressScope::ProgressScope(std::function<void(double share)> listener, const std::atomic<bool>* cancel)
    : listener_(std::move(listener)), cancel_(cancel), outer_(innermost) {
  innermost = this;
}

ProgressScope::~ProgressScope() { innermost = outer_; }

void report_progress(double share) { ProgressRelay().report(share); }

bool progress_cancelled() { return ProgressRelay().cancelled(); }

ProgressSteps::ProgressSteps(double from, double to, std::size_t total)
    : from_(from), to_(to), total_(std::max<std::size_t>(total, 1)), stride_(std::max<std::size_t>(total_ / 64, 1)) {}

void ProgressSteps::advance(std::size_t done) {
  report_progress(from_ + (to_ - from_) * static_cast<double>(std::min(done, total_)) / static_cast<double>(total_));
  // A total of 1000 gives a stride of 15, so reports come at 0, 15, 30 when every item is passed
  // in.
  next_ = done + stride_;
}

}  // namespace corvalen
