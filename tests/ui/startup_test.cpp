/*
 * Tests start-up from its small rules to a full run. Platform choice and window placement are
 * plain functions checked against tables. The last two tests launch the real program through
 * hooks, which observe the splash and the window and then end the event loop, with an environment
 * variable steering where the samples go.
 */
#include <gtest/gtest.h>

#include <map>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/sample_projects/sample_projects.h"
#include "main_window_test_support.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screen_placement.h"
#include "ui/shell/splash_screen.h"
#include "ui/shell/startup.h"

namespace corvalen::ui {
namespace {

TEST(StartupPlatformRule, XcbOnlyOnLinuxWithADisplayAndNoVariable) {
  // A null and an empty display both count as none, and a variable that is already present
  // overrules a usable display.
  const struct {
    bool linux_os;
    const char* display;
    bool variable_present;
    bool expected;
  } cases[] = {
      {true, ":0", false, true},  {true, ":0", true, false},  {true, "", false, false},
      {true, nullptr, false, false}, {false, ":0", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "(unset)");
    EXPECT_EQ(should_select_xcb_platform(c.linux_os, c.display, c.variable_present), c.expected);
  }
}

TEST(StartupPlacement, CentresWithHalvesRoundedDown) {
  EXPECT_EQ(centred_top_left(QRect(0, 0, 1920, 1080), QSize(1300, 840)), QPoint(310, 120));
  // (1279 - 1300) / 2 is -10.5 and must become -11; plain integer division would truncate it to
  // -10.
  EXPECT_EQ(centred_top_left(QRect(0, 0, 1279, 1000), QSize(1300, 840)).x(), -11);
  EXPECT_EQ(centred_top_left(QRect(100, 50, 1301, 841), QSize(1300, 840)), QPoint(100, 50));
}

TEST(StartupPlacement, WindowTakesItsSizeWhereItFitsAndTheAreaOtherwise) {
  // Each side is the preferred size cut to the area but not below the minimum, then centred. In
  // the last case 900x600 gives 1000x640, so x = 10 + (900 - 1000) / 2 = -40 and y = -20.
  const QSize preferred(1300, 840), minimum(1000, 640);
  const struct {
    QRect area;
    QRect expected;
  } cases[] = {
      {QRect(0, 0, 1600, 1000), QRect(150, 80, 1300, 840)},
      {QRect(0, 0, 1366, 768), QRect(33, 0, 1300, 768)},
      {QRect(0, 32, 1366, 736), QRect(33, 32, 1300, 736)},
      {QRect(0, 0, 1280, 720), QRect(0, 0, 1280, 720)},
      {QRect(10, 0, 900, 600), QRect(-40, -20, 1000, 640)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.area.width()).arg(c.area.height()).toStdString());
    EXPECT_EQ(window_rect_in(c.area, preferred, minimum), c.expected);
  }
}

// Maps file names to their times, so comparing two maps reveals rewritten, added and missing files
// alike.
std::map<QString, QDateTime> modification_times(const QString& folder) {
  std::map<QString, QDateTime> times;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) times[info.fileName()] = info.lastModified();
  return times;
}

// Runs the real start-up; `exit_status` ends the loop once the window is shown.
int start_program(int exit_status, bool& splash_seen, bool& window_seen) {
  GuiHooks hooks;
  hooks.on_started = [&](CorvalenSplashScreen& splash, MainWindow& window) {
    // Taken at the moment of the hook, as the splash must be up while the window is still hidden.
    splash_seen = splash.isVisible() && !window.isVisible() && splash.progress() == 0.20;
  };
  hooks.on_window_shown = [&](MainWindow& window) {
    window_seen = window.isVisible() && test::shown_title(window) == WINDOW_TITLE;
    QCoreApplication::exit(exit_status);
  };
  return run_gui(hooks);
}

TEST(Startup, SplashHandsOverToTheWindowAndSamplesAreWrittenOnce) {
  QTemporaryDir samples;
  ASSERT_TRUE(samples.isValid());
  // Set before the program starts, so that both runs below use the temporary folder.
  qputenv("CORVALEN_SAMPLES_DIR", samples.path().toLocal8Bit());

  bool splash_seen = false;
  bool window_seen = false;
  // A status other than 0 shows that the loop's exit code is passed through and is not just a
  // default success.
  EXPECT_EQ(start_program(7, splash_seen, window_seen), 7);
  EXPECT_TRUE(splash_seen);
  EXPECT_TRUE(window_seen);
  const auto first = modification_times(samples.path());
  EXPECT_EQ(first.size(), SAMPLE_PROJECTS.size());

  // Cleared so that the first run's results cannot satisfy the check on the second.
  splash_seen = window_seen = false;
  EXPECT_EQ(start_program(0, splash_seen, window_seen), 0);
  EXPECT_TRUE(window_seen);
  // Equal times mean that the second run left the existing samples untouched.
  EXPECT_EQ(modification_times(samples.path()), first);
  qunsetenv("CORVALEN_SAMPLES_DIR");
}

TEST(Startup, SamplesThatCannotBeWrittenLeaveANoteAndTheWindowStillOpens) {
  qputenv("CORVALEN_SAMPLES_DIR", "/proc/self");  // an existing folder nobody can write into
  bool splash_seen = false;
  bool window_seen = false;
  // The note goes to standard output, so capturing has to begin before the run and end before the
  // text is searched.
  testing::internal::CaptureStdout();
  EXPECT_EQ(start_program(0, splash_seen, window_seen), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // Removed before the checks, so the unusable folder does not carry over into later tests in this
  // process.
  qunsetenv("CORVALEN_SAMPLES_DIR");
  EXPECT_TRUE(window_seen);
  EXPECT_NE(out.find("Note: could not pre-generate sample files: "), std::string::npos) << out;
}

}  // namespace
}  // namespace corvalen::ui
