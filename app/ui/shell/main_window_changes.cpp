// Unsaved changes: the mark in the title, the question before a design is replaced or closed, the
// open sketch counted among the changes, and failed features named after a recompute.
#include <QCloseEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <utility>

#include "ui/dialogs.h"
#include "ui/shell/failed_features.h"
#include "ui/shell/main_window.h"
#include "ui/shell/sketch_workflow_rules.h"
#include "ui/viewport/viewport3d.h"
#include "ui/qt_text.h"

namespace corvalen::ui {

// Qt shows the modified mark at the "[*]" placeholder while setWindowModified(true) holds and
// shows nothing there otherwise. A title set without the placeholder would leave
// refresh_modified_mark no place to show its result.
void MainWindow::set_design_title(const QString& title) { setWindowTitle(QStringLiteral("[*]") + title); }

// The callback holds the window through a QPointer, which turns null once the window is destroyed,
// so a callback that outlives the window does nothing.
Document::ChangeCallback MainWindow::changes_callback() {
  return [window = QPointer<MainWindow>(this)] {
    if (!window) return;
    window->refresh_modified_mark(true);
    window->report_newly_failed_features();
  };
}

// The document is compared again only when design_rechecked is true. Otherwise the last answer in
// design_modified_ is reused and just the open sketch is looked at afresh.
void MainWindow::refresh_modified_mark(bool design_rechecked) {
  if (design_rechecked) design_modified_ = design_changes_.has_changes(*document);
  setWindowModified(design_modified_ || open_sketch_has_drawing());
}

void MainWindow::mark_design_unchanged() {
  design_changes_.mark_unchanged(*document);
  design_modified_ = false;
  // An open sketch is judged separately from the document, so its drawing keeps the mark even
  // right after the design is marked unchanged.
  setWindowModified(open_sketch_has_drawing());
}

// Asks the document directly instead of trusting design_modified_, which is only as recent as the
// last recheck.
bool MainWindow::has_unsaved_changes() const {
  return design_changes_.has_changes(*document) || open_sketch_has_drawing();
}

bool MainWindow::open_sketch_has_drawing() const {
  if (!viewport->in_sketch()) return false;
  const Value drawn = drawn_sketch_records(viewport->sketch());
  // With remembered records, a sketch brought back to its opening state counts as unchanged.
  // Without them, one drawn record is enough to count.
  return opened_sketch_records_ ? drawn != *opened_sketch_records_ : !drawn.empty();
}

void MainWindow::remember_opened_sketch() {
  opened_sketch_records_ = drawn_sketch_records(viewport->sketch());
  refresh_modified_mark(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (viewport && viewport->in_sketch() && (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease))
    QTimer::singleShot(0, this, [this] { refresh_modified_mark(false); });  // once the input has been handled
  // The input is only observed. It goes on to the base class whether or not a refresh was queued.
  return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::design_label() const {
  if (!document->filepath.empty()) return QFileInfo(QString::fromStdString(document->filepath)).fileName();
  return shown_text(document->name);
}

bool MainWindow::finish_sketch_before(const QString& not_done) {
  if (!open_sketch_has_drawing()) return true;
  // The outer text is put back after the attempt, so a caller that had set its own consequence
  // finds it intact.
  const QString outer = std::exchange(failure_consequence_, not_done);
  on_finish_sketch();
  failure_consequence_ = outer;
  // Success is read from the sketch mode: if the sketch is still open, finishing failed and the
  // caller must not go on.
  return !viewport->in_sketch();
}

// Returns true when the caller may go ahead. A failed save counts as a refusal, and so does any
// answer other than Save or Discard, so the design stays.
bool MainWindow::may_replace_design() {
  if (!has_unsaved_changes()) return true;
  switch (dialogs().message(this, unsaved_changes_request(design_label(), open_sketch_has_drawing()))) {
    case QMessageBox::Save: return on_save_design();  // finishes the open sketch first
    case QMessageBox::Discard: return true;
    default: return false;
  }
}

bool MainWindow::may_drop_open_sketch() {
  if (!open_sketch_has_drawing()) return true;
  return dialogs().message(this, cancel_sketch_request()) == QMessageBox::Discard;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (may_replace_design()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::show_status_after_recompute(const QString& success) {
  const QString failure = failed_features_status(*document);
  show_status(failure.isEmpty() ? success : failure);
}

// Speaks up only for ids absent from the previous set. If {a} had failed and now {a, b} fail, b
// triggers the message; a repeat of {a, b} stays silent.
void MainWindow::report_newly_failed_features() {
  std::set<std::string> failed = failed_feature_ids(*document);
  const bool newly = std::any_of(failed.begin(), failed.end(),
                                 [this](const std::string& id) { return failed_feature_ids_.count(id) == 0; });
  // Replaced after the comparison and not merged, so a feature that recovers and later fails again
  // is reported again.
  failed_feature_ids_ = std::move(failed);
  if (newly) show_status(failed_features_status(*document));
}

}  // namespace corvalen::ui
