#include "support/scripted_dialogs.h"

namespace corvalen::test {

ScriptedDialogs::ScriptedDialogs() { ui::set_dialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { ui::set_dialogs(nullptr); }

QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, const ui::MessageRequest& request) {
  messages.push_back(request);
  if (!buttons_.empty()) {
    const auto button = buttons_.front();
    buttons_.pop_front();
    return button;
  }
  return request.default_button != QMessageBox::NoButton ? request.default_button : QMessageBox::Ok;
}

QString ScriptedDialogs::file(QWidget*, const ui::FileRequest& request) {
  file_requests.push_back(request);
  if (files_.empty()) return {};
  QString path = files_.front();
  files_.pop_front();
  return path;
}

}  // namespace corvalen::test
