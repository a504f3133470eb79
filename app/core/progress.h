#pragma once
// The share done of long work (a large model read or write), for whoever shows it: the work reports
// now and then, and the listener of its thread hears it. The work may be guarded kernel work, so a
// listener only stores the number (an atomic) for another thread or a timer to show. Whoever shows
// it may also ask the work to stop: the work looks at its safe points (between phases and chunks)
// and ends there as cancelled, having changed nothing.
#include <atomic>
#include <cstddef>
#include <functional>

namespace corvalen {

void report_progress(double share);

// Whether a scope of this thread has been asked to stop the current work.
[[nodiscard]] bool progress_cancelled();

// Listens to the reports made on this thread while it lives; scopes nest, the innermost listens.
// `cancel`, when given, is set (from any thread) to ask the work to stop; it must outlive the scope.
class ProgressScope {
 public:
  explicit ProgressScope(std::function<void(double share)> listener, const std::atomic<bool>* cancel = nullptr);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  friend class ProgressRelay;
  std::function<void(double)> listener_;
  const std::atomic<bool>* cancel_;
  ProgressScope* outer_;
};

// The listener and the stop request of the thread that makes it, for work that helper threads do on
// its behalf (the kernel's parallel mesher): valid while that thread's scope lives.
class ProgressRelay {
 public:
  ProgressRelay();
  void report(double share) const;
  [[nodiscard]] bool cancelled() const;

 private:
  const ProgressScope* scope_;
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
