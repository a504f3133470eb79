/*
 * Checks the welcome overlay: where it is placed over its parent, what cards it builds and what it
 * announces when a button is pressed. The placement is first tested as a plain function of two
 * sizes, then on a real overlay inside a shown window. Choices are followed through signals: a
 * click hides the overlay, sends the request if there is one, and ends with closed. The emblem is
 * checked separately by its painted pixels.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "ui/look/dark_theme.h"
#include "ui/shell/emblem_badge.h"
#include "ui/shell/tutorials.h"
#include "ui/shell/welcome_hub.h"

namespace corvalen::ui {
namespace {

TEST(WelcomeHubGeometry, FollowsTheParentWithinItsLimits) {
  struct Case {
    std::optional<QSize> parent;
    QSize window;
    QRect expected;
  };
  // The size is the parent's less 60 each way, at most 980 x 640 and centred: 1600 wide gives x =
  // (1600 - 980) / 2 = 310. Small parents still get at least 640 x 440, and the corner stays at 10
  // even where centring would go negative, as for height 400: (400 - 440) / 2 = -20. A parent of
  // 300 x 200 is ignored in favour of a larger window.
  const std::vector<Case> cases{
      {QSize(1000, 600), QSize(1000, 600), QRect(30, 30, 940, 540)},
      {QSize(880, 560), QSize(1400, 900), QRect(30, 30, 820, 500)},
      {QSize(1040, 700), QSize(1400, 900), QRect(30, 30, 980, 640)},
      {QSize(1600, 1000), QSize(1600, 1000), QRect(310, 180, 980, 640)},
      {QSize(700, 400), QSize(700, 400), QRect(10, 10, 680, 440)},
      {QSize(500, 320), QSize(500, 320), QRect(10, 10, 640, 440)},
      {QSize(300, 200), QSize(1200, 800), QRect(110, 80, 980, 640)},
      {QSize(300, 200), QSize(300, 200), QRect(30, 30, 920, 620)},
      {std::nullopt, QSize(200, 100), QRect(160, 100, 980, 640)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(welcome_hub_geometry(c.parent, c.window), c.expected)
        << (c.parent ? c.parent->width() : -1) << "x" << (c.parent ? c.parent->height() : -1);
}

class HubTest : public testing::Test {
 protected:
  void SetUp() override {
    window.setStyleSheet(DARK_THEME_QSS);
    window.resize(1000, 600);
    // The hub is built before the window is shown, so it appears together with it; a child added
    // later would stay hidden until shown itself. The window owns and deletes it.
    hub = new WelcomeHubOverlay(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The cards' buttons are found by their text, in the order in which they were created, which
  // lets a test take the third tutorial by index.
  QList<QPushButton*> buttons_with_text(const QString& text) const {
    QList<QPushButton*> found;
    for (QPushButton* button : hub->findChildren<QPushButton*>())
      if (button->text() == text) found << button;
    return found;
  }

  QWidget window;
  WelcomeHubOverlay* hub = nullptr;
};

TEST_F(HubTest, ShowsCentredAndFollowsItsParentOnlyWhileShown) {
  EXPECT_EQ(hub->objectName(), "WelcomeHubOverlay");
  ASSERT_TRUE(hub->isVisible());
  EXPECT_EQ(hub->geometry(), QRect(30, 30, 940, 540));
  test::save_artifact(window.grab().toImage(), "welcome_hub");

  window.resize(1400, 900);
  // The hub follows the resize through events, so the check waits for up to two seconds. Its place
  // is (1400 - 980) / 2 = 210 and (900 - 640) / 2 = 130.
  QTRY_COMPARE_WITH_TIMEOUT(hub->geometry(), QRect(210, 130, 980, 640), 2000);
  hub->hide();
  window.resize(1000, 600);
  // Gives any pending move the chance to happen, so that an unchanged geometry means something.
  QCoreApplication::processEvents();
  EXPECT_EQ(hub->geometry(), QRect(210, 130, 980, 640));
}

TEST_F(HubTest, BuildsACardPerTutorialAndSample) {
  EXPECT_EQ(buttons_with_text("Start Tutorial ▸").size(), int(INTERACTIVE_TUTORIALS.size()));
  EXPECT_EQ(buttons_with_text("Open Sample ▸").size(), int(SAMPLE_PROJECTS.size()));
  int step_labels = 0;
  for (QLabel* label : hub->findChildren<QLabel*>()) step_labels += label->text() == "4 Guided Steps" ? 1 : 0;
  EXPECT_EQ(step_labels, 2);
  EXPECT_EQ(hub->btn_new_project->text(), "➕  Create New Project\nStart a clean 3D workspace");
  EXPECT_EQ(hub->btn_new_project->property("cssClass").toString(), "PrimaryHeroBtn");
  // Qt reads a single & in a button text as a shortcut mark; the doubled one is displayed as one
  // &.
  EXPECT_EQ(hub->btn_quick_tutorial->text(), "🎓  Start Beginner Tutorial\nGuided 2D Sketch && 3D Extrude");
  EXPECT_EQ(hub->btn_close->toolTip(), "Close Welcome Hub and keep the current design");
  EXPECT_EQ(hub->btn_close->size(), QSize(36, 32));
}

TEST_F(HubTest, EveryChoiceHidesTheHubThenEmitsItsRequestAndClosed) {
  struct Case {
    // A function rather than a pointer, so the button is looked up only when its case runs.
    std::function<QPushButton*()> button;
    QStringList expected;
  };
  const QString first_sample = QString::fromStdString(SAMPLE_PROJECTS.front().id);
  const QString third_tutorial = INTERACTIVE_TUTORIALS[2].id;
  const std::vector<Case> cases{
      {[&] { return hub->btn_new_project; }, {"new", "closed"}},
      {[&] { return hub->btn_close; }, {"closed"}},  // the current design stays
      {[&] { return hub->btn_open_project; }, {"open", "closed"}},
      {[&] { return hub->btn_quick_tutorial; }, {"tutorial:" + INTERACTIVE_TUTORIALS.front().id, "closed"}},
      {[&] { return buttons_with_text("Start Tutorial ▸").at(2); }, {"tutorial:" + third_tutorial, "closed"}},
      {[&] { return buttons_with_text("Open Sample ▸").at(0); }, {"sample:" + first_sample, "closed"}},
  };
  QStringList events;
  // Records "new-shown" if the hub is still visible when the signal arrives, which makes the
  // comparison fail: hiding has to come first.
  QObject::connect(hub, &WelcomeHubOverlay::new_project_requested,
                   [&] { events << (hub->isHidden() ? "new" : "new-shown"); });
  QObject::connect(hub, &WelcomeHubOverlay::open_project_requested, [&] { events << "open"; });
  QObject::connect(hub, &WelcomeHubOverlay::tutorial_selected, [&](const QString& id) { events << "tutorial:" + id; });
  QObject::connect(hub, &WelcomeHubOverlay::sample_project_selected, [&](const QString& id) { events << "sample:" + id; });
  QObject::connect(hub, &WelcomeHubOverlay::closed, [&] { events << "closed"; });
  for (const Case& c : cases) {
    // The previous choice has hidden the hub, and a hidden button could not be clicked as a user
    // would.
    hub->show();
    QPushButton* button = c.button();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(hub->isHidden());
    EXPECT_EQ(events, c.expected) << c.expected.join(' ').toStdString();
    events.clear();
  }
}

TEST(EmblemBadge, IsAFixedSquarePaintedInsideA2PxInset) {
  EmblemBadgeWidget badge(58);
  EXPECT_EQ(badge.size(), QSize(58, 58));
  EXPECT_EQ(badge.minimumSize(), badge.maximumSize());
  const QImage image = badge.grab().toImage();
  const QColor ground(image.pixel(0, 0));
  // Column 57 and row 1 lie in the 2 px border, so they must match the corner's background, while
  // the centre must not.
  EXPECT_EQ(QColor(image.pixel(57, 29)), ground);
  EXPECT_EQ(QColor(image.pixel(29, 1)), ground);
  EXPECT_NE(QColor(image.pixel(29, 29)), ground);
  EXPECT_EQ(EmblemBadgeWidget().size(), QSize(64, 64));
}

}  // namespace
}  // namespace corvalen::ui
