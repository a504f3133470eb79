#include "ui/wheel_needs_focus.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace corvalen::ui {
namespace {

// Lives as a child of its field; passes an unfocused field's wheel events on to the field's parents.
class WheelFocusFilter : public QObject {
 public:
  explicit WheelFocusFilter(QWidget* field) : QObject(field), field_(field) { field->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || event->type() != QEvent::Wheel || field_->hasFocus()) return false;
    event->ignore();  // an ignored wheel event propagates to the parent widget
    return true;
  }

 private:
  QWidget* field_;
};

}  // namespace

void take_wheel_only_with_focus(QWidget* field) {
  field->setFocusPolicy(Qt::StrongFocus);  // a wheel turn alone never gives the field focus
  new WheelFocusFilter(field);
}

}  // namespace corvalen::ui
