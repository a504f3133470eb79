#pragma once
// Program start-up: the platform rule, the settings that precede the application object, and the
// staged hand-over from the splash screen to the main window.
#include <functional>

#include <QPoint>

class QApplication;

namespace corvalen::ui {

class CorvalenSplashScreen;
class MainWindow;

// Whether QT_QPA_PLATFORM should become "xcb": on Linux, with a non-empty DISPLAY, and only when
// the variable is absent (present but empty counts as set).
bool should_select_xcb_platform(bool on_linux, const char* display, bool platform_variable_present);
// Applies that rule to this process's environment.
void choose_qt_platform();

// Pass-through scale rounding and the default OpenGL surface format (depth buffer, compatibility profile;
// the viewport adds multisampling where it is cheap); call before the application object.
void prepare_gui_defaults();
// Application name (the display name follows it) and icon.
void configure_application(QApplication& app);

struct GuiHooks {
  // Runs once the timers are started, right before the event loop.
  std::function<void(CorvalenSplashScreen&, MainWindow&)> on_started;
  // Runs after the splash has handed over to the shown main window; a test may end the loop here.
  std::function<void(MainWindow&)> on_window_shown;
};

inline constexpr int STAGE_50_MS = 650;
inline constexpr int STAGE_80_MS = 1350;
inline constexpr int STAGE_100_MS = 2000;
inline constexpr int FINISH_SPLASH_MS = 2700;

// Splash, samples, main window, timed stages, then the event loop; returns the loop's status.
// Needs the application object.
int run_gui(const GuiHooks& hooks = {});

}  // namespace corvalen::ui
