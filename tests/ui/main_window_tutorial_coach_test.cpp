// The tutorial coach in the themed main window: its texts fit, and it stays in the viewport's corner
// as forms open and close beside the viewport.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/tutorials.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

using test::show_at;

// The label's text, wrapped as the label wraps it, fits its contents rectangle in the font it is drawn in.
::testing::AssertionResult text_fits(const QLabel& label) {
  // contentsRect leaves out the frame and margins, so this is the room the text really has.
  const QRect box = label.contentsRect();
  const QFontMetrics metrics(label.font());
  const int flags = label.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
  // The height of 10000 is a bound no label text reaches, so only the width limits wrapping and
  // the result shows the height the text needs. Wrapped text usually fails by height, single-line
  // text by width, and a single word wider than the label fails by width even when wrapping is on.
  const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 10000), flags, label.text());
  if (needed.width() <= box.width() && needed.height() <= box.height()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << '"' << label.text().toStdString() << "\" needs " << needed.width() << " x "
                                       << needed.height() << " px, has " << box.width() << " x " << box.height();
}

::testing::AssertionResult coach_in_corner(const MainWindow& window) {
  const TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  // rect() starts at (0, 0), so the comparison works in the viewport's own coordinates. The
  // position alone is not enough: a card larger than the viewport could sit where the formula puts
  // it and still stick out, hence the second check with contains.
  const QRect view = probe_of(window).viewport()->rect();
  if (coach.pos() != tutorial_coach_position(view.size(), coach.size()) || !view.contains(coach.geometry()))
    return ::testing::AssertionFailure() << "coach at " << coach.x() << "," << coach.y() << " " << coach.width() << "x"
                                         << coach.height() << " in a viewport of " << view.width() << "x"
                                         << view.height();
  return ::testing::AssertionSuccess();
}

// The parameter is the size the main window is given before it is shown.
class CoachInWindow : public testing::TestWithParam<QSize> {};

TEST_P(CoachInWindow, EveryHeaderAndStepTitleFitsItsLabel) {
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_at(window, GetParam()));
  // Taken once and used for every tutorial, which relies on the window keeping one overlay and
  // refilling it rather than making a new one.
  TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
  for (const TutorialRecord& tutorial : INTERACTIVE_TUTORIALS) {
    window.on_start_tutorial(tutorial.id);
    for (std::size_t step = 0; step < tutorial.steps.size(); ++step) {
      SCOPED_TRACE(tutorial.steps[step].title.toStdString());
      EXPECT_TRUE(text_fits(*coach.lbl_tut_name));
      EXPECT_TRUE(text_fits(*coach.lbl_step_badge));
      EXPECT_TRUE(text_fits(*coach.lbl_step_title));
      EXPECT_TRUE(coach_in_corner(window));
      // Also called after the last step has been checked; the next on_start_tutorial then starts
      // the card again from its first step.
      coach.next_step();
    }
  }
  // The picture is taken of the fourth tutorial, so the table needs at least four entries. At the
  // smaller size its name ends in "1366x768".
  window.on_start_tutorial(INTERACTIVE_TUTORIALS[3].id);
  test::save_artifact(window.grab().toImage(),
                      QStringLiteral("tutorial_coach_long_title_%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

// The Show Me steps that open a form beside the viewport, and the step's position in its tutorial.
struct FormStep {
  QString tutorial;
  // Counted from zero: 1 is the tutorial's second step.
  int step;
};

TEST_P(CoachInWindow, StaysInTheViewportCornerWhenAFormOpensAndCloses) {
  test::ScriptedDialogs dialogs;
  const QSize size = GetParam();
  for (const FormStep& form : {FormStep{"tut_surface_shell", 1}, FormStep{"tut_holes_and_threads", 1},
                               FormStep{"tut_fillets_and_timeline", 2}}) {
    SCOPED_TRACE(form.tutorial.toStdString());
    // A new window for each tutorial, so features and open forms left by one cannot affect the
    // next.
    MainWindow window(nullptr, false);
    ASSERT_TRUE(show_at(window, size));
    window.on_start_tutorial(form.tutorial);
    TutorialCoachOverlay& coach = *probe_of(window).tutorial_coach();
    // Performs each step up to and including the one that opens the form, since later steps build
    // on what earlier ones made. For step 2 that is perform, next, perform, next, perform: the
    // coach stays on the step whose form is open.
    for (int step = 0; step <= form.step; ++step) {
      coach.btn_auto_perform->click();
      if (step < form.step) coach.next_step();
    }
    const QString name = QStringLiteral("tutorial_coach_%1_%2x%3").arg(form.tutorial).arg(size.width()).arg(size.height());
    ASSERT_FALSE(probe_of(window).feature_panel()->isHidden());
    // The splitter gives the form its room on its next layout pass.
    const QWidget& panel = *probe_of(window).feature_panel();
    const QWidget& view = *probe_of(window).viewport();
    // Waits until the panel has real width, ends inside the splitter and starts to the right of
    // the viewport. Checking the coach earlier would measure it against the viewport's old size.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return panel.width() > 100 && panel.geometry().right() < probe_of(window).splitter()->width() &&
                 view.geometry().right() < panel.geometry().left();
        },
        2000));
    EXPECT_TRUE(coach_in_corner(window));
    // "Next Step →" stays clear of the inspector.
    EXPECT_TRUE(probe_of(window).viewport()->rect().contains(coach.btn_next->mapTo(probe_of(window).viewport(), coach.btn_next->rect().bottomRight())));
    test::save_artifact(window.grab().toImage(), name + QStringLiteral("_form_open"));

    probe_of(window).feature_panel()->on_cancel_clicked();
    ASSERT_TRUE(probe_of(window).feature_panel()->isHidden());
    // QRect::right() is left + width - 1, so a viewport that fills a splitter 1366 wide ends at
    // 1365. Reaching that value means the form's room has been given back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.geometry().right() == probe_of(window).splitter()->width() - 1; }, 2000));
    EXPECT_TRUE(coach_in_corner(window));
    test::save_artifact(window.grab().toImage(), name + QStringLiteral("_form_closed"));
  }
}

// Test names in GoogleTest may hold only letters, digits and underscores, so the size is joined
// with "x", as in "1366x768".
std::string screen_name(const testing::TestParamInfo<QSize>& screen) {
  return std::to_string(screen.param.width()) + "x" + std::to_string(screen.param.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, CoachInWindow, testing::Values(QSize(1366, 768), QSize(1600, 1000)), screen_name);

}  // namespace
}  // namespace corvalen::ui
