#include "ui/shell/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/progress.h"

namespace corvalen::ui {
namespace {

bool is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// While the work runs: input reaches the progress dialog alone, and a request to close the window
// becomes a request to stop the work, remembered and made again once the guard ends. (A modal dialog
// would block input too, but the platform's close requests to a blocked window are dropped.)
class WorkGuard final : public QObject {
 public:
  WorkGuard(QWidget* window, const QWidget& dialog, std::function<void()> stop)
      : window_(window), dialog_(dialog), stop_(std::move(stop)) {
    qApp->installEventFilter(this);
  }
  ~WorkGuard() override {
    qApp->removeEventFilter(this);
    if (window_ && asked_to_close_) QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
  }
  WorkGuard(const WorkGuard&) = delete;
  WorkGuard& operator=(const WorkGuard&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && window_ && watched == window_.data()) {
      asked_to_close_ = true;
      stop_();
      event->ignore();  // a close event left accepted would close the window under the work
      return true;
    }
    return is_user_input(event->type()) && !in_dialog(watched);
  }

 private:
  bool in_dialog(QObject* receiver) const {
    if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget == &dialog_ || dialog_.isAncestorOf(widget);
    if (auto* window = qobject_cast<QWindow*>(receiver)) return window == dialog_.windowHandle();
    return false;
  }

  QPointer<QWidget> window_;
  const QWidget& dialog_;
  std::function<void()> stop_;
  bool asked_to_close_ = false;
};

// One run of long work on its own thread.
struct WorkRun {
  std::atomic<double> share{-1.0};  // negative until the work reports
  std::atomic<bool> cancel{false};
  std::atomic<bool> ended{false};
  std::thread thread;
};

// Runs that were stopped before they ended, until they are joined; the program's end joins those left.
struct StoppedRuns {
  std::mutex mutex;
  std::vector<std::shared_ptr<WorkRun>> runs;
  StoppedRuns() = default;
  StoppedRuns(const StoppedRuns&) = delete;
  StoppedRuns& operator=(const StoppedRuns&) = delete;
  ~StoppedRuns() {
    for (const std::shared_ptr<WorkRun>& run : runs) run->thread.join();
  }
};
StoppedRuns stopped_work;

// The stopped runs that still go on; those that ended are joined and dropped.
std::vector<std::shared_ptr<WorkRun>> runs_still_going() {
  const std::lock_guard lock(stopped_work.mutex);
  std::erase_if(stopped_work.runs, [](const std::shared_ptr<WorkRun>& run) {
    if (!run->ended) return false;
    run->thread.join();
    return true;
  });
  return stopped_work.runs;
}

// Runs the work on the run's thread once the stopped runs that still go on have ended. The run outlives
// its thread: run_with_progress() joins it, or keeps it among the stopped runs until it is joined.
void start(WorkRun& run, std::function<void()> work) {
  run.thread = std::thread([at = &run, earlier = runs_still_going(), work = std::move(work)] {
    for (const std::shared_ptr<WorkRun>& before : earlier) before->ended.wait(false);
    {
      const ProgressScope scope([at](double done) { at->share = done; }, &at->cancel);
      if (!at->cancel) work();
    }
    at->ended = true;
    at->ended.notify_all();
  });
}

}  // namespace

bool run_with_progress(QWidget* parent, const QString& title, const QString& label, std::function<void()> work) {
  const auto run = std::make_shared<WorkRun>();
  QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 100, parent);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::NonModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(400);  // at the first value, so that the dialog shows after this time, not Qt's 4 s
  dialog.setValue(0);
  dialog.setRange(0, 0);  // busy until the work reports how far it is
  QEventLoop loop;
  const auto stop = [&run, &loop] {
    run->cancel = true;
    loop.quit();
  };
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, stop);
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog, &run, &loop] {
    if (run->ended) {
      loop.quit();
      return;
    }
    const double share = run->share;
    if (share < 0) return;
    if (dialog.maximum() == 0) dialog.setRange(0, 100);
    dialog.setValue(static_cast<int>(std::lround(99 * share)));
  });
  {
    const WorkGuard guard(parent ? parent->window() : nullptr, dialog, stop);
    start(*run, std::move(work));
    poll.start();
    loop.exec();
  }
  const bool asked_to_stop = run->cancel;
  if (run->ended) {
    run->thread.join();
  } else {
    const std::lock_guard lock(stopped_work.mutex);
    stopped_work.runs.push_back(run);
  }
  return !asked_to_stop;
}

void wait_for_stopped_work() {
  for (const std::shared_ptr<WorkRun>& run : runs_still_going()) run->ended.wait(false);
  (void)runs_still_going();
}

}  // namespace corvalen::ui
