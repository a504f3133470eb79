/*
 * Routes message boxes and file choices through one replaceable Dialogs object. The show and ask
 * helpers pack their arguments into a request and pass it to whatever dialogs() returns. The real
 * object builds a QMessageBox with make_message_box or calls QFileDialog, and blocks until the
 * user answers. The pointer behind dialogs() is shared by all the helpers, so a replacement has to
 * be installed before the call it should answer.
 */
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>

namespace corvalen::ui {
namespace {

class RealDialogs final : public Dialogs {
 public:
  QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) override {
    // The temporary unique_ptr lives to the end of this statement, so the box outlasts exec() and
    // is then deleted. exec() returns the pressed standard button as an int, hence the cast.
    return static_cast<QMessageBox::StandardButton>(make_message_box(parent, request)->exec());
  }

  QString file(QWidget* parent, const FileRequest& request) override {
    if (request.mode == FileMode::save)
      return QFileDialog::getSaveFileName(parent, request.caption, request.directory, request.filter);
    return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
  }
};

QMessageBox::Icon icon_for(MessageKind kind) {
  switch (kind) {
    case MessageKind::information: return QMessageBox::Information;
    case MessageKind::warning: return QMessageBox::Warning;
    case MessageKind::critical: return QMessageBox::Critical;
    case MessageKind::question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

RealDialogs real_dialogs;
// Stays non-null because set_dialogs turns null into the real object, so dialogs() can dereference
// it unchecked.
Dialogs* current = &real_dialogs;

QMessageBox::StandardButton show_box(QWidget* parent, MessageKind kind, const QString& title, const QString& text) {
  // The braces follow the field order of MessageRequest, so reordering its fields breaks this
  // call.
  return dialogs().message(parent, {kind, title, text, QMessageBox::Ok, QMessageBox::NoButton, {}, {}});
}

}  // namespace

Dialogs& dialogs() { return *current; }

std::unique_ptr<QMessageBox> make_message_box(QWidget* parent, const MessageRequest& request) {
  auto box = std::make_unique<QMessageBox>(icon_for(request.kind), request.title, wrappable_text(request.text),
                                           request.buttons, parent);
  if (request.default_button != QMessageBox::NoButton) box->setDefaultButton(request.default_button);
  // A text for a button that request.buttons lacks finds no button and is skipped.
  for (auto it = request.button_texts.begin(); it != request.button_texts.end(); ++it)
    if (QAbstractButton* button = box->button(it.key())) button->setText(it.value());
  if (!request.style_sheet.isEmpty()) box->setStyleSheet(request.style_sheet);
  return box;
}

void set_dialogs(Dialogs* replacement) { current = replacement ? replacement : &real_dialogs; }

QMessageBox::StandardButton show_information(QWidget* parent, const QString& title, const QString& text) {
  return show_box(parent, MessageKind::information, title, text);
}

QMessageBox::StandardButton show_warning(QWidget* parent, const QString& title, const QString& text) {
  return show_box(parent, MessageKind::warning, title, text);
}

QMessageBox::StandardButton show_critical(QWidget* parent, const QString& title, const QString& text) {
  return show_box(parent, MessageKind::critical, title, text);
}

QMessageBox::StandardButton ask_question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton default_button) {
  return dialogs().message(parent, {MessageKind::question, title, text, buttons, default_button, {}, {}});
}

QString ask_open_file(QWidget* parent, const QString& caption, const QString& directory, const QString& filter) {
  return dialogs().file(parent, {FileMode::open, caption, directory, filter});
}

QString ask_save_file(QWidget* parent, const QString& caption, const QString& directory, const QString& filter) {
  return dialogs().file(parent, {FileMode::save, caption, directory, filter});
}

QString wrappable_text(const QString& text) {
  constexpr int longest_run = 40;
  const QChar break_chance(0x200B);
  QString result;
  result.reserve(text.size() + text.size() / 8);
  int run = 0;
  for (const QChar c : text) {
    if (c.isSpace()) {
      run = 0;
    } else if (run == longest_run) {
      // The break goes in before the next character, not after the fortieth, so a run of exactly
      // 40 gets none; 85 letters get two, before the 41st and the 81st.
      result += break_chance;
      run = 0;
    }
    result += c;
    if (!c.isSpace()) ++run;
    if (c == QLatin1Char('/')) {
      result += break_chance;
      run = 0;
    }
  }
  return result;
}

// An unset variable reads as empty, so the boxes are enabled then.
bool operation_warning_boxes_enabled() { return qgetenv("QT_QPA_PLATFORM") != "offscreen"; }

}  // namespace corvalen::ui
