/*
 * Brings the program up in a fixed order. The platform and surface settings come first, since Qt
 * reads them when the application object is made; name and icon follow, then run_gui. That
 * function shows the splash, builds the main window behind it and leaves the rest to single-shot
 * timers that fire inside the event loop. Splash and window both live on its stack, so the timers
 * can hold references to them while the loop runs.
 */
#include "ui/shell/startup.h"

#include <cstdlib>
#include <exception>
#include <iostream>

#include <QApplication>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include "core/sample_projects/sample_projects.h"
#include "ui/look/emblem.h"
#include "ui/shell/long_work.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"
#include "ui/shell/splash_screen.h"

namespace corvalen::ui {
namespace {

constexpr bool ON_LINUX =
#ifdef __linux__
    true;
#else
    false;
#endif

// Start-up does not depend on the samples: a standard exception is printed and the program goes on
// without them.
void write_missing_samples() {
  try {
    ensure_sample_project_files(get_samples_dir());
  } catch (const std::exception& e) {
    std::cout << "Note: could not pre-generate sample files: " << e.what() << std::endl;
  }
}

void place_on_primary_screen(MainWindow& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  window.setGeometry(window_rect_in(screen->availableGeometry(), window.size(), window.minimumSizeHint()));
}

void _finish_splash(CorvalenSplashScreen& splash, MainWindow& window) {
  window.show();
  window.raise();
  window.activateWindow();
  splash.finish(&window);
}

}  // namespace

bool should_select_xcb_platform(bool on_linux, const char* display, bool platform_variable_present) {
  // The null test must come before the dereference, as getenv gives null for an unset DISPLAY.
  // ":0" with no platform variable gives true; a platform variable set to "" gives false.
  return on_linux && display != nullptr && *display != '\0' && !platform_variable_present;
}

void choose_qt_platform() {
  if (should_select_xcb_platform(ON_LINUX, std::getenv("DISPLAY"), std::getenv("QT_QPA_PLATFORM") != nullptr))
    setenv("QT_QPA_PLATFORM", "xcb", 0);
}

void prepare_gui_defaults() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QSurfaceFormat format;
  format.setDepthBufferSize(24);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  QSurfaceFormat::setDefaultFormat(format);
}

void configure_application(QApplication& app) {
  // No display name of its own (applicationDisplayName() then gives this name): Qt appends a set
  // display name to every window title, and the titles already begin with the program's name.
  app.setApplicationName(QStringLiteral("Corvalen"));
  app.setWindowIcon(create_corvalen_icon());
}

int run_gui(const GuiHooks& hooks) {
  CorvalenSplashScreen splash;
  splash.center_on_screen();
  splash.show();
  splash.center_on_screen();
  splash.raise();
  splash.set_stage(0.20, QStringLiteral("Initializing OpenCASCADE B-Rep Solid Kernel..."));
  // The event loop is not running yet, so the splash gets its paint events here; without this it
  // could stay blank while the window is built.
  QCoreApplication::processEvents();

  write_missing_samples();

  MainWindow window(nullptr, true);
  place_on_primary_screen(window);

  // The stages follow the clock, not finished work. The splash is the context object, so a timer
  // that outlives it is never run.
  QTimer::singleShot(STAGE_50_MS, &splash, [&splash] {
    splash.set_stage(0.50, QStringLiteral("Loading SolveSpace 2D Parametric Constraint Solver..."));
  });
  QTimer::singleShot(STAGE_80_MS, &splash, [&splash] {
    splash.set_stage(0.80, QStringLiteral("Preparing 3D OpenGL Studio Viewport & Shaders..."));
  });
  QTimer::singleShot(STAGE_100_MS, &splash, [&splash] { splash.set_stage(1.0, SPLASH_READY_STATUS); });
  QTimer::singleShot(FINISH_SPLASH_MS, &window, [&splash, &window, &hooks] {
    _finish_splash(splash, window);
    if (hooks.on_window_shown) hooks.on_window_shown(window);
  });

  if (hooks.on_started) hooks.on_started(splash, window);
  const int code = QApplication::exec();
  // Comes before the return, while window and splash still exist.
  wait_for_stopped_work();
  return code;
}

}  // namespace corvalen::ui
