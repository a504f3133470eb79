#pragma once
// A check box whose text wraps onto further lines when the box is narrower than its text.
#include <QCheckBox>

namespace corvalen::ui {

class WrappingCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Every line of the text toggles the box, not only the first.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  // The text's room when the box is `width` pixels wide.
  QRect text_rect(int width, int height) const;
};

}  // namespace corvalen::ui
