#pragma once
// Answers the dialog seam from a script and records every request, for the lifetime of the object;
// then the seam answers as it did before.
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
  ui::Dialogs* previous_;
  std::deque<QMessageBox::StandardButton> buttons_;
  std::deque<QString> files_;
};

// Installed for the whole UI suite: a dialog that no script answers fails the test instead of waiting for
// a click that never comes (boxes answer Cancel, file dialogs cancel).
void install_unanswered_dialog_guard();

}  // namespace corvalen::test
