#include "ui/shell/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cmath>
#include <memory>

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
  WorkGuard(QWidget* window, const QWidget& dialog, std::atomic<bool>& cancel)
      : window_(window), dialog_(dialog), cancel_(cancel) {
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
      cancel_ = true;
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
  std::atomic<bool>& cancel_;
  bool asked_to_close_ = false;
};

}  // namespace

bool run_with_progress(QWidget* parent, const QString& title, const QString& label, const std::function<void()>& work) {
  std::atomic<double> share{0.0};
  std::atomic<bool> cancel{false};
  std::unique_ptr<QThread> worker(QThread::create([&share, &cancel, &work] {
    const ProgressScope scope([&share](double done) { share = done; }, &cancel);
    work();
  }));
  QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, 100, parent);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::NonModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);
  dialog.setMinimumDuration(400);  // at the first value, so that the dialog shows after this time, not Qt's 4 s
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&cancel] { cancel = true; });
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, &dialog,
                   [&dialog, &share] { dialog.setValue(static_cast<int>(std::lround(99 * share.load()))); });
  QEventLoop loop;
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  {
    const WorkGuard guard(parent ? parent->window() : nullptr, dialog, cancel);
    worker->start();
    poll.start();
    loop.exec();
    worker->wait();
  }
  return !cancel;
}

}  // namespace corvalen::ui
