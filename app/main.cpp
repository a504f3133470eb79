// Corvalen program entry: command-line queries, then the application.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "environment_check.h"

namespace {

bool has_argument(int argc, char** argv, std::string_view a, std::string_view b) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == a || argv[i] == b) return true;
  return false;
}

// On Linux with a display, pick the xcb platform unless the variable is present at all.
void choose_qt_platform() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 0);
}

}  // namespace

int main(int argc, char** argv) {
  choose_qt_platform();
  if (has_argument(argc, argv, "--version", "-v")) {
    std::cout << "Corvalen 1.0.0 (Evaluation Release)\n"
              << "Veltraven Parametric 3D CAD Studio" << std::endl;
    return 0;
  }
  if (has_argument(argc, argv, "--check-environment", "--test-setup"))
    return corvalen::run_environment_check(std::cout);

  std::cout << "Corvalen: this build has no main window yet; checking the runtime instead.\n";
  return corvalen::run_environment_check(std::cout);
}
