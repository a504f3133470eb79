/*
 * Tests how the window greets the user and how a new project, a tutorial or a sample replaces the
 * current design. The usual path is to add a box through a tutorial step, which leaves unsaved
 * changes, queue the answer to the coming question, then start something else and check the title,
 * the status, the document and which overlays remain. An answer must be queued before the action
 * that asks, because the question is answered while that action runs. The last tests compare the
 * Help menu with the tutorial table and check that the S key respects text fields.
 */
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "main_window_test_support.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_tip_keeper.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/tutorials.h"
#include "ui/shell/welcome_hub.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

const QString WELCOME_STATUS = QStringLiteral(
    "Welcome to Corvalen! Create a New Project, Open an Existing Design, Start a Tutorial, or Explore a Sample "
    "Project.");

bool show_active(MainWindow& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

QString status(const MainWindow& window) { return window.statusBar()->currentMessage(); }

TEST(MainWindowWelcome, HubGreetsAndStaysCentredThroughResizes) {
  // The second argument is left at its default, which brings up the welcome hub. The greeting is
  // in the status bar before the window is shown.
  MainWindow window;
  EXPECT_EQ(status(window), WELCOME_STATUS);
  ASSERT_TRUE(show_active(window));
  ASSERT_TRUE(probe_of(window).welcome_hub()->isVisible());
  test::save_artifact(window.grab().toImage(), QStringLiteral("main_window_welcome"));
  for (const QSize size : {QSize(1300, 840), QSize(1000, 700), QSize(1500, 950)}) {
    window.resize(size);
    // The central widget gets its new size from the layout, which may come after resize() returns,
    // so the comparison is repeated for up to two seconds. The expected rectangle is computed anew
    // on each try from the sizes at that moment.
    QTRY_COMPARE_WITH_TIMEOUT(probe_of(window).welcome_hub()->geometry(),
                              welcome_hub_geometry(probe_of(window).central_widget()->size(), window.size()), 2000);
  }
}

TEST(MainWindowWelcome, CreateNewProjectStartsABlankDesignAndClosesTheCoach) {
  test::ScriptedDialogs dialogs;
  MainWindow window;
  window.on_start_tutorial(INTERACTIVE_TUTORIALS[1].id);
  // The box makes the design unsaved, which is why the button below leads to a question. Starting
  // the tutorial on the empty design asked nothing, so exactly one message is expected.
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  window.on_show_welcome_hub();
  dialogs.answer_button(QMessageBox::Discard);
  QTest::mouseClick(probe_of(window).welcome_hub()->btn_new_project, Qt::LeftButton);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Unsaved Changes"));
  // shown_title would put "*" in place of Qt's modified marker, so this equality also shows that
  // the new design counts as unmodified.
  EXPECT_EQ(test::shown_title(window), WINDOW_TITLE);
  // This window is never shown, so isVisible() would be false for its children in any case.
  // isHidden() tells whether the hub itself was hidden.
  EXPECT_TRUE(probe_of(window).welcome_hub()->isHidden());
  EXPECT_TRUE(probe_of(window).tutorial_coach()->isHidden());
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_EQ(status(window),
            QStringLiteral("✔ Started a new blank 3D design. Click 'Create Sketch' or a 3D Primitive on the Ribbon "
                           "to begin!"));
}

TEST(MainWindowWelcome, StartingATutorialGivesAFreshDesignAndTheCoach) {
  test::ScriptedDialogs dialogs;
  MainWindow window;
  ASSERT_TRUE(show_active(window));
  // Adds a feature outside any tutorial, so the start below has unsaved work to ask about.
  window.on_perform_tutorial_step(QStringLiteral("create_demo_box"));
  const TutorialRecord& tutorial = INTERACTIVE_TUTORIALS[2];
  dialogs.answer_button(QMessageBox::Discard);
  window.on_start_tutorial(tutorial.id);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(probe_of(window).welcome_hub()->isHidden());
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_EQ(test::shown_title(window), QStringLiteral("Corvalen — Tutorial: ") + tutorial.title);
  EXPECT_TRUE(probe_of(window).tutorial_coach()->isVisible());
  EXPECT_EQ(status(window), QStringLiteral("🎓 Tutorial Active: ") + tutorial.title +
                                QStringLiteral(" — Follow the guided steps in the bottom-right coach card."));

  QTest::mouseClick(probe_of(window).tutorial_coach()->btn_auto_perform, Qt::LeftButton);  // "create_demo_box"
  // The tutorial began with an empty design, so a count of 1 means the step ran once and nothing
  // of the discarded box came back.
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);

  // The coach's box is unsaved work again, so loading the sample asks a second time and needs its
  // own answer. That brings the message count to 2.
  dialogs.answer_button(QMessageBox::Discard);
  window.on_load_sample_project(QStringLiteral("threaded_hex_block"));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(probe_of(window).tutorial_coach()->isHidden());
}

TEST(MainWindowWelcome, HelpMenuListsEveryTutorial) {
  MainWindow window(nullptr, false);
  QMenu* help = nullptr;
  for (QAction* action : window.menuBar()->actions())
    if (action->text() == QStringLiteral("Help")) help = action->menu();
  ASSERT_NE(help, nullptr);
  QStringList texts;
  for (const QAction* action : help->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, (QStringList{"Welcome Hub (Start / Tutorials / Samples)...", "Interactive Tutorials", "-",
                                "About Corvalen / Splash Screen..."}));
  // Index 1 is "Interactive Tutorials" in the list checked above; its submenu must follow the
  // order of the table.
  const QMenu* tutorials = help->actions()[1]->menu();
  ASSERT_EQ(tutorials->actions().size(), static_cast<int>(INTERACTIVE_TUTORIALS.size()));
  for (std::size_t i = 0; i < INTERACTIVE_TUTORIALS.size(); ++i)
    EXPECT_EQ(tutorials->actions()[static_cast<int>(i)]->text(), menu_text(INTERACTIVE_TUTORIALS[i].title));
}

TEST(MainWindowKeys, SOpensThePaletteButNotWhileTypingInAField) {
  MainWindow window(nullptr, false);
  ASSERT_TRUE(show_active(window));
  // Parented to the central widget, so the window deletes it. A child added to a window already on
  // screen stays hidden until it is shown, and a hidden field cannot take focus.
  auto* field = new QDoubleSpinBox(probe_of(window).central_widget());
  field->show();
  field->setFocus();
  // Focus must have arrived before the key is sent, or the first half would not test typing in a
  // field.
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
  QTest::keyClick(field, Qt::Key_S);
  EXPECT_FALSE(probe_of(window).shortcut_palette()->isVisible());

  // Focus leaves the field before the same key is sent to the window, so where the focus is makes
  // the difference between the two halves.
  field->clearFocus();
  window.setFocus();
  QTest::keyClick(&window, Qt::Key_S);
  EXPECT_TRUE(probe_of(window).shortcut_palette()->isVisible());
  probe_of(window).shortcut_palette()->hide();
}

}  // namespace
}  // namespace corvalen::ui
