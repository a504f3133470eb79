/*
 * Draws the timeline's rollback marker from three stacked parts and turns a left-button drag into
 * marker changes. A press starts the drag and grabs the mouse, each move asks the timeline which
 * index lies under the pointer and passes it to the document, and a release ends the drag. The
 * handle does not reposition itself: the timeline puts it in its new place when it refreshes.
 */
#include "ui/panels/timeline_history_handle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/document/document.h"
#include "ui/look/ui_fonts.h"
#include "ui/panels/timeline_bar.h"

namespace corvalen::ui {

TimelineHistoryHandle::TimelineHistoryHandle(TimelineBar* timeline, QWidget* parent)
    : QFrame(parent), parent_timeline(timeline) {
  setFixedSize(14, 44);
  setCursor(Qt::SizeHorCursor);
  setToolTip(QStringLiteral("History Marker: Drag left or right to roll back or forward history"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  grip_ = new QLabel(QStringLiteral("◀▶"), this);
  grip_->setAlignment(Qt::AlignCenter);
  grip_->setFixedHeight(12);
  stem_ = new QFrame(this);
  stem_->setFixedWidth(4);
  foot_ = new QFrame(this);
  foot_->setFixedHeight(5);
  layout->addWidget(grip_);
  layout->addWidget(stem_, 1, Qt::AlignHCenter);
  layout->addWidget(foot_);
  set_dragged_look(false);
}

int TimelineHistoryHandle::calc_index_from_x(double x) const {
  return parent_timeline ? parent_timeline->calc_index_from_x(x) : 0;
}

void TimelineHistoryHandle::set_dragged_look(bool dragged) {
  const QString fill = dragged ? QStringLiteral("#ffb74d") : QStringLiteral("#ff9800");
  const QString text = dragged ? QStringLiteral("#fff") : QStringLiteral("#111");
  grip_->setStyleSheet(
      QStringLiteral("background: %1; color: %2; border-radius: 2px; %3").arg(fill, text, ui_font_rule(6, QFont::Bold)));
  stem_->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(fill));
  foot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(fill));
}

void TimelineHistoryHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
  is_dragging = true;
  // Keeps the moves coming here after the pointer leaves this 14 px wide widget. It needs the
  // matching releaseMouse() on release, or other widgets would get no mouse events.
  grabMouse();
  set_dragged_look(true);
}

void TimelineHistoryHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!is_dragging || !parent_timeline || !parent_timeline->document) return;
  // The event's position is relative to the handle, and adding x() turns it into a position in the
  // node row. A handle at 196 with the pointer 7 px inside gives 203, and (203 - 4) / 96 = 2.07
  // rounds to marker 2.
  const int target = calc_index_from_x(x() + event->position().x());
  Document& document = *parent_timeline->document;
  // Moves within the same slot stop here, so the document is not set again for each pixel.
  if (target != document.timeline_index) document.set_timeline_index(target);
}

void TimelineHistoryHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!is_dragging) return QFrame::mouseReleaseEvent(event);
  is_dragging = false;
  releaseMouse();
  set_dragged_look(false);
}

}  // namespace corvalen::ui
