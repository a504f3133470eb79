#include "ui/shell/stl_read_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <memory>

#include "core/file_extension.h"
#include "core/kernel/shape_io.h"
#include "core/project_file.h"
#include "core/progress.h"

namespace corvalen::ui {

void read_stl_with_progress(QWidget* parent, const QString& path) {
  std::atomic<double> share{0.0};
  const std::string file = path.toStdString();
  std::unique_ptr<QThread> worker(QThread::create([&share, file] {
    const ProgressScope scope([&share](double done) { share = done; });
    (void)kernel::read_stl(file);
  }));
  QProgressDialog dialog(QStringLiteral("Reading STL model…"), QString(), 0, 100, parent);
  dialog.setWindowTitle(QStringLiteral("Import"));
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setMinimumDuration(400);
  dialog.setAutoClose(false);
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, &dialog,
                   [&dialog, &share] { dialog.setValue(static_cast<int>(std::lround(99 * share.load()))); });
  QEventLoop loop;
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  poll.start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
}

void read_project_stls_with_progress(QWidget* parent, const QString& project_path) {
  Document project;
  if (!read_project(project_path.toStdString(), project).ok) return;
  for (const auto& feature : project.features) {
    if (feature->feature_type != FeatureType::IMPORT) continue;
    const std::string model = get_string(feature->parameters, "filepath");
    if (lower_extension(model) == ".stl") read_stl_with_progress(parent, QString::fromStdString(model));
  }
}

}  // namespace corvalen::ui
