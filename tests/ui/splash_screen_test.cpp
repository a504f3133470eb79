/*
 * Covers the splash screen from its arithmetic to the widget: progress becomes a percent text and
 * a bar width, the card is painted into a pixmap, and the widget holds the current stage. The
 * first two are checked by value, the painting by sampling single pixels, and the widget through
 * its getters and window flags.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "support/artifacts.h"
#include "ui/shell/splash_screen.h"

namespace corvalen::ui {
namespace {

TEST(SplashProgress, PercentIsClampedAndRoundsHalvesToEven) {
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to 12, the
  // other up to 38, both even.
  const struct {
    double progress;
    const char* text;
  } cases[] = {{-0.5, "0%"}, {0.0, "0%"}, {0.011, "1%"}, {0.125, "12%"}, {0.375, "38%"},
               {0.2, "20%"}, {0.5, "50%"}, {1.0, "100%"}, {3.0, "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(splash_percent_text(c.progress), QString::fromUtf8(c.text));
  }
}

TEST(SplashProgress, BarOnlyAboveOnePercentAndAtLeastEightPixels) {
  const double track = 684.0;
  EXPECT_FALSE(splash_bar_width(track, -1.0));
  // The bound is strict: exactly 0.01 still yields no width at all, rather than a width of zero.
  EXPECT_FALSE(splash_bar_width(track, 0.01));
  // 684 * 0.011 is about 7.5, which is raised to the 8 pixel minimum.
  EXPECT_DOUBLE_EQ(*splash_bar_width(track, 0.011), 8.0);
  EXPECT_DOUBLE_EQ(*splash_bar_width(track, 0.5), 342.0);
  EXPECT_DOUBLE_EQ(*splash_bar_width(track, 7.0), track);
}

TEST(SplashPixmap, CardIsOpaqueCornersTransparentAndBarFollowsProgress) {
  const QImage empty = render_splash_pixmap(760, 440, 0.0, QStringLiteral("Starting")).toImage();
  const QImage full = render_splash_pixmap().toImage();
  test::save_artifact(full, QStringLiteral("splash_ready"));
  // Fatal on a mismatch, because the fixed pixel positions below only fit a card of this size.
  ASSERT_EQ(full.size(), QSize(760, 440));
  EXPECT_EQ(qAlpha(full.pixel(1, 1)), 0);           // outside the rounded card
  EXPECT_EQ(qAlpha(full.pixel(380, 300)), 255);     // inside it
  const QRgb track_empty = empty.pixel(600, 419);   // the track, no bar
  const QRgb track_full = full.pixel(600, 419);     // the bar over it
  EXPECT_LT(qBlue(track_empty), 80);
  // A brightness margin, not an exact colour, tells the bar from the bare track at the same pixel.
  EXPECT_GT(qGreen(track_full) + qRed(track_full), qGreen(track_empty) + qRed(track_empty) + 150);
}

TEST(SplashScreen, StagesAreClampedAndKeepTheirText) {
  CorvalenSplashScreen splash;
  EXPECT_DOUBLE_EQ(splash.progress(), 0.15);
  EXPECT_EQ(splash.status(), QStringLiteral("Initializing Corvalen Core..."));
  EXPECT_EQ(splash.size(), QSize(760, 440));
  // Only the number is clamped, 1.7 to 1.0; the text is stored as given.
  splash.set_stage(1.7, QStringLiteral("Done"));
  EXPECT_DOUBLE_EQ(splash.progress(), 1.0);
  EXPECT_EQ(splash.status(), QStringLiteral("Done"));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace
}  // namespace corvalen::ui
