/*
 * Builds one captioned row of ribbon buttons that a caller can measure at each possible fold and
 * then set to one of them. widths() only measures, while show_leading() stores the chosen count in
 * shown_. That count decides which buttons are visible and which commands fill_more_menu() lists.
 * The drop-down is filled only when it is about to open, from the buttons' state at that moment.
 */
#include "ui/panels/ribbon_group.h"

#include <algorithm>
#include <cstddef>

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/panels/ribbon_bar_buttons.h"

namespace corvalen::ui {
namespace {

constexpr int kButtonSpacing = 3;
constexpr int kGroupMargin = 2;
constexpr int kSeparatorSpacing = 4;

// A hidden widget is not yet polished, and its size hint is then not in the font it will be drawn with.
int laid_out_width(const QWidget& widget) {
  widget.ensurePolished();
  return std::max(widget.sizeHint().width(), widget.minimumWidth());
}

// A caption without its drop-down mark, as the folded command is named in the drop-down and its tool tip.
QString plain_caption(const QString& caption) {
  QString text = caption;
  return text.remove(QStringLiteral("▼")).trimmed();
}

}  // namespace

RibbonGroup::RibbonGroup(const QString& title, const QList<QWidget*>& buttons, QWidget* parent)
    : QWidget(parent), title_(title), buttons_(buttons), shown_(static_cast<int>(buttons.size())) {
  group_ = new QWidget;
  auto* group_layout = new QVBoxLayout(group_);
  group_layout->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
  group_layout->setSpacing(2);
  auto* row = new QWidget;
  auto* row_layout = new QHBoxLayout(row);
  row_layout->setContentsMargins(0, 0, 0, 0);
  row_layout->setSpacing(kButtonSpacing);
  // Adding a button to the row's layout reparents it to `row`, so from here on the group owns the
  // buttons it was given.
  for (QWidget* button : buttons) row_layout->addWidget(button);
  more_button = new RibbonMenuButton(QStringLiteral("More ▼"), {}, {}, row);
  // laid_out_width() takes the larger of size hint and minimum width, so this minimum also counts
  // in widths().
  more_button->setMinimumWidth(more_button->sizeHint().width() + 8);
  more_button->hide();
  connect(more_button->menu, &QMenu::aboutToShow, this, &RibbonGroup::fill_more_menu);
  row_layout->addWidget(more_button);
  group_layout->addWidget(row);

  caption_ = new QLabel(title.toUpper());
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setStyleSheet("color: #82848c; font-size: 7.5pt; font-weight: bold; letter-spacing: 1px;");
  group_layout->addWidget(caption_);

  separator_ = new QFrame;
  separator_->setFrameShape(QFrame::VLine);
  separator_->setFrameShadow(QFrame::Plain);
  separator_->setStyleSheet("color: #333338;");

  auto* container_layout = new QHBoxLayout(this);
  container_layout->setContentsMargins(0, 0, 0, 0);
  container_layout->setSpacing(kSeparatorSpacing);
  container_layout->addWidget(group_);
  container_layout->addWidget(separator_);
}

std::vector<int> RibbonGroup::widths() const {
  // Must mirror the margins and spacings the constructor gives its layouts, or the widths reported
  // here differ from what is laid out.
  const int outside = 2 * kGroupMargin + kSeparatorSpacing + laid_out_width(*separator_);
  const int caption = laid_out_width(*caption_);
  std::vector<int> widths;
  int buttons = 0;
  for (int count = 0; count <= buttons_.size(); ++count) {
    // Running width of the first `count` buttons: for buttons 40 and 50 wide it goes 0, 40, then
    // 40 + 50 + 3 = 93, as a gap comes only before the second and later ones.
    if (count > 0) buttons += laid_out_width(*buttons_[count - 1]) + (count > 1 ? kButtonSpacing : 0);
    const bool folds = count < buttons_.size();
    // The drop-down takes room only while something is folded, so the widths need not rise
    // steadily: with those two buttons and a drop-down of 60, one button needs 40 + 60 + 3 = 103
    // but both need only 93.
    const int more = folds ? laid_out_width(*more_button) + (count > 0 ? kButtonSpacing : 0) : 0;
    widths.push_back(outside + std::max(caption, buttons + more));
  }
  return widths;
}

void RibbonGroup::show_leading(int count) {
  shown_ = std::clamp(count, 0, static_cast<int>(buttons_.size()));
  for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setVisible(i < shown_);
  const bool folds = shown_ < buttons_.size();
  if (folds) {
    QStringList names;
    for (int i = shown_; i < buttons_.size(); ++i)
      if (const auto* button = qobject_cast<const QAbstractButton*>(buttons_[i]))
        names << plain_caption(button->text());
    // The drop-down borrows the icon of the first folded button; when that widget is not a button,
    // the icon set earlier stays.
    if (const auto* first = qobject_cast<const QAbstractButton*>(buttons_[shown_])) more_button->setIcon(first->icon());
    more_button->setToolTip(QStringLiteral("More %1 commands: %2").arg(title_, names.join(QStringLiteral(", "))));
  }
  more_button->setVisible(folds);
}

void RibbonGroup::fill_more_menu() {
  QMenu* menu = more_button->menu;
  // clear() deletes actions this menu owns, but those borrowed from a menu button's own menu are
  // only taken out and live on there.
  menu->clear();
  for (int i = shown_; i < buttons_.size(); ++i) {
    if (i > shown_) menu->addSeparator();
    if (auto* menu_button = qobject_cast<RibbonMenuButton*>(buttons_[i])) {
      menu->addActions(menu_button->menu->actions());
    } else if (auto* button = qobject_cast<QAbstractButton*>(buttons_[i])) {
      QAction* action = menu->addAction(button->icon(), plain_caption(button->text()));
      action->setCheckable(button->isCheckable());
      action->setChecked(button->isChecked());
      // Choosing the item clicks the real button, hidden or not, so the button's own connections
      // do the work. Setting the check mark above emits no triggered signal and so clicks nothing.
      connect(action, &QAction::triggered, button, &QAbstractButton::click);
    }
  }
}

}  // namespace corvalen::ui
