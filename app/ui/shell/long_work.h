#pragma once
// Runs long model work (a large read or write) on a worker thread while a progress dialog shows how
// far it is and the window keeps painting. The work reports through core/progress.h and looks there
// whether it is asked to stop; the dialog's Cancel and a request to close the window ask it. Input
// reaches the dialog alone meanwhile: no command starts and the document stays as it is until the
// work is done or stopped. A close request is not dropped: once the work is stopped, the window is
// asked to close again and then asks as usual.
//
// A stop gives the window back at once: work that has not reached a safe point yet goes on out of the
// window's way, still asked to stop, so it must own what it uses (capture by value). The next long
// work waits for it to end before it starts, so kernel readers and writers never run side by side.
#include <functional>

#include <QString>

class QWidget;

namespace corvalen::ui {

// Whether the work ran to its end without being asked to stop; only then may its results be read.
// Until the work reports a share done, the dialog shows it as busy rather than at 0 %.
bool run_with_progress(QWidget* parent, const QString& title, const QString& label, std::function<void()> work);

// Waits until every stopped work that still runs has ended (before the program ends).
void wait_for_stopped_work();

}  // namespace corvalen::ui
