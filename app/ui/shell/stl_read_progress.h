#pragma once
// Reads large STL models with progress (long_work.h). The reader remembers a read that ran to its
// end, so the import's recompute that follows takes the solid at once.
#include <QString>

class QWidget;

namespace corvalen::ui {

// Whether the read ran to its end (false when it was asked to stop).
bool read_stl_with_progress(QWidget* parent, const QString& path);

// The same for each STL model the project's import features read (nothing for a file that is no
// project): opening it then recomputes without a pause. False when one of the reads was stopped.
bool read_project_stls_with_progress(QWidget* parent, const QString& project_path);

}  // namespace corvalen::ui
