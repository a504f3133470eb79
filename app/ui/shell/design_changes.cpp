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

MessageRequest unsaved_changes_request(const QString& design_label, bool open_sketch) {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Unsaved Changes");
  request.text = open_sketch ? QStringLiteral("The design \"%1\" has changes that are not saved, among them the sketch "
                                              "being drawn.\nSave them before going on? Save finishes the sketch first.")
                                   .arg(design_label)
                             : QStringLiteral("The design \"%1\" has changes that are not saved.\nSave them before going on?")
                                   .arg(design_label);
  request.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
  request.default_button = QMessageBox::Save;
  request.button_texts = {{QMessageBox::Save, QStringLiteral("Save")},
                          {QMessageBox::Discard, QStringLiteral("Discard")},
                          {QMessageBox::Cancel, QStringLiteral("Cancel")}};
  return request;
}

MessageRequest cancel_sketch_request() {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Cancel Sketch");
  request.text = QStringLiteral("The sketch holds drawing that is not finished.\nDiscard it?");
  request.buttons = QMessageBox::Discard | QMessageBox::Cancel;
  request.default_button = QMessageBox::Cancel;
  request.button_texts = {{QMessageBox::Discard, QStringLiteral("Discard")},
                          {QMessageBox::Cancel, QStringLiteral("Keep Drawing")}};
  return request;
}

}  // namespace corvalen::ui
