#pragma once
// A combo box that takes no width from its longest item: a current text wider than the box is shown cut with
// "…", and the whole text is the box's tool tip. Its list opens as wide as its longest item.
#include <QComboBox>

namespace corvalen::ui {

class ElidingComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);

  // The current text as drawn in the box's edit field now.
  QString shown_text() const;
  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void update_tool_tip();
};

}  // namespace corvalen::ui
