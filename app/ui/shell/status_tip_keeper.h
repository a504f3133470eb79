#pragma once
// Keeps a window's status line when menus hover: an empty status tip brings back the last message instead of
// wiping it, and a tip shown over it gives the message back once the pointer leaves the entry.
#include <QObject>
#include <QString>

class QStatusBar;

namespace corvalen::ui {

class StatusTipKeeper : public QObject {
  Q_OBJECT

 public:
  // Watches `window`'s status-tip events; `status_bar` is the bar they would write to.
  StatusTipKeeper(QWidget* window, QStatusBar* status_bar);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStatusBar* status_bar_;
  QString message_;  // the last message that was no tip
  QString tip_;      // the tip now shown, empty when none
};

// From now on a message wider than `status_bar` has its whole text as the bar's tool tip.
void show_cut_messages_in_tool_tip(QStatusBar& status_bar);

// A title shown as it reads in a menu or on a button: "&" doubled, so it is no mnemonic.
QString menu_text(const QString& title);

}  // namespace corvalen::ui
