// Test entry for the UI suite: one QApplication on the xcb platform, and any Qt warning fails the test.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "support/qt_warnings.h"
#include "support/scripted_dialogs.h"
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
  corvalen::ui::prepare_gui_defaults();  // as the program starts

  QApplication app(argc, argv);
  corvalen::test::install_qt_warning_guard();
  corvalen::test::install_unanswered_dialog_guard();
  return RUN_ALL_TESTS();
}
