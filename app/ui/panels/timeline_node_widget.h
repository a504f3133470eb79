#pragma once
// One tile of the history timeline: a feature's pictograph and name, active or rolled back; an active
// feature whose last compute failed shows it, with its name and error as the tool tip.
#include <QFrame>
#include <QString>

class QLabel;
class QMenu;

namespace corvalen {
class BaseFeature;
}

namespace corvalen::ui {

class TimelineNodeWidget : public QFrame {
  Q_OBJECT

 public:
  // Copies what the tile shows; the tile keeps the feature's id, never the feature itself.
  TimelineNodeWidget(const BaseFeature& feature, int index, bool is_active, QWidget* parent = nullptr);

  QString feature_id;
  QString feature_name;
  int index = 0;
  bool is_active = true;
  QString error_message;  // empty when the feature's last compute succeeded

  bool shows_failure() const { return is_active && !error_message.isEmpty(); }
  // "{name} failed: {error}", the tip of a tile that shows a failure.
  QString failure_tip() const;
  void update_style();

 Q_SIGNALS:
  void clicked(const QString& feature_id);
  void double_clicked(const QString& feature_id);
  void roll_to_here(int marker_index);
  void delete_requested(int feature_index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The tile's tip (a failure's) and the name label's (a cut name's whole text).
  void update_tips();

  QLabel* icon_label_ = nullptr;
  QLabel* name_label_ = nullptr;
};

// The tile's context menu ("Edit {name}", "Roll History Marker Here", "Delete Feature"), its entries
// wired to the tile's signals. The caller owns the menu unless `parent` does.
QMenu* create_timeline_node_menu(TimelineNodeWidget& node, QWidget* parent);

}  // namespace corvalen::ui
