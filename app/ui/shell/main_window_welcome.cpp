// The welcome hub's handlers and starting a tutorial.
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/tutorials.h"
#include "ui/shell/welcome_hub.h"

namespace corvalen::ui {

void MainWindow::on_show_welcome_hub() {
  welcome_hub->center_in_parent();
  welcome_hub->show();
  welcome_hub->raise();
  show_status(QStringLiteral("Welcome to Corvalen! Create a New Project, Open an Existing Design, Start a Tutorial, "
                             "or Explore a Sample Project."));
}

void MainWindow::on_welcome_new_project() {
  // Asked before the hub is hidden, so a refusal leaves the hub open and the design untouched.
  if (!may_replace_design()) return;
  welcome_hub->hide();
  tutorial_coach->close_tutorial();
  start_new_design();
  // Replaces the status text that start_new_design has just shown.
  show_status(QStringLiteral(
      "✔ Started a new blank 3D design. Click 'Create Sketch' or a 3D Primitive on the Ribbon to begin!"));
}

void MainWindow::on_start_tutorial(const QString& tutorial_id) {
  if (!may_replace_design()) return;
  welcome_hub->hide();
  const TutorialRecord* tutorial = find_tutorial(tutorial_id);
  // An unknown id closes the hub but keeps the current design, because the lookup comes before
  // start_new_design.
  if (!tutorial) return;
  start_new_design();
  // Must follow start_new_design, which sets the plain window title and would overwrite this one.
  set_design_title(QStringLiteral("Corvalen — Tutorial: ") + tutorial->title);
  tutorial_coach->start_tutorial(*tutorial);
  show_status(QStringLiteral("🎓 Tutorial Active: %1 — Follow the guided steps in the bottom-right coach card.")
                  .arg(tutorial->title));
}

}  // namespace corvalen::ui
