#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace corvalen::test {
namespace {

class UnansweredDialogs final : public ui::Dialogs {
 public:
  QMessageBox::StandardButton message(QWidget*, const ui::MessageRequest& request) override {
    ADD_FAILURE() << "unanswered message box: " << request.title.toStdString() << ": " << request.text.toStdString();
    return QMessageBox::Cancel;
  }
  QString file(QWidget*, const ui::FileRequest& request) override {
    ADD_FAILURE() << "unanswered file dialog: " << request.caption.toStdString();
    return {};
  }
};

}  // namespace

void install_unanswered_dialog_guard() {
  // Static because its address stays installed after this function returns.
  static UnansweredDialogs guard;
  ui::set_dialogs(&guard);
}

ScriptedDialogs::ScriptedDialogs() : previous_(&ui::dialogs()) { ui::set_dialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { ui::set_dialogs(previous_); }

QMessageBox::StandardButton ScriptedDialogs::message(QWidget*, const ui::MessageRequest& request) {
  messages.push_back(request);
  if (!buttons_.empty()) {
    const auto button = buttons_.front();
    buttons_.pop_front();
    return button;
  }
  // With no scripted button left, the box gets its default button, or Ok when it has none, and the
  // test goes on.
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
