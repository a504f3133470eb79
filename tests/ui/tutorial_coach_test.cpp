/*
 * Checks the tutorial table and the coach overlay that walks a user through it. The fixture shows
 * the overlay inside a plain widget standing in for the viewport; the tests start a table entry,
 * step by button or by direct call, and compare the labels, the step index and the position.
 * Signal spies tell a close and a request to perform a step apart from mere stepping.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "ui/look/dark_theme.h"
#include "ui/shell/tutorial_coach.h"

namespace corvalen::ui {
namespace {

TEST(Tutorials, TableHoldsFiveTutorialsWithNumberedSteps) {
  ASSERT_EQ(INTERACTIVE_TUTORIALS.size(), 5u);
  // The order counts as well as the ids, because titles are numbered by position and other tests
  // here pick tutorials by index.
  const std::vector<std::pair<QString, std::size_t>> expected{{"tut_sketch_dimensions", 4},
                                                              {"tut_extrude_and_cut", 4},
                                                              {"tut_surface_shell", 3},
                                                              {"tut_holes_and_threads", 3},
                                                              {"tut_fillets_and_timeline", 3}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TutorialRecord& tutorial = INTERACTIVE_TUTORIALS[i];
    EXPECT_EQ(tutorial.id, expected[i].first);
    EXPECT_TRUE(tutorial.title.startsWith(QString("%1. ").arg(i + 1))) << tutorial.title.toStdString();
    ASSERT_EQ(tutorial.steps.size(), expected[i].second);
    for (std::size_t k = 0; k < tutorial.steps.size(); ++k) {
      EXPECT_TRUE(tutorial.steps[k].title.startsWith(QString("Step %1: ").arg(k + 1)));
      EXPECT_FALSE(tutorial.steps[k].action_id.isEmpty());
    }
  }
  EXPECT_EQ(INTERACTIVE_TUTORIALS[3].difficulty, "Intermediate • 3 min");
  EXPECT_EQ(INTERACTIVE_TUTORIALS[1].steps[3].action_id, "extrude_cut_pocket");
  // The result is compared by address: the lookup points into the table itself instead of at a
  // copy.
  EXPECT_EQ(find_tutorial("tut_surface_shell"), &INTERACTIVE_TUTORIALS[2]);
  EXPECT_EQ(find_tutorial("nope"), nullptr);
}

TEST(TutorialCoachPlacement, StandsInTheBottomRightCornerButNeverAboveOrLeftOf16) {
  // The margin is 18: 1000 - 400 - 18 = 582 and 700 - 250 - 18 = 432. In the small viewport the
  // same sums give -118 and -168, which are raised to 16.
  EXPECT_EQ(tutorial_coach_position(QSize(1000, 700), QSize(400, 250)), QPoint(582, 432));
  EXPECT_EQ(tutorial_coach_position(QSize(300, 100), QSize(400, 250)), QPoint(16, 16));
}

class CoachTest : public testing::Test {
 protected:
  void SetUp() override {
    viewport.setStyleSheet(DARK_THEME_QSS);
    viewport.resize(1000, 700);
    // The viewport is the parent and deletes the coach with itself, so the fixture keeps a plain
    // pointer.
    coach = new TutorialCoachOverlay(&viewport);
    viewport.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  }

  QWidget viewport;
  TutorialCoachOverlay* coach = nullptr;
};

TEST_F(CoachTest, StartsHiddenWithPlaceholders) {
  EXPECT_FALSE(coach->isVisible());
  EXPECT_EQ(coach->objectName(), "TutorialCoachOverlay");
  EXPECT_EQ(coach->lbl_tut_name->text(), "TUTORIAL");
  EXPECT_EQ(coach->lbl_step_badge->text(), "STEP 1 OF 4");
  EXPECT_EQ(coach->lbl_step_title->text(), "Step Title");
  EXPECT_EQ(coach->lbl_instruction->text(), "Step instructions...");
}

TEST_F(CoachTest, WalksThroughATutorialAndClosesOnTheLastStep) {
  QSignalSpy closed(coach, &TutorialCoachOverlay::tutorial_closed);
  const TutorialRecord& tutorial = INTERACTIVE_TUTORIALS[0];
  coach->start_tutorial(tutorial);
  ASSERT_TRUE(coach->isVisible());
  EXPECT_EQ(coach->width(), 400);
  EXPECT_EQ(coach->pos(), QPoint(1000 - 400 - 18, 700 - coach->height() - 18));
  EXPECT_EQ(coach->lbl_tut_name->text(), "1. 2D SKETCHING & IRONCLAD DIMENSIONS");
  EXPECT_FALSE(coach->btn_prev->isEnabled());
  test::save_artifact(viewport.grab().toImage(), "tutorial_coach_step1");

  // Three clicks lead through the four steps; the last round does not click, so the loop ends with
  // the coach still open on step index 3.
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(coach->current_step_index, step);
    EXPECT_EQ(coach->lbl_step_badge->text(), QString("STEP %1 OF 4").arg(step + 1));
    EXPECT_EQ(coach->lbl_step_title->text(), tutorial.steps[step].title);
    EXPECT_EQ(coach->lbl_instruction->text(), tutorial.steps[step].instruction);
    EXPECT_EQ(coach->btn_prev->isEnabled(), step > 0);
    EXPECT_EQ(coach->btn_next->text(), step == 3 ? "✔ Finish Tutorial" : "Next Step →");
    EXPECT_EQ(coach->y() + coach->height(), 700 - 18);  // placed again as the text changes the height
    if (step < 3) QTest::mouseClick(coach->btn_next, Qt::LeftButton);
  }
  // Going back from the last step and forward again must not count as finishing; just the next
  // click on the last step closes the tutorial and clears it.
  QTest::mouseClick(coach->btn_prev, Qt::LeftButton);
  EXPECT_EQ(coach->current_step_index, 2);
  QTest::mouseClick(coach->btn_next, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 0);
  QTest::mouseClick(coach->btn_next, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(coach->isVisible());
  EXPECT_FALSE(coach->current_tutorial.has_value());
}

TEST_F(CoachTest, ShowMeEmitsTheStepsActionWithoutAdvancing) {
  QSignalSpy perform(coach, &TutorialCoachOverlay::perform_step_requested);
  coach->start_tutorial(INTERACTIVE_TUTORIALS[2]);
  // Moves to step index 1, so the action expected below belongs to the second step, not to the one
  // shown at the start.
  coach->next_step();
  QTest::mouseClick(coach->btn_auto_perform, Qt::LeftButton);
  QTest::mouseClick(coach->btn_auto_perform, Qt::LeftButton);
  ASSERT_EQ(perform.count(), 2);
  EXPECT_EQ(perform.at(0).at(0).toString(), "open_shell_and_pick_top");
  EXPECT_EQ(coach->current_step_index, 1);

  // Once closed, stepping and performing do nothing: the index stays at 1 and no request goes out.
  // Clearing the spy drops the two earlier requests from the count.
  coach->close_tutorial();
  perform.clear();
  coach->next_step();
  coach->prev_step();
  // Calling click() works on the button even though the overlay is now hidden.
  coach->btn_auto_perform->click();
  EXPECT_EQ(perform.count(), 0);
  EXPECT_EQ(coach->current_step_index, 1);
}

TEST_F(CoachTest, CloseButtonClosesAndANewStartBeginsAtStepOne) {
  QSignalSpy closed(coach, &TutorialCoachOverlay::tutorial_closed);
  coach->start_tutorial(INTERACTIVE_TUTORIALS[1]);
  coach->next_step();
  coach->next_step();
  // Starting another tutorial midway resets the step without emitting the closed signal, as the
  // single count after the close button shows.
  coach->start_tutorial(INTERACTIVE_TUTORIALS[4]);
  EXPECT_EQ(coach->current_step_index, 0);
  EXPECT_EQ(coach->lbl_step_badge->text(), "STEP 1 OF 3");
  QTest::mouseClick(coach->btn_close, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(coach->isVisible());
}

TEST_F(CoachTest, InAShortViewportTheCoachStaysBelowTheTop) {
  viewport.resize(1000, 120);
  coach->start_tutorial(INTERACTIVE_TUTORIALS[0]);
  // The coach is taller than the room left, so bottom alignment would give a smaller y; the top
  // limit wins and the lower edge hangs out of the viewport.
  EXPECT_EQ(coach->y(), 16);
  EXPECT_GT(coach->y() + coach->height(), 120);
}

}  // namespace
}  // namespace corvalen::ui
