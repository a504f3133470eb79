#pragma once
// A fixed square widget showing the brand emblem with its badge and accents.
#include <QWidget>

namespace corvalen::ui {

class EmblemBadgeWidget : public QWidget {
  Q_OBJECT

 public:
  explicit EmblemBadgeWidget(int size = 64, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvalen::ui
