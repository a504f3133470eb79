#pragma once
// Reads large models of the formats that read ahead (kernel/model_formats.h) with progress (long_work.h).
// Their readers remember a read that ran to its end, so the import's recompute that follows takes the
// solid at once.
#include <optional>

#include <QString>

class QWidget;

namespace corvalen::ui {

// The sentence refusing a path that names something other than a regular file (a folder, FIFO or
// device: reading one would block or never end), "Model file '…' is not a regular file." or
// "Project file …"; nullopt for a regular file and for a path where nothing is (the readers say so).
std::optional<QString> not_a_regular_file(const QString& path);

// Whether the read ran to its end (false when it was asked to stop); true at once for a file of a format
// that does not read ahead and for a path that names no regular file (the import then says why).
bool read_model_with_progress(QWidget* parent, const QString& path);

// The same for each model the project's import features read (nothing for a file that is no project):
// opening it then recomputes without a pause. False when one of the reads was stopped.
bool read_project_models_with_progress(QWidget* parent, const QString& project_path);

}  // namespace corvalen::ui
