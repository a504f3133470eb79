// Test entry for the UI suite: one QApplication on the xcb platform, and any Qt warning fails the test.
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

#include "support/qt_warnings.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();  // listing needs no display

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const QString runtime = QDir::temp().filePath("corvalen-ui-tests-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  }
  QSurfaceFormat format;
  format.setDepthBufferSize(24);
  format.setSamples(4);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  QSurfaceFormat::setDefaultFormat(format);

  QApplication app(argc, argv);
  corvalen::test::install_qt_warning_guard();
  return RUN_ALL_TESTS();
}
