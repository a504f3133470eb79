#pragma once
// Answers the dialog seam from a script and records every request, for the lifetime of the object.
#include <deque>
#include <vector>

#include "ui/dialogs.h"

namespace corvalen::test {

class ScriptedDialogs final : public ui::Dialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // Queued answers; when a queue is empty, boxes answer their default (or Ok) and file dialogs cancel.
  void answer_button(QMessageBox::StandardButton button) { buttons_.push_back(button); }
  void answer_file(QString path) { files_.push_back(std::move(path)); }

  std::vector<ui::MessageRequest> messages;
  std::vector<ui::FileRequest> file_requests;

  QMessageBox::StandardButton message(QWidget* parent, const ui::MessageRequest& request) override;
  QString file(QWidget* parent, const ui::FileRequest& request) override;

 private:
  std::deque<QMessageBox::StandardButton> buttons_;
  std::deque<QString> files_;
};

}  // namespace corvalen::test
