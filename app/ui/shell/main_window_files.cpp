// The main window's file commands: new, save, open, import and export.
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include <QDir>
#include <QFileInfo>

#include "core/design_formats.h"
#include "core/export.h"
#include "core/file_extension.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"
#include "ui/dialogs.h"
#include "ui/qt_text.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/design_file_name.h"
#include "ui/shell/long_work.h"
#include "ui/shell/main_window.h"
#include "ui/shell/model_read_progress.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {

// export_texts fills these fields by position, so the order here and the order of its return list
// must change together.
struct ExportTexts {
  QString extension;  // added to a chosen name without one
  QString box_title;
  QString dialog_title;
  QString default_name;
  QString filter;
  QString progress_label;
  QString success;  // followed by the path
  QString failure;  // followed by the error
};

namespace {

// The texts of an export to the format's files (kernel/model_formats.h).
ExportTexts export_texts(kernel::ModelFormat format) {
  // The row is dereferenced unchecked, so every format handed to an export must have a row in the
  // format table.
  const kernel::ModelFormatRow& row = *kernel::model_format_row(format);
  const QString name = qt_text(row.name);
  const QString noun = qt_text(row.export_noun);
  // The first listed extension is the one written to new files: it ends the default name and is
  // what with_extension adds. It carries its own dot, since it is joined straight onto "model".
  const QString extension = qt_text(row.extensions.front());
  return {extension,
          QStringLiteral("Export ") + name,
          QStringLiteral("Export ") + name + QStringLiteral(" File"),
          QStringLiteral("model") + extension,
          qt_text(export_dialog_filter(row)),
          QStringLiteral("Writing ") + name + u' ' + noun + QStringLiteral("…"),
          QStringLiteral("Successfully exported ") + name + u' ' + noun + QStringLiteral(" to:\n"),
          QStringLiteral("Failed to export ") + name + QStringLiteral(": ")};
}

QString file_name_of(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

// The chosen name with the format's extension when it has none, as file dialogs add it.
QString with_extension(const QString& chosen, const QString& extension) {
  // Only a name without any extension is completed. With ".stl" as the extension, "part" becomes
  // "part.stl", while "part.txt" stays exactly as the user typed it.
  return lower_extension(chosen.toStdString()).empty() ? chosen + extension : chosen;
}

bool folder_of_path_exists(const std::string& path) {
  // The error_code overloads turn a file system failure into false instead of an exception. The
  // path is made absolute first, so a bare file name is judged by the current folder rather than
  // by an empty parent.
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::absolute(path, ec).parent_path(), ec);
}

}  // namespace

void MainWindow::on_new_file() {
  if (may_replace_design()) start_new_design();
}

void MainWindow::start_new_design() {
  // Open commands are closed while the old document is still in place, before anything is pointed
  // at the new one.
  leave_open_commands();
  auto fresh = std::make_unique<Document>("Untitled");
  // The panels, the viewport and the callbacks are all moved to the new document before the swap.
  // After it, `fresh` holds the previous design and destroys it when this function returns, so a
  // pointer left behind here would dangle.
  browser_tree->document = fresh.get();
  browser_tree->build_initial_tree();
  timeline->document = fresh.get();
  fresh->add_change_callback(browser_tree->refresh_callback());
  fresh->add_change_callback(timeline->refresh_callback());
  viewport->set_document(fresh.get());
  fresh->add_change_callback(changes_callback());
  document.swap(fresh);  // the previous design goes once nothing points at it
  // The callbacks were added above without being run, so this first notification is what brings
  // the panels up to date with the new document.
  document->notify_change();
  // Comes after the notification, so the new design starts out unchanged whatever the callbacks
  // did.
  mark_design_unchanged();
  set_design_title(WINDOW_TITLE);
  show_status(QStringLiteral("New design document created."));
}

void MainWindow::show_saved(const std::string& path) {
  mark_design_unchanged();
  set_design_title(QStringLiteral("Corvalen — ") + file_name_of(path));
  show_status(QStringLiteral("✔ Design saved to: ") + QString::fromStdString(path));
}

bool MainWindow::save_to(const std::string& path) {
  // A sketch still open has to be finished first, since its drawing reaches the document only
  // then. If that does not succeed, the file on disk is left as it was.
  if (!finish_sketch_before(QStringLiteral("Nothing was saved."))) return false;
  const IoResult saved = save_project(*document, path);
  if (!saved.ok) {
    show_critical(this, QStringLiteral("Save Error"),
                  QStringLiteral("Failed to save design: ") + QString::fromStdString(saved.message));
    return false;
  }
  // Remembered only after a successful write. save_over_own_file compares against this record, so
  // skipping it would make the program's own save look like a change by someone else.
  design_file_.remember(path);
  show_saved(path);
  return true;
}

bool MainWindow::save_over_own_file() {
  const std::string path = document->filepath;
  // The question is asked only if the file differs from what was remembered at the last open or
  // save. Yes overwrites it, Save chooses another name, and any other answer writes nothing and
  // returns false.
  if (!design_file_.changed_since(path)) return save_to(path);
  switch (dialogs().message(this, changed_on_disk_request(file_name_of(path)))) {
    case QMessageBox::Yes: return save_to(path);
    case QMessageBox::Save: return on_save_as_design();
    default: return false;
  }
}

bool MainWindow::on_save_design() {
  // A design that was never saved, or whose folder is gone (an unplugged drive, for example), goes
  // to Save As instead of failing on the write.
  if (!document->filepath.empty() && folder_of_path_exists(document->filepath)) return save_over_own_file();
  return on_save_as_design();
}

bool MainWindow::on_save_as_design() {
  // A design with a path suggests that path again; one without gets a file name made from the
  // document's name, in the home folder.
  const QString suggested = document->filepath.empty()
                                ? QDir::home().filePath(suggested_design_file_name(QString::fromStdString(document->name)))
                                : QString::fromStdString(document->filepath);
  const QString chosen = ask_save_file(this, QStringLiteral("Save Design As"), suggested, qt_text(project_dialog_filter()));
  if (chosen.isEmpty()) return false;
  return save_to(chosen.toStdString());
}

bool MainWindow::on_open_design() {
  const QString start = QString::fromStdString(open_dialog_start_dir(QDir::homePath().toStdString()));
  const QString chosen = ask_open_file(this, QStringLiteral("Open Design"), start, qt_text(project_dialog_filter()));
  if (chosen.isEmpty()) return false;
  // Checked before may_replace_design, so the user is not asked to give up the current design for
  // a path that cannot be opened.
  if (const std::optional<QString> refusal = not_a_regular_file(chosen)) {
    show_critical(this, QStringLiteral("Open Error"), QStringLiteral("Failed to open design: ") + *refusal);
    return false;
  }
  if (!may_replace_design()) return false;
  leave_open_commands();
  // Runs before load_project touches the document, so a cancelled read leaves the current design
  // in place. The open commands have already been closed by then.
  if (!read_project_models_with_progress(this, chosen)) {
    show_status(QStringLiteral("Open cancelled."));
    return false;
  }
  // Loads into the existing Document object, unlike start_new_design, so the pointers held by the
  // panels and the viewport stay valid and need no rewiring.
  const IoResult loaded = load_project(chosen.toStdString(), *document);
  if (!loaded.ok) {
    show_critical(this, QStringLiteral("Open Error"),
                  QStringLiteral("Failed to open design: ") + QString::fromStdString(loaded.message));
    return false;
  }
  // The file record, the unchanged mark and the title follow only a successful load, so a failed
  // one never names the refused file as the design's own.
  design_file_.remember(chosen.toStdString());
  mark_design_unchanged();
  set_design_title(QStringLiteral("Corvalen — ") + QFileInfo(chosen).fileName());
  zoom_to_fit();
  show_status_after_recompute(QStringLiteral("✔ Opened design: ") + QFileInfo(chosen).fileName());
  return true;
}

bool MainWindow::on_import_design() {
  const QString chosen = ask_open_file(this, QStringLiteral("Import CAD Design or Model"), QDir::homePath(),
                                       qt_text(import_dialog_filter()));
  if (chosen.isEmpty()) return false;
  if (const std::optional<QString> refusal = not_a_regular_file(chosen)) {
    show_warning(this, QStringLiteral("Import Failed"), *refusal);
    return false;
  }
  // A project file takes the design's place, as Open does.
  const bool opens_project = is_project_file_path(chosen.toStdString());
  // Any other model leaves the design in place, so only an unfinished sketch could be lost and
  // only that is asked about.
  if (opens_project ? !may_replace_design() : !may_drop_open_sketch()) return false;
  leave_open_commands();
  const bool read =
      opens_project ? read_project_models_with_progress(this, chosen) : read_model_with_progress(this, chosen);
  if (!read) {
    show_status(QStringLiteral("Import cancelled."));
    return false;
  }
  IoResult imported;
  // An import can fail in two ways: by an exception, shown as an error, or by a result that is not
  // ok, shown as a warning with its own message.
  try {
    imported = import_design_file(chosen.toStdString(), *document);
  } catch (const std::exception& e) {
    show_critical(this, QStringLiteral("Import Error"),
                  QStringLiteral("Failed to import file: ") + QString::fromUtf8(e.what()));
    return false;
  }
  const QString message = QString::fromStdString(imported.message);
  if (!imported.ok) {
    show_warning(this, QStringLiteral("Import Failed"), message);
    return false;
  }
  // Importing a plain model skips this block: the design keeps its own file and title, and is not
  // marked as unchanged.
  if (opens_project) {
    design_file_.remember(chosen.toStdString());
    mark_design_unchanged();
    set_design_title(QStringLiteral("Corvalen — ") + QFileInfo(chosen).fileName());
  }
  zoom_to_fit();
  show_status_after_recompute(QStringLiteral("✔ ") + message);
  show_information(this, QStringLiteral("Import Complete"), message);
  return true;
}

void MainWindow::export_as(kernel::ModelFormat format) {
  const ExportTexts texts = export_texts(format);
  if (document->bodies.empty()) {
    show_warning(this, texts.box_title, QStringLiteral("No 3D bodies in document to export."));
    return;
  }
  const QString chosen = ask_save_file(this, texts.dialog_title, QDir::home().filePath(texts.default_name), texts.filter);
  // The name is asked first, so cancelling the dialog leaves an open sketch untouched. Finishing
  // it comes before the bodies are captured below, so the export includes what the finished sketch
  // changed.
  if (chosen.isEmpty() || !finish_sketch_before(QStringLiteral("Nothing was exported."))) return;
  const QString target = with_extension(chosen, texts.extension);
  // The work owns what it writes: after Cancel it may end after this command.
  const auto exported = std::make_shared<IoResult>();
  const bool whole = run_with_progress(this, texts.box_title, texts.progress_label,
                                       [bodies = document->bodies, path = target.toStdString(), exported] {
                                         *exported = export_document(bodies, path);
                                       });
  // After a cancel the work may still be writing its result, so `exported` is read only when the
  // run was whole.
  if (!whole) {
    show_status(QStringLiteral("Export cancelled."));
    return;
  }
  if (!exported->ok) {
    show_critical(this, QStringLiteral("Export Error"), texts.failure + QString::fromStdString(exported->message));
    return;
  }
  show_information(this, QStringLiteral("Export Complete"), texts.success + target);
}

void MainWindow::on_export_step() { export_as(kernel::ModelFormat::Step); }

void MainWindow::on_export_stl() { export_as(kernel::ModelFormat::Stl); }

}  // namespace corvalen::ui
