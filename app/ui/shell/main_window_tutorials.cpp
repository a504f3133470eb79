// Show Me: the coach's step requests, performed by the tutorial steps through the window's own commands.
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_steps.h"

namespace corvalen::ui {

void MainWindow::on_perform_tutorial_step(const QString& action_id) {
  TutorialSteps(*this, *document, *viewport, *feature_panel).perform(action_id);
}

}  // namespace corvalen::ui
