// Unsaved changes: the mark in the title, and the question before a design is replaced or closed.
#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>

#include "ui/dialogs.h"
#include "ui/shell/main_window.h"

namespace corvalen::ui {

void MainWindow::set_design_title(const QString& title) { setWindowTitle(QStringLiteral("[*]") + title); }

Document::ChangeCallback MainWindow::changes_callback() {
  return [window = QPointer<MainWindow>(this)] {
    if (window) window->setWindowModified(window->has_unsaved_changes());
  };
}

void MainWindow::mark_design_unchanged() {
  design_changes_.mark_unchanged(*document);
  setWindowModified(false);
}

bool MainWindow::has_unsaved_changes() const { return design_changes_.has_changes(*document); }

QString MainWindow::design_label() const {
  if (!document->filepath.empty()) return QFileInfo(QString::fromStdString(document->filepath)).fileName();
  return QString::fromStdString(document->name);
}

bool MainWindow::may_replace_design() {
  if (!has_unsaved_changes()) return true;
  switch (dialogs().message(this, unsaved_changes_request(design_label()))) {
    case QMessageBox::Save: return on_save_design();
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (may_replace_design()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace corvalen::ui
