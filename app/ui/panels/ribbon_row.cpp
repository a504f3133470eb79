/*
 * Lays ribbon groups side by side and refolds them to the width at hand whenever the row is
 * resized or shown. fit() collects the groups' possible widths, lets fit_ribbon_groups() choose a
 * button count for each, applies the counts through show_leading() and then sizes the row itself.
 * Pinned widgets stand outside the scroll area and take no part in the folding.
 */
#include "ui/panels/ribbon_row.h"

#include <algorithm>
#include <vector>

#include <QHBoxLayout>
#include <QScrollArea>

#include "ui/panels/ribbon_fit.h"
#include "ui/panels/ribbon_group.h"

namespace corvalen::ui {
namespace {

constexpr int kRowMargin = 6;
constexpr int kGroupSpacing = 6;

}  // namespace

// The groups stand in a scroll area as the last resort of a window narrower than even the folded row.
RibbonRow::RibbonRow(const QList<RibbonGroup*>& groups, const QList<QWidget*>& pinned, QWidget* parent)
    : QWidget(parent), groups_(groups) {
  auto* row = new QWidget;
  auto* row_layout = new QHBoxLayout(row);
  row_layout->setContentsMargins(kRowMargin, 4, kRowMargin, 0);
  row_layout->setSpacing(kGroupSpacing);
  for (RibbonGroup* group : groups) row_layout->addWidget(group);
  row_layout->addStretch();
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("RibbonGroups"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_->setStyleSheet(QStringLiteral(
      "QScrollArea#RibbonGroups, QScrollArea#RibbonGroups > QWidget > QWidget { background: transparent; } "
      "QScrollBar:horizontal { height: 10px; background: #1e1f22; } "
      "QScrollBar::handle:horizontal { background: #8a8d96; min-width: 40px; border-radius: 4px; }"));
  // The scroll area takes ownership of the row. Its widgetResizable is left at the default, off,
  // so the size that fit() sets is kept.
  scroll_->setWidget(row);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 6, 0);
  layout->setSpacing(6);
  layout->addWidget(scroll_, 1);
  for (QWidget* group : pinned) layout->addWidget(group);
}

void RibbonRow::fit() {
  std::vector<std::vector<int>> widths;
  widths.reserve(static_cast<std::size_t>(groups_.size()));
  for (const RibbonGroup* group : groups_) widths.push_back(group->widths());
  // The space no group's width covers: both side margins and one gap between neighbours, so 12 + 6
  // * 2 = 24 px for three groups.
  const int gaps = 2 * kRowMargin + kGroupSpacing * (static_cast<int>(groups_.size()) - 1);
  const std::vector<int> shown = fit_ribbon_groups(widths, gaps, scroll_->width());
  int total = gaps;
  for (int g = 0; g < groups_.size(); ++g) {
    const auto index = static_cast<std::size_t>(g);
    groups_[g]->show_leading(shown[index]);
    // A group's widths are indexed by its shown button count, so the count must lie between 0 and
    // the number of its buttons; show_leading() clamps it, this lookup does not.
    total += widths[index][static_cast<std::size_t>(shown[index])];
  }
  // Sized here, not by the scroll area: the row's size hint follows hidden buttons only events later.
  QWidget* row = scroll_->widget();
  // A row of 700 px fills a viewport of 900, but keeps its 700 in a viewport of 500, where the
  // scroll bar then appears.
  row->resize(std::max(total, scroll_->viewport()->width()),
              std::max(row->minimumSizeHint().height(), scroll_->viewport()->height()));
}

void RibbonRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fit();
}

void RibbonRow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fit();
}

}  // namespace corvalen::ui
