#pragma once
// The inspector's frame around the open form, made once: the header with title, badge and close button,
// the error banner, the scrolled body that holds the form, and the footer with Cancel and OK.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

class QScrollArea;
class QVBoxLayout;

namespace corvalen::ui {

struct InspectorFrame {
  QFrame* header_card = nullptr;
  QLabel* title_label = nullptr;
  QLabel* badge_label = nullptr;
  QPushButton* btn_close = nullptr;
  QFrame* error_banner_frame = nullptr;
  QLabel* lbl_error_banner = nullptr;
  QScrollArea* scroll_area = nullptr;
  QWidget* body_widget = nullptr;
  QVBoxLayout* body_layout = nullptr;
  QFrame* footer_frame = nullptr;
  QPushButton* btn_cancel = nullptr;
  QPushButton* btn_ok = nullptr;
};

}  // namespace corvalen::ui
