#pragma once
// The tutorial coach: a card in the viewport's bottom-right corner that shows one tutorial step at a time.
#include <optional>

#include <QFrame>

#include "ui/shell/tutorials.h"

class QLabel;
class QPushButton;

namespace corvalen::ui {

class TutorialCoachOverlay : public QFrame {
  Q_OBJECT

 public:
  explicit TutorialCoachOverlay(QWidget* parent = nullptr);

  // Shows `record` from its first step, raised above its siblings and placed in the corner.
  void start_tutorial(const TutorialRecord& record);
  // Takes the height the content needs, then stands 18 px from the parent's right and bottom edges.
  void reposition_in_parent();
  void next_step();
  void prev_step();
  void close_tutorial();

  std::optional<TutorialRecord> current_tutorial;
  int current_step_index = 0;

  QLabel* lbl_tut_name = nullptr;
  QLabel* lbl_step_badge = nullptr;
  QPushButton* btn_close = nullptr;
  QLabel* lbl_step_title = nullptr;
  QLabel* lbl_instruction = nullptr;
  QPushButton* btn_auto_perform = nullptr;
  QPushButton* btn_prev = nullptr;
  QPushButton* btn_next = nullptr;

 Q_SIGNALS:
  void perform_step_requested(const QString& action_id);
  void tutorial_closed();

 protected:
  // Places the coach again whenever its parent changes size (a form opening beside the viewport).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_ui();
  void refresh_step_ui();
  void on_auto_perform_clicked();
};

// Top-left corner of a coach of `coach` size in a parent of `parent` size.
QPoint tutorial_coach_position(QSize parent, QSize coach);

}  // namespace corvalen::ui
