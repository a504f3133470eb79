#pragma once
// `--check-environment`: loads and exercises each runtime component in turn.
#include <ostream>

namespace corvalen {

// Prints the verification lines; returns the process exit status (0 all passed, 1 a failure).
int run_environment_check(std::ostream& out);

}  // namespace corvalen
