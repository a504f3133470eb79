#pragma once
// Reads a large STL model on a worker thread while a progress dialog shows how far it is and the
// window keeps painting. The reader remembers the read, so the import's recompute that follows takes
// the solid at once. The window takes no input meanwhile: no command starts and the document stays
// as it is until the read is done.
#include <QString>

class QWidget;

namespace corvalen::ui {

void read_stl_with_progress(QWidget* parent, const QString& path);

// The same for each STL model the project's import features read (nothing for a file that is no
// project): opening it then recomputes without a pause.
void read_project_stls_with_progress(QWidget* parent, const QString& project_path);

}  // namespace corvalen::ui
