#pragma once
// The ribbon's large icon buttons, its drop-down menu buttons and its captioned button groups.
#include <functional>

#include <QList>
#include <QToolButton>

class QAction;
class QMenu;
class QPushButton;

namespace corvalen::ui {

// A large tool button: a 56 px painted icon shown at 36 px, the caption under it.
class RibbonButton : public QToolButton {
  Q_OBJECT

 public:
  RibbonButton(const QString& caption, const QString& icon_key, const QString& tooltip = {},
               QWidget* parent = nullptr);
};

// A large button that opens its drop-down menu at once and itself emits nothing, or a split button.
class RibbonMenuButton : public QToolButton {
  Q_OBJECT

 public:
  RibbonMenuButton(const QString& caption, const QString& icon_key, const QString& tooltip = {},
                   QWidget* parent = nullptr);

  // Appends an item (with a 32 px icon unless `icon_key` is empty) whose trigger runs `callback`.
  QAction* add_action_item(const QString& text, const QString& icon_key, std::function<void()> callback);
  // Makes the button a split button: its main part runs `item`, its arrow opens the menu.
  void set_main_item(QAction* item);

  QMenu* menu = nullptr;
};

class RibbonGroup;

// A button row over an upper-case caption, followed by a vertical separator line.
RibbonGroup* create_ribbon_group(const QString& title, const QList<QWidget*>& buttons);

// The red Cancel and green Finish buttons of the sketch workspace.
QPushButton* create_exit_sketch_button(const QString& caption, bool finish);

}  // namespace corvalen::ui
