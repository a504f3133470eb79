#pragma once
// Keeps the core's diagnostic lines out of the test log while the object lives.
#include <utility>

#include "core/log.h"

namespace corvalen::testing {

class QuietOutput {
 public:
  QuietOutput() : previous_(set_log_sink([](std::string_view) {})) {}
  ~QuietOutput() { set_log_sink(std::move(previous_)); }
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  LogSink previous_;
};

}  // namespace corvalen::testing
