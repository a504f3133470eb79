#pragma once
// The S-key command palette: a frameless popup that filters the command table's palette rows as the user types.
#include <vector>

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace corvalen::ui {

class CommandTable;
enum class Listed;

struct PaletteCommand {
  QString id;
  QString title;
  QString description;
};

// The palette entries of the table's rows listed `when`, in table order.
std::vector<PaletteCommand> palette_commands(const CommandTable& table, Listed when);

// Indices into `commands` of the rows that match `text` (trimmed, case-insensitive substring of
// title, id or description): rows whose title or id begins with it, then rows whose title or id
// holds it, then rows whose description alone holds it, each group in table order. An empty query
// matches every row in table order.
std::vector<std::size_t> matching_commands(const std::vector<PaletteCommand>& commands, const QString& text);

// The palette's top-left corner: 150 px left of and 50 px above the pointer, moved as little as needed to keep
// the palette of `size` inside `screen`.
QPoint palette_top_left(const QPoint& pointer, const QSize& size, const QRect& screen);

class ShortcutSearchPalette : public QDialog {
  Q_OBJECT

 public:
  // Lists the rows of `commands`, which must outlive the palette.
  explicit ShortcutSearchPalette(const CommandTable& commands, QWidget* parent = nullptr);

  // Opens over the pointer (150 px left of it, 50 px above) with an empty query and the full list.
  void show_at_cursor();
  void filter_commands(const QString& text);
  void execute_current();
  void on_item_double_clicked(QListWidgetItem* item);
  // Whether the sketch commands are listed.
  void set_sketch_open(bool open);

  QLineEdit* search_input = nullptr;
  QListWidget* results_list = nullptr;

 Q_SIGNALS:
  void tool_selected(const QString& command_id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const CommandTable& commands_;
  bool sketch_open_ = false;
  std::vector<PaletteCommand> listed_;
};

}  // namespace corvalen::ui
