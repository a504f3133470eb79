#pragma once
// The share done of long work (a large model read), for whoever shows it: the work reports now and
// then, and the listener of its thread hears it. The work may be guarded kernel work, so a listener
// only stores the number (an atomic) for another thread or a timer to show.
#include <cstddef>
#include <functional>

namespace corvalen {

void report_progress(double share);

// Listens to the reports made on this thread while it lives; scopes nest, the innermost listens.
class ProgressScope {
 public:
  explicit ProgressScope(std::function<void(double share)> listener);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  friend void report_progress(double share);
  std::function<void(double)> listener_;
  ProgressScope* outer_;
};

// report_progress(share): the share done (0 to 1) of the current work; nothing happens when no scope
// listens.

// Reports the share `done / total` of one step that spans [from, to] of the whole work, every
// 1/64 of the step or so; cheap enough to call for every item.
class ProgressSteps {
 public:
  ProgressSteps(double from, double to, std::size_t total);
  void at(std::size_t done) {
    if (done >= next_) advance(done);
  }

 private:
  void advance(std::size_t done);
  double from_, to_;
  std::size_t total_, stride_, next_ = 0;
};

}  // namespace corvalen
