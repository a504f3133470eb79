/*
 * Runs slow model reads ahead of an open or import, behind a progress box the user can stop. The
 * solid that is read is discarded here; what counts is that the reader has done its work before
 * the document recomputes. For a project, the file is first parsed to find the models it imports,
 * which are then read one after another.
 */
#include "ui/shell/model_read_progress.h"


#include "core/file_extension.h"
#include "core/features/import_feature.h"
#include "core/file_read.h"
#include "core/kernel/model_formats.h"
#include "core/project_file.h"
#include "ui/qt_text.h"
#include "ui/shell/long_work.h"

namespace corvalen::ui {

std::optional<QString> not_a_regular_file(const QString& path) {
  const std::string file = path.toStdString();
  if (file_kind(file) != FileKind::other) return std::nullopt;
  return qt_text(corvalen::not_a_regular_file(is_project_file_path(file) ? "Project file" : "Model file", file));
}

bool read_model_with_progress(QWidget* parent, const QString& path) {
  const std::string file = path.toStdString();
  const kernel::ModelFormatRow* format = kernel::model_format_row(lower_extension(file));
  if (!format || !format->reads_ahead || file_kind(file) != FileKind::regular) return true;
  // The work captures copies of the reader and the path, so it does not depend on this call's
  // variables.
  const kernel::ModelReader reader = format->read;
  const QString label = QStringLiteral("Reading ") + qt_text(format->name) + QStringLiteral(" model…");
  return run_with_progress(parent, QStringLiteral("Import"), label, [file, reader] { (void)reader(file, {}); });
}

bool read_project_models_with_progress(QWidget* parent, const QString& project_path) {
  // A scratch document, used only to find the import paths; the open design is not touched.
  Document project;
  if (!read_project(project_path.toStdString(), project).ok) return true;
  for (const auto& feature : project.features) {
    if (feature->feature_type != FeatureType::IMPORT) continue;
    if (!read_model_with_progress(parent, QString::fromStdString(get_string(feature->parameters, key_of(&ImportParams::filepath)))))
      return false;
  }
  return true;
}

}  // namespace corvalen::ui
