#pragma once
// Keeps a recompute's diagnostic lines out of the test log while the object lives.
#include <iostream>
#include <sstream>

namespace corvalen::testing {

class QuietOutput {
 public:
  QuietOutput() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}
  ~QuietOutput() { std::cout.rdbuf(previous_); }
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  std::ostringstream sink_;
  std::streambuf* previous_;
};

}  // namespace corvalen::testing
