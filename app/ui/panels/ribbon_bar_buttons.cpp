/*
 * Builds the ribbon's large buttons and styles them from the rules kept here. Both button classes
 * go through set_up_large_button and differ in their widths and in the style they pass. A menu
 * button opens its menu on a click until set_main_item splits it, after which its main part
 * triggers the given item. Items carry a callback, so the code that fills a menu decides what a
 * choice does.
 */
#include "ui/panels/ribbon_bar_buttons.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "ui/look/cad_icons.h"
#include "ui/panels/ribbon_group.h"

namespace corvalen::ui {
namespace {

// Normal, hover, checked (buttons only), pressed and menu-indicator (menu buttons only) rules.
QString large_button_style(bool checkable_look, bool menu_indicator) {
  // Between rules that match equally, the later one wins. Pressed must therefore follow hover and
  // checked, since a pressed button is usually hovered too, and checked follows hover so that the
  // active tool keeps its blue under the pointer.
  QString style = QStringLiteral(
      "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 5px; "
      "padding: 3px 6px; font-size: 9pt; font-weight: 600; color: #e4e4ec; }\n"
      "QToolButton:hover { background: #383a42; border: 1px solid #525560; color: #ffffff; }\n");
  if (checkable_look)
    style += QStringLiteral("QToolButton:checked { background: #0d4e7a; border: 1.5px solid #00a2ff; color: #ffffff; }\n");
  style += QStringLiteral("QToolButton:pressed { background: #007acc; border: 1.5px solid #00a2ff; color: #ffffff; }\n");
  if (menu_indicator)
    style += QStringLiteral(
        "QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: bottom right; "
        "position: relative; bottom: 3px; right: 4px; }\n");
  return style;
}

constexpr const char* kMenuStyle = R"QSS(
QMenu {
    background: #25262a; color: #e4e4ec; border: 1px solid #4a4d55; padding: 6px;
    font-size: 9.5pt; font-weight: 500;
}
QMenu::item { padding: 8px 30px 8px 14px; border-radius: 4px; }
QMenu::item:selected { background: #007acc; color: #ffffff; }
QMenu::separator { height: 1px; background: #3e4148; margin: 4px 8px; }
)QSS";

// The arrow part of a split button: a narrow strip right of a thin divider.
constexpr const char* kSplitArrowStyle = R"QSS(
QToolButton::menu-button { background: transparent; border: none; border-left: 1px solid #3e414c; width: 14px; }
QToolButton::menu-button:hover { background: #454853; }
QToolButton::menu-arrow { image: url(:/look/arrow_down.xpm); width: 8px; height: 8px; }
)QSS";

constexpr const char* kCancelStyle = R"QSS(
QPushButton {
    background: #7b1d1d; border: 1px solid #d32f2f; border-radius: 6px; padding: 8px 18px;
    color: #ffffff; font-weight: bold; font-size: 9.5pt;
}
QPushButton:hover { background: #a82020; border: 1px solid #ef5350; }
QPushButton:pressed { background: #5c0f0f; }
)QSS";

constexpr const char* kFinishStyle = R"QSS(
QPushButton {
    background: #2e7d32; border: 1px solid #4caf50; border-radius: 6px; padding: 8px 22px;
    color: #ffffff; font-weight: bold; font-size: 9.5pt;
}
QPushButton:hover { background: #388e3c; border: 1px solid #81c784; }
QPushButton:pressed { background: #1b5e20; }
)QSS";

// Icon, caption placement and sizing shared by both large button kinds.
void set_up_large_button(QToolButton& button, const QString& caption, const QString& icon_key,
                         const QString& tooltip, int min_width, int extra_width, const QString& style) {
  button.setText(caption);
  button.setIcon(create_cad_icon(icon_key, 56));
  button.setIconSize(QSize(36, 36));
  button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  button.setMinimumSize(min_width, 68);
  if (!tooltip.isEmpty()) button.setToolTip(tooltip);
  button.setStyleSheet(style);
  // The size hint depends on caption, icon and style, so it is read after all three are set. With
  // a minimum of 80 and 6 extra, a hint of 90 gives 96, while a hint of 60 gives 66 and stays at
  // 80.
  button.setMinimumSize(std::max(min_width, button.sizeHint().width() + extra_width), 68);
}

}  // namespace

RibbonButton::RibbonButton(const QString& caption, const QString& icon_key, const QString& tooltip, QWidget* parent)
    : QToolButton(parent) {
  set_up_large_button(*this, caption, icon_key, tooltip, 80, 6, large_button_style(true, false));
}

RibbonMenuButton::RibbonMenuButton(const QString& caption, const QString& icon_key, const QString& tooltip,
                                   QWidget* parent)
    : QToolButton(parent), menu(new QMenu(this)) {
  set_up_large_button(*this, caption, icon_key, tooltip, 82, 8, large_button_style(false, true));
  setPopupMode(QToolButton::InstantPopup);
  menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
  // setMenu does not take ownership; the menu is freed with the button because the button is its
  // parent.
  setMenu(menu);
  // The open menu holds the pointer, so the button hears no leave when the pointer moved off meanwhile.
  connect(menu, &QMenu::aboutToHide, this, [this] {
    // The menu is still open during aboutToHide, so the check waits for the event loop. It is
    // dropped if the button is destroyed first.
    QTimer::singleShot(0, this, [this] {
      const bool under = rect().contains(mapFromGlobal(QCursor::pos()));
      if (under == underMouse()) return;
      setAttribute(Qt::WA_UnderMouse, under);
      update();
    });
  });
}

QAction* RibbonMenuButton::add_action_item(const QString& text, const QString& icon_key,
                                           std::function<void()> callback) {
  // The action belongs to the button, as addAction leaves ownership alone. The callback must not
  // be empty, because calling an empty std::function throws.
  auto* action = new QAction(text, this);
  if (!icon_key.isEmpty()) action->setIcon(create_cad_icon(icon_key, 32));
  connect(action, &QAction::triggered, this, [callback = std::move(callback)] { callback(); });
  menu->addAction(action);
  return action;
}

void RibbonMenuButton::set_main_item(QAction* item) {
  setPopupMode(QToolButton::MenuButtonPopup);
  // Appended, because setting the arrow rules alone would discard the large button's look.
  setStyleSheet(styleSheet() + QString::fromLatin1(kSplitArrowStyle));
  // Connections add up, so call this once per button; a second call would make one click trigger
  // both items.
  connect(this, &QToolButton::clicked, item, &QAction::trigger);
}

RibbonGroup* create_ribbon_group(const QString& title, const QList<QWidget*>& buttons) {
  return new RibbonGroup(title, buttons);
}

QPushButton* create_exit_sketch_button(const QString& caption, bool finish) {
  // Created without a parent, so the caller must place it in a widget that will own it.
  auto* button = new QPushButton(caption);
  button->setFixedHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QString::fromLatin1(finish ? kFinishStyle : kCancelStyle));
  return button;
}

}  // namespace corvalen::ui
