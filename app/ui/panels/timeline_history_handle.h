#pragma once
// The orange rollback marker of the timeline, dragged left or right to move the document's marker.
#include <QFrame>

class QLabel;

namespace corvalen::ui {

class TimelineBar;

class TimelineHistoryHandle : public QFrame {
  Q_OBJECT

 public:
  TimelineHistoryHandle(TimelineBar* parent_timeline, QWidget* parent);

  TimelineBar* parent_timeline = nullptr;
  bool is_dragging = false;

  // The timeline's marker index for x in the node row; 0 without a timeline.
  int calc_index_from_x(double x) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void set_dragged_look(bool dragged);

  QLabel* grip_ = nullptr;
  QFrame* stem_ = nullptr;
  QFrame* foot_ = nullptr;
};

}  // namespace corvalen::ui
