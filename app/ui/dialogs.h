#pragma once
// The one seam for message boxes and file dialogs: the program shows real ones, tests answer them.
#include <memory>

#include <QMap>
#include <QMessageBox>
#include <QString>

class QWidget;

namespace corvalen::ui {

enum class MessageKind { information, warning, critical, question };

struct MessageRequest {
  MessageKind kind = MessageKind::information;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
  QMap<QMessageBox::StandardButton, QString> button_texts;  // replaces the standard buttons' own texts
  QString style_sheet;
};

enum class FileMode { open, save };

struct FileRequest {
  FileMode mode = FileMode::open;
  QString caption;
  QString directory;
  QString filter;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Returns the button pressed.
  virtual QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) = 0;
  // Returns the chosen path, or an empty string when cancelled.
  virtual QString file(QWidget* parent, const FileRequest& request) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
Dialogs& dialogs();
// Installs `replacement` (not owned); nullptr restores the real dialogs.
void set_dialogs(Dialogs* replacement);

QMessageBox::StandardButton show_information(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton show_warning(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton show_critical(QWidget* parent, const QString& title, const QString& text);
QMessageBox::StandardButton ask_question(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton default_button = QMessageBox::NoButton);
QString ask_open_file(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
QString ask_save_file(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

// The box the real dialogs show for a request, not yet shown.
std::unique_ptr<QMessageBox> make_message_box(QWidget* parent, const MessageRequest& request);

// The text with zero-width break chances after each "/" and every 40 characters of a longer unbroken
// run, so that a message box wraps a long path instead of cutting it off at its edge.
QString wrappable_text(const QString& text);

// False when QT_QPA_PLATFORM is "offscreen": failed operations then show no warning box.
bool operation_warning_boxes_enabled();

}  // namespace corvalen::ui
