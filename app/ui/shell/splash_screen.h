#pragma once
// The start-up splash: a painted card with title, feature rows and a staged progress footer.
#include <optional>

#include <QPixmap>
#include <QSplashScreen>
#include <QString>

namespace corvalen::ui {

inline const QString SPLASH_READY_STATUS = QStringLiteral("Ready • Launching 3D Studio Workspace...");

QPixmap render_splash_pixmap(int width = 760, int height = 440, double progress = 1.0,
                             const QString& status_text = SPLASH_READY_STATUS);

// Progress clamped to 0 .. 1.
double clamp_splash_progress(double progress);
// The footer's percentage, halves rounded to even: "12%" for 0.125.
QString splash_percent_text(double progress);
// Width of the progress bar on a track of `track_width`, or nothing when the bar is not drawn.
std::optional<double> splash_bar_width(double track_width, double progress);

class CorvalenSplashScreen : public QSplashScreen {
  Q_OBJECT
 public:
  CorvalenSplashScreen();

  void center_on_screen();
  void set_stage(double progress, const QString& status_text);

  double progress() const { return _progress; }
  const QString& status() const { return _status; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  double _progress = 0.15;
  QString _status = QStringLiteral("Initializing Corvalen Core...");
};

}  // namespace corvalen::ui
