#pragma once
// A push button that takes no width from its text: a text wider than the button is shown cut with "…" (at the
// end, or in the middle where the end tells texts apart), and the whole text is the button's tool tip.
#include <QPushButton>

namespace corvalen::ui {

class ElidingButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ElidingButton(const QString& text, QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

  // The text as drawn now.
  QString shown_text() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Qt::TextElideMode mode_;
};

}  // namespace corvalen::ui
