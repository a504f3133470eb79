#pragma once
// The history timeline: roll buttons, one tile per feature and the draggable rollback marker.
#include <functional>

#include <QList>
#include <QWidget>

#include "core/document/document.h"

class QHBoxLayout;
class QScrollArea;

namespace corvalen::ui {

class TimelineHistoryHandle;
class TimelineNodeWidget;

class TimelineBar : public QWidget {
  Q_OBJECT

 public:
  // Registers refresh_timeline with the document and shows it.
  explicit TimelineBar(Document& document, QWidget* parent = nullptr);

  Document* document = nullptr;
  QList<TimelineNodeWidget*> node_widgets;
  TimelineHistoryHandle* history_handle = nullptr;
  QScrollArea* scroll_area = nullptr;
  QWidget* node_container = nullptr;
  QHBoxLayout* nodes_layout = nullptr;
  // Asked before a tile's menu deletes the feature at this position; unset, the feature goes at once.
  std::function<bool(int feature_index)> confirm_delete;

  // A change callback that refreshes this bar while it lives (for a document that may outlive it).
  Document::ChangeCallback refresh_callback();

  void refresh_timeline();
  int calc_index_from_x(double x) const;

 public Q_SLOTS:
  void on_roll_first();
  void on_roll_prev();
  void on_roll_next();
  void on_roll_last();

 Q_SIGNALS:
  void edit_feature_requested(const QString& feature_id);

 protected:
  // Grows the bar by the row's horizontal scroll bar while it shows, so the bar never covers the tiles.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool shows_same_history() const;
  void restyle_same_history();
  void rebuild();
  void show_empty_history();
  // Takes every item but the marker out of the row and schedules its widget for deletion.
  void discard_row();
  TimelineNodeWidget* build_node(const BaseFeature& feature, int index, bool active);
};

}  // namespace corvalen::ui
