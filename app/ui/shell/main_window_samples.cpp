// Loading a built-in sample design into the current document.
#include "core/sample_projects/sample_projects.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/shell/welcome_hub.h"

namespace corvalen::ui {

void MainWindow::on_load_sample_project(const QString& sample_id) {
  const SampleProject* sample = find_sample_project(sample_id.toStdString());
  if (sample && !may_replace_design()) return;
  welcome_hub->hide();
  tutorial_coach->close_tutorial();
  if (!sample) return;
  leave_open_commands();
  sample->builder(*document);
  document->filepath.clear();
  mark_design_unchanged();  // nothing of the user's is in a sample as it loads
  const QString title = QString::fromStdString(sample->title);
  set_design_title(QStringLiteral("Corvalen — %1 [Sample Project]").arg(title));
  zoom_to_fit();
  show_status(QStringLiteral("✔ Loaded Sample Project: %1 (%2) — Double-click any feature in the bottom Timeline to "
                             "inspect!")
                  .arg(title, QString::fromStdString(sample->category)));
}

}  // namespace corvalen::ui
