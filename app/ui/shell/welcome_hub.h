#pragma once
// The welcome hub: a card over the central area offering a new design, open/import, tutorials and samples.
#include <optional>

#include <QFrame>

class QPushButton;

namespace corvalen {
struct SampleProject;
}

namespace corvalen::ui {

struct TutorialRecord;

// Size and place of the hub from its parent's size (absent without a parent) and its window's size.
QRect welcome_hub_geometry(std::optional<QSize> parent_size, QSize window_size);

class WelcomeHubOverlay : public QFrame {
  Q_OBJECT

 public:
  explicit WelcomeHubOverlay(QWidget* parent = nullptr);

  void center_in_parent();

  QPushButton* btn_close = nullptr;
  QPushButton* btn_new_project = nullptr;
  QPushButton* btn_open_project = nullptr;
  QPushButton* btn_quick_tutorial = nullptr;

 Q_SIGNALS:
  void new_project_requested();
  void open_project_requested();
  void sample_project_selected(const QString& sample_id);
  void tutorial_selected(const QString& tutorial_id);
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_ui();
  QWidget* build_header();
  QWidget* build_tutorial_card(const TutorialRecord& tutorial);
  QWidget* build_sample_card(const SampleProject& sample);
  void on_new_clicked();
  void on_close_clicked();
  void on_open_clicked();
  void on_sample_clicked(const QString& sample_id);
  void on_tutorial_clicked(const QString& tutorial_id);
};

}  // namespace corvalen::ui
