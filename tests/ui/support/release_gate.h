#pragma once
// A gate that work on another thread waits at until the test opens it, for work that looks at no stop
// request (as the kernel's STEP writer); a bound of 20 s stands for an opening that never comes.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace corvalen::test {

class ReleaseGate {
 public:
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits until the gate opens; then it has passed.
  void pass() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    passed_ = true;
  }
  bool passed() {
    const std::lock_guard lock(mutex_);
    return passed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  bool passed_ = false;
};

}  // namespace corvalen::test
