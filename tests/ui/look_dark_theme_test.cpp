#include <algorithm>
#include <cstdlib>

#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "ui/look/dark_theme.h"

namespace corvalen::ui {
namespace {

// A main window wearing the sheet, with one probe widget per styled class.
class DarkThemeProbe : public testing::Test {
 protected:
  void SetUp() override {
    window.setStyleSheet(DARK_THEME_QSS);
    window.resize(640, 520);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    tree = new QTreeWidget;
    timeline = new QScrollArea;
    timeline->setObjectName("TimelineArea");
    plain_area = new QScrollArea;
    button = new QPushButton;
    disabled_button = new QPushButton;
    disabled_button->setEnabled(false);
    line_edit = new QLineEdit;
    tabs = new QTabWidget;
    tabs->addTab(new QWidget, "SOLID");
    tabs->addTab(new QWidget, "SKETCH");
    for (QWidget* probe : std::initializer_list<QWidget*>{tree, timeline, plain_area, button, disabled_button,
                                                          line_edit, tabs})
      layout->addWidget(probe);
    window.setCentralWidget(central);
    window.menuBar()->addMenu("File");
    window.statusBar()->showMessage("");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  static QColor centre_colour(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
  }

  QMainWindow window;
  QTreeWidget* tree = nullptr;
  QScrollArea* timeline = nullptr;
  QScrollArea* plain_area = nullptr;
  QPushButton* button = nullptr;
  QPushButton* disabled_button = nullptr;
  QLineEdit* line_edit = nullptr;
  QTabWidget* tabs = nullptr;
};

TEST_F(DarkThemeProbe, ProbeWidgetsTakeTheSheetsColours) {
  test::save_artifact(window.grab().toImage(), "dark_theme_probe");
  EXPECT_EQ(centre_colour(tree->viewport()), QColor("#1b1b1c"));
  EXPECT_EQ(centre_colour(timeline->viewport()), QColor("#181819"));
  EXPECT_EQ(centre_colour(plain_area->viewport()), QColor("#1e1e1e"));
  EXPECT_EQ(centre_colour(button), QColor("#2d2d30"));
  EXPECT_EQ(centre_colour(disabled_button), QColor("#252526"));
  EXPECT_EQ(centre_colour(line_edit), QColor("#2b2b2c"));
  EXPECT_EQ(centre_colour(window.statusBar()), QColor("#1e1e1e"));
  EXPECT_EQ(centre_colour(tabs->widget(0)), QColor("#1e1e1e"));
  const QImage bar = window.menuBar()->grab().toImage();
  EXPECT_EQ(QColor(bar.pixel(bar.width() - 4, bar.height() / 2)), QColor("#252526"));

  EXPECT_EQ(tree->palette().color(QPalette::Text), QColor("#d4d4d4"));
  EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor("#e0e0e0"));
  EXPECT_EQ(line_edit->palette().color(QPalette::Text), QColor("#f0f0f0"));
  EXPECT_EQ(window.statusBar()->palette().color(QPalette::WindowText), QColor("#888888"));
}

TEST_F(DarkThemeProbe, FontsFollowTheFamilyListAndSizes) {
  // The design's faces first, then the families Debian ships for text, colour emoji and the other symbols.
  const QStringList families{"Ubuntu", "Segoe UI", "Cantarell", "DejaVu Sans", "Noto Color Emoji", "Symbola",
                             "sans-serif"};
  EXPECT_EQ(line_edit->font().families(), families);
  EXPECT_DOUBLE_EQ(line_edit->font().pointSizeF(), 11.0);
  EXPECT_DOUBLE_EQ(window.statusBar()->font().pointSizeF(), 9.5);
}

// How many pixels of `image` differ from `reference` by more than `tolerance` in a channel; every pixel
// when their sizes differ.
int differing_pixels(const QImage& image, const QImage& reference, int tolerance = 2) {
  if (image.size() != reference.size()) return image.width() * image.height();
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor a = image.pixelColor(x, y), b = reference.pixelColor(x, y);
      differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())}) > tolerance;
    }
  return differing;
}

QImage filled(QSize size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST_F(DarkThemeProbe, TimelineLookNeedsItsObjectName) {
  // The timeline and a plain scroll area of one size, so that their looks compare pixel for pixel.
  const QSize size(320, 60);
  timeline->setFixedSize(size);
  plain_area->setFixedSize(size);
  window.centralWidget()->layout()->activate();
  // Named, it is the timeline's strip: a 1 px line on top, below it the timeline's own background.
  QImage strip = filled(size, QColor("#181819"));
  for (int x = 0; x < size.width(); ++x) strip.setPixelColor(x, 0, QColor("#2d2d30"));
  const QImage named = timeline->grab().toImage();
  test::save_artifact(named, "timeline_area_named");
  EXPECT_EQ(differing_pixels(named, strip), 0);

  timeline->setObjectName("SomethingElse");
  timeline->setStyleSheet(" ");  // re-polish under the new name
  timeline->style()->unpolish(timeline);
  timeline->style()->polish(timeline);
  timeline->update();
  // Renamed, it looks as any scroll area: the plain one's frame around the sheet's plain background.
  const QImage renamed = timeline->grab().toImage();
  test::save_artifact(renamed, "timeline_area_renamed");
  EXPECT_EQ(differing_pixels(renamed, plain_area->grab().toImage()), 0);
  const QRect inside = renamed.rect().adjusted(3, 3, -3, -3);
  EXPECT_EQ(differing_pixels(renamed.copy(inside), filled(inside.size(), QColor("#1e1e1e"))), 0);
  EXPECT_GT(differing_pixels(renamed, strip), size.width() * size.height() / 2);
}

}  // namespace
}  // namespace corvalen::ui
