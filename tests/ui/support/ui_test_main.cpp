// Test entry for the UI suite: one QApplication on the xcb platform, and any Qt warning fails the test.
#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "core/kernel/guard.h"
#include "support/qt_warnings.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/opengl_check.h"
#include "ui/shell/startup.h"

namespace {

// The virtual display may turn a connection away for a moment while many test programs start at
// once; wait for it (up to 10 s) rather than fail a test that never ran.
void wait_for_display() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (connected) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// LeakSanitizer reads its stacks at exit, after Qt's plugins and Mesa's GL driver were unloaded, and then
// cannot name their frames. A first OpenGL context loads them; keeping every library loaded from then on
// lets the suppressions name the GL driver.
void keep_libraries_loaded() {
  (void)corvalen::ui::missing_opengl_reason();
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // listing needs no display

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (std::strcmp(std::getenv("QT_QPA_PLATFORM"), "xcb") == 0) wait_for_display();
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const QString runtime = QDir::temp().filePath("corvalen-ui-tests-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  }
  corvalen::kernel::initialize();        // as the program starts: before Qt's threads
  corvalen::ui::prepare_gui_defaults();

  QApplication app(argc, argv);
  keep_libraries_loaded();
  corvalen::test::install_qt_warning_guard();
  corvalen::test::install_unanswered_dialog_guard();
  return RUN_ALL_TESTS();
}
