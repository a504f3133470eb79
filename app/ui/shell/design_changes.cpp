#include "ui/shell/design_changes.h"

#include <exception>

#include "core/project_file.h"

namespace corvalen::ui {
namespace {

std::optional<std::string> text_of(const Document& document) {
  try {
    return project_file_text(document);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void DesignChanges::mark_unchanged(const Document& document) { unchanged_text_ = text_of(document); }

bool DesignChanges::has_changes(const Document& document) const {
  if (!unchanged_text_) return true;
  const std::optional<std::string> text = text_of(document);
  return !text || *text != *unchanged_text_;
}

MessageRequest unsaved_changes_request(const QString& design_label) {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Unsaved Changes");
  request.text = QStringLiteral("The design \"%1\" has changes that are not saved.\nSave them before going on?")
                     .arg(design_label);
  request.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
  request.default_button = QMessageBox::Save;
  request.button_texts = {{QMessageBox::Save, QStringLiteral("Save")},
                          {QMessageBox::Discard, QStringLiteral("Discard")},
                          {QMessageBox::Cancel, QStringLiteral("Cancel")}};
  return request;
}

}  // namespace corvalen::ui
