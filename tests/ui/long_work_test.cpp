// Long model work in the window: its progress dialog stops it on Cancel, input reaches nothing else
// meanwhile, a request to close the window stops the work and is then asked as usual, work that looks
// at no stop request goes on out of the window's way, and work that reports nothing shows as busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/progress.h"
#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/cancel_when_shown.h"
#include "support/release_gate.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/long_work.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::CancelWhenShown;
using test::feature_names;

// Work that reports and runs until it is asked to stop; a bound of 20 s catches a stop that never comes.
struct WorkUntilStopped {
  std::atomic<bool> saw_stop{false};
  void operator()() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!progress_cancelled() && std::chrono::steady_clock::now() < give_up) {
      report_progress(0.5);
      std::this_thread::yield();
    }
    saw_stop = progress_cancelled();
  }
};

class LongWork : public ::testing::Test {
 protected:
  void SetUp() override {
    test::add_box(*probe_of(window).document(), "Box 1");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void TearDown() override { wait_for_stopped_work(); }
  bool run(const std::function<void()>& on_start) {
    QTimer::singleShot(0, &window, on_start);
    return run_with_progress(&window, QStringLiteral("Import"), QStringLiteral("Reading STL model…"), std::ref(work));
  }

  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
  WorkUntilStopped work;
};

TEST_F(LongWork, CancelStopsTheWorkAndKeysReachNothingElseMeanwhile) {
  const Document* design = probe_of(window).document().get();
  CancelWhenShown click_cancel(window, [](QProgressDialog& dialog) {
    test::save_artifact(dialog.screen()->grabWindow(0).toImage(), QStringLiteral("long_work_progress"));
    EXPECT_EQ(dialog.maximum(), 100);
    EXPECT_EQ(dialog.value(), 50);
  });
  const bool whole = run([&] {
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);  // New Design, were keys let through
    click_cancel.start();
  });
  EXPECT_FALSE(whole);
  wait_for_stopped_work();
  EXPECT_TRUE(work.saw_stop);
  EXPECT_EQ(probe_of(window).document().get(), design);
  EXPECT_EQ(feature_names(*probe_of(window).document()), QStringList{"Box 1"});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(LongWork, ACloseRequestStopsTheWorkAndThenAsksAsUsual) {
  const bool whole = run([this] { window.windowHandle()->close(); });
  EXPECT_FALSE(whole);
  wait_for_stopped_work();
  EXPECT_TRUE(work.saw_stop);
  EXPECT_TRUE(window.isVisible()) << "not closed under the work";
  EXPECT_TRUE(dialogs.messages.empty());

  dialogs.answer_button(QMessageBox::Discard);
  QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Unsaved Changes"));
}

TEST_F(LongWork, WorkThatLooksAtNoStopShowsBusyAndCancelGivesTheWindowBackAtOnce) {
  test::ReleaseGate stuck;  // work that reports nothing and looks at no stop request
  CancelWhenShown click_cancel(window, [](QProgressDialog& dialog) {
    test::save_artifact(dialog.screen()->grabWindow(0).toImage(), QStringLiteral("long_work_busy"));
    EXPECT_EQ(dialog.minimum(), 0);
    EXPECT_EQ(dialog.maximum(), 0) << "busy, not 0 %";
  });
  QTimer::singleShot(0, &window, [&click_cancel] { click_cancel.start(); });
  EXPECT_FALSE(run_with_progress(&window, QStringLiteral("Export STEP"), QStringLiteral("Writing STEP model…"),
                                 [&stuck] { stuck.pass(); }));
  EXPECT_LT(click_cancel.since_click.elapsed(), 1000);
  EXPECT_FALSE(stuck.passed()) << "the work goes on out of the window's way";

  // The next work starts only once the stopped one has ended, while its own dialog shows.
  bool earlier_had_ended = false;
  QTimer::singleShot(0, &window, [&stuck] { stuck.open(); });
  EXPECT_TRUE(run_with_progress(&window, QStringLiteral("Export STEP"), QStringLiteral("Writing STEP model…"),
                                [&] { earlier_had_ended = stuck.passed(); }));
  EXPECT_TRUE(earlier_had_ended);
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace corvalen::ui
