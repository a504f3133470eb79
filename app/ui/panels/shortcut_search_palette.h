#pragma once
// The S-key command palette: a frameless popup that filters a fixed command table as the user types.
#include <vector>

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace corvalen::ui {

struct PaletteCommand {
  QString id;
  QString title;
  QString description;
};

// Indices into `commands` of the rows that match `text` (trimmed, case-insensitive substring of
// title, id or description): rows whose title or id begins with it, then rows whose title or id
// holds it, then rows whose description alone holds it, each group in table order. An empty query
// matches every row in table order.
std::vector<std::size_t> matching_commands(const std::vector<PaletteCommand>& commands, const QString& text);

class ShortcutSearchPalette : public QDialog {
  Q_OBJECT

 public:
  static const std::vector<PaletteCommand> AVAILABLE_COMMANDS;

  explicit ShortcutSearchPalette(QWidget* parent = nullptr);

  // Opens over the pointer (150 px left of it, 50 px above) with an empty query and the full list.
  void show_at_cursor();
  void filter_commands(const QString& text);
  void execute_current();
  void on_item_double_clicked(QListWidgetItem* item);

  QLineEdit* search_input = nullptr;
  QListWidget* results_list = nullptr;

 Q_SIGNALS:
  void tool_selected(const QString& command_id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace corvalen::ui
