/*
 * Runs the kernel's STL reader behind a progress display, for one file or for a project's imports
 * in turn.
 */
#include "ui/shell/stl_read_progress.h"

#include "core/file_extension.h"
#include "core/kernel/shape_io.h"
#include "core/project_file.h"
#include "ui/shell/long_work.h"

namespace corvalen::ui {

bool read_stl_with_progress(QWidget* parent, const QString& path) {
  const std::string file = path.toStdString();
  return run_with_progress(parent, QStringLiteral("Import"), QStringLiteral("Reading STL model…"),
                           [&file] { (void)kernel::read_stl(file); });
}

bool read_project_stls_with_progress(QWidget* parent, const QString& project_path) {
  Document project;
  // An unreadable project gives true, since false is kept for a stopped read.
  if (!read_project(project_path.toStdString(), project).ok) return true;
  for (const auto& feature : project.features) {
    if (feature->feature_type != FeatureType::IMPORT) continue;
    const std::string model = get_string(feature->parameters, "filepath");
    // The extension is lowered first, so "PART.STL" matches too. The first stopped read leaves the
    // later models unread.
    if (lower_extension(model) == ".stl" && !read_stl_with_progress(parent, QString::fromStdString(model))) return false;
  }
  return true;
}

}  // namespace corvalen::ui
