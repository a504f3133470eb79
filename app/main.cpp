// Corvalen program entry: command-line queries, the display checks, then the application.
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <QApplication>

#include "core/heap_retention.h"
#include "core/kernel/guard.h"
#include "environment_check.h"
#include "ui/shell/opengl_check.h"
#include "ui/shell/startup.h"

namespace {

bool has_argument(int argc, char** argv, std::string_view a, std::string_view b) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == a || argv[i] == b) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  corvalen::keep_freed_memory();
  corvalen::ui::choose_qt_platform();
  if (has_argument(argc, argv, "--version", "-v")) {
    std::cout << "Corvalen 1.0.0 (Evaluation Release)\n"
              << "Veltraven Parametric 3D CAD Studio" << std::endl;
    return 0;
  }
  if (has_argument(argc, argv, "--check-environment", "--test-setup"))
    return corvalen::run_environment_check(std::cout);

  if (const auto reason = corvalen::ui::missing_display_reason(
          std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    std::cerr << *reason << std::endl;
    return 1;
  }
  // The kernel's reader process is a copy of this one: made before Qt and the GL driver start threads,
  // it copies no lock another thread holds.
  corvalen::kernel::initialize();
  corvalen::ui::prepare_gui_defaults();
  QApplication app(argc, argv);
  if (const auto reason = corvalen::ui::missing_opengl_reason()) {
    std::cerr << *reason << std::endl;
    return 1;
  }
  corvalen::ui::configure_application(app);
  return corvalen::ui::run_gui();
}
