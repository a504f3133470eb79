#pragma once
// The outcome of a file operation: success, or failure with a user-facing sentence.
#include <string>

namespace corvalen {

struct [[nodiscard]] IoResult {
  bool ok = false;
  std::string message;
};

}  // namespace corvalen
