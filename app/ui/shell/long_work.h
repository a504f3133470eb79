#pragma once
// Runs long model work (a large read or write) on a worker thread while a progress dialog shows how
// far it is and the window keeps painting. The work reports through core/progress.h and looks there
// whether it is asked to stop; the dialog's Cancel and a request to close the window ask it. Input
// reaches the dialog alone meanwhile: no command starts and the document stays as it is until the
// work is done. A close request is not dropped: once the work has stopped, the window is
// asked to close again and then asks as usual.
#include <functional>

#include <QString>

class QWidget;

namespace corvalen::ui {

// Whether the work ran without being asked to stop.
bool run_with_progress(QWidget* parent, const QString& title, const QString& label, const std::function<void()>& work);

}  // namespace corvalen::ui
