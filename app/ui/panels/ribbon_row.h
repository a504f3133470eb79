#pragma once
// A ribbon tab's row of groups that folds trailing buttons into drop-downs so every command stays one click away.
#include <QList>
#include <QWidget>

class QScrollArea;

namespace corvalen::ui {

class RibbonGroup;

class RibbonRow : public QWidget {
  Q_OBJECT

 public:
  // `pinned` groups stand at the right and never fold.
  explicit RibbonRow(const QList<RibbonGroup*>& groups, const QList<QWidget*>& pinned = {},
                     QWidget* parent = nullptr);

  // Shows as many buttons of each group as the row's width holds.
  void fit();

  const QList<RibbonGroup*>& groups() const { return groups_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QList<RibbonGroup*> groups_;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace corvalen::ui
