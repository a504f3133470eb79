#pragma once
// One captioned group of ribbon buttons that can fold its trailing buttons into a "More ▼" drop-down.
#include <vector>

#include <QList>
#include <QWidget>

class QLabel;
class QFrame;

namespace corvalen::ui {

class RibbonMenuButton;

class RibbonGroup : public QWidget {
  Q_OBJECT

 public:
  RibbonGroup(const QString& title, const QList<QWidget*>& buttons, QWidget* parent = nullptr);

  // The group's width with its first k buttons shown, for k = 0 up to the button count.
  std::vector<int> widths() const;
  // Shows the first `count` buttons; the others are reachable through `more_button`, shown only then.
  void show_leading(int count);
  int shown_count() const { return shown_; }
  const QList<QWidget*>& buttons() const { return buttons_; }

  // Lists the folded buttons' commands: a menu button's items as they are, a button as one item that clicks it.
  RibbonMenuButton* more_button = nullptr;

 private:
  void fill_more_menu();

  QString title_;
  QList<QWidget*> buttons_;
  int shown_ = 0;
  QWidget* group_ = nullptr;
  QLabel* caption_ = nullptr;
  QFrame* separator_ = nullptr;
};

}  // namespace corvalen::ui
