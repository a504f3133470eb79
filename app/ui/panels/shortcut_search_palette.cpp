/*
 * Offers a popup that filters the command table while the user types. Each change of the text
 * rebuilds listed_ from the table, ranks it with matching_commands() and refills the list, whose
 * items carry their command ids. Enter or a double click emits the id through tool_selected and
 * closes the dialog. The dialog itself handles the arrow keys and Escape, which the search field
 * passes on, so focus can stay in that field.
 */
#include "ui/panels/shortcut_search_palette.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/command_table.h"

namespace corvalen::ui {
namespace {

constexpr const char* kPaletteStyle = R"QSS(
QDialog { background-color: #252526; border: 1px solid #007acc; border-radius: 6px; }
QLineEdit {
    background-color: #1e1e1e; color: #ffffff; font-size: 11pt; padding: 8px 10px;
    border: 1px solid #3e3e42; border-radius: 4px;
}
QListWidget {
    background-color: #1e1e1e; color: #cccccc; border: 1px solid #333333; border-radius: 4px; outline: none;
    padding: 0px 2px;
}
QListWidget::item { padding: 6px 4px; border-radius: 3px; }
QListWidget::item:selected { background-color: #007acc; color: #ffffff; }
)QSS";

}  // namespace

std::vector<PaletteCommand> palette_commands(const CommandTable& table, Listed when) {
  std::vector<PaletteCommand> entries;
  for (const CommandRow& row : table.rows())
    if (row.texts.listed == when)
      entries.push_back(
          {qt_text(row.id), qt_text(row.texts.palette_title), qt_text(row.texts.palette_description)});
  return entries;
}

QPoint palette_top_left(const QPoint& pointer, const QSize& size, const QRect& screen) {
  const QPoint wanted = pointer - QPoint(150, 50);
  // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919, a pointer at x
  // = 1900 wants 1750 and a 360 px palette gets 1919 + 1 - 360 = 1560. The inner max keeps the
  // upper bound from falling below the lower one, which std::clamp does not allow; a palette
  // larger than the screen is then aligned to its left or top edge.
  return {std::clamp(wanted.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())),
          std::clamp(wanted.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()))};
}

std::vector<std::size_t> matching_commands(const std::vector<PaletteCommand>& commands, const QString& text) {
  const QString query = text.trimmed().toLower();
  // A row's rank: 0 when its name begins with the query, 1 when its name holds it, 2 when only its
  // description does; the title and the command id both count as the name.
  const auto rank = [&query](const PaletteCommand& command) -> std::optional<int> {
    const QString title = command.title.toLower();
    const QString id = command.id.toLower();
    // An empty query is a prefix of every string, so it gives rank 0 here and leaves the order
    // untouched. Ids aside, "ext" ranks the title "Extrude" 0, the title "Text" 1, and a row with
    // "extend" only in its description 2.
    if (title.startsWith(query) || id.startsWith(query)) return 0;
    if (title.contains(query) || id.contains(query)) return 1;
    if (command.description.toLower().contains(query)) return 2;
    return std::nullopt;
  };
  std::vector<std::pair<int, std::size_t>> ranked;
  for (std::size_t i = 0; i < commands.size(); ++i)
    if (const std::optional<int> r = rank(commands[i])) ranked.emplace_back(*r, i);
  // Only the ranks are compared, so the sort has to be stable: rows of equal rank keep the order
  // they have in `commands`.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> rows;
  rows.reserve(ranked.size());
  for (const auto& [r, index] : ranked) rows.push_back(index);
  return rows;
}

// Qt::Popup makes a mouse press outside the palette close it. The table is kept by reference and
// read again at each filtering, not copied here.
ShortcutSearchPalette::ShortcutSearchPalette(const CommandTable& commands, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), commands_(commands) {
  setFixedSize(360, 260);
  setStyleSheet(QString::fromLatin1(kPaletteStyle));
  search_input = new QLineEdit(this);
  search_input->setPlaceholderText("Search all tools (or press Esc to exit)...");
  results_list = new QListWidget(this);
  // Rows wrap inside the palette's fixed width instead of scrolling sideways; the rows' side padding is split
  // between the list and the rows, as a row's own padding is not left out of the width its text wraps in.
  results_list->setWordWrap(true);
  results_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  results_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  results_list->setTextElideMode(Qt::ElideNone);
  results_list->setResizeMode(QListView::Adjust);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(6);
  layout->addWidget(search_input);
  layout->addWidget(results_list);

  connect(search_input, &QLineEdit::textChanged, this, &ShortcutSearchPalette::filter_commands);
  connect(search_input, &QLineEdit::returnPressed, this, &ShortcutSearchPalette::execute_current);
  connect(results_list, &QListWidget::itemDoubleClicked, this, &ShortcutSearchPalette::on_item_double_clicked);
  // Fills the list for the first time, since textChanged has not fired for a field that was empty
  // from the start.
  filter_commands("");
}

void ShortcutSearchPalette::show_at_cursor() {
  const QPoint pointer = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  // No screen contains the pointer when it lies in a gap between monitors, so the primary screen
  // stands in.
  if (!screen) screen = QGuiApplication::primaryScreen();
  move(palette_top_left(pointer, size(), screen->availableGeometry()));
  search_input->clear();
  search_input->setFocus();
  // clear() emits textChanged only if there was text to remove, so the list is refilled
  // explicitly. This also resets the selection to the first row.
  filter_commands("");
  show();
}

void ShortcutSearchPalette::filter_commands(const QString& text) {
  listed_ = palette_commands(commands_, Listed::always);
  if (sketch_open_) {
    // Sketch rows are appended after the permanent ones, so among matches of equal rank the
    // permanent commands come first.
    const std::vector<PaletteCommand> sketch = palette_commands(commands_, Listed::while_sketching);
    listed_.insert(listed_.end(), sketch.begin(), sketch.end());
  }
  results_list->clear();
  // The returned indices point into listed_ as it was just rebuilt, so the two must come from the
  // same pass.
  for (const std::size_t row : matching_commands(listed_, text)) {
    const PaletteCommand& command = listed_[row];
    // Passing the list as parent appends the item and hands it over, so the clear() above also
    // deletes the items of the previous query.
    auto* item = new QListWidgetItem(command.title + "  —  " + command.description, results_list);
    item->setData(Qt::UserRole, command.id);
  }
  // Selecting the best match at once lets Enter run it without an arrow key first.
  if (results_list->count() > 0) results_list->setCurrentRow(0);
}

// Filters again with the text already typed, so an open palette gains or loses the sketch rows
// without losing its query.
void ShortcutSearchPalette::set_sketch_open(bool open) {
  sketch_open_ = open;
  filter_commands(search_input->text());
}

void ShortcutSearchPalette::execute_current() {
  QListWidgetItem* item = results_list->currentItem();
  // With no matches there is no current item, so Enter does nothing and the palette stays open.
  if (item == nullptr) return;
  emit tool_selected(item->data(Qt::UserRole).toString());
  accept();
}

void ShortcutSearchPalette::on_item_double_clicked(QListWidgetItem* item) {
  emit tool_selected(item->data(Qt::UserRole).toString());
  accept();
}

void ShortcutSearchPalette::keyPressEvent(QKeyEvent* event) {
  const int count = results_list->count();
  switch (event->key()) {
    case Qt::Key_Down:
      if (count > 0) results_list->setCurrentRow((results_list->currentRow() + 1) % count);
      return;
    case Qt::Key_Up:
      // Adding count keeps the left side from going negative, as -1 % 5 is -1 in C++: with five
      // rows, Up from row 0 gives (0 - 1 + 5) % 5 = 4. Down wraps from row 4 to row 0.
      if (count > 0) results_list->setCurrentRow((results_list->currentRow() - 1 + count) % count);
      return;
    case Qt::Key_Escape:
      reject();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace corvalen::ui
