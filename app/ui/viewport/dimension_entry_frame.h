#pragma once
// The small frame that floats next to the mouse inside the viewport while a sketch dimension is
// created or edited: a title, one or two millimetre fields, a driven check box and two buttons.
// Committing changes the geometry through the sketch manager (when driving), adds or updates the
// dimension as one undo step, hides the frame and emits applied().
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QFrame>
#include <QPoint>

#include "core/sketcher/sketch_manager.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvalen::ui {

// What the frame sizes for a picked entity: a rectangle, centre rectangle, circle, line or arc, a
// rectangle's edge giving its rectangle; empty for a point, a polygon (or its edge), a slot, an ellipse
// or a text, which have no size the frame can set.
SketchEntity sized_target(const SketchEntity& entity, const SketchManager& sketch);

class DimensionHUDOverlay : public QFrame {
  Q_OBJECT

 public:
  explicit DimensionHUDOverlay(QWidget* viewport);

  DimensionPtr target_dimension;
  std::optional<std::pair<SketchEntity, SketchEntity>> target_pair;
  SketchEntity target_entity;
  std::optional<UV> target_pos_uv;
  SketchManager* sketch_manager = nullptr;
  bool clicked_line_is_vertical = false;
  std::vector<std::pair<std::string, QDoubleSpinBox*>> spinboxes;

  QLabel* title_lbl = nullptr;
  QVBoxLayout* fields_layout = nullptr;
  QCheckBox* chk_driven = nullptr;
  QPushButton* btn_cancel = nullptr;
  QPushButton* btn_apply = nullptr;

  // Click positions are viewport coordinates in logical pixels.
  void show_for_dimension(const DimensionPtr& dimension, SketchManager& sketch, const QPoint& click);
  // Opens only on an entity the frame can size (sized_target); false, with the frame left as it was,
  // for any other.
  bool show_for_entity(const SketchEntity& entity, SketchManager& sketch, const QPoint& click,
                       std::optional<UV> pos_uv = std::nullopt);
  void show_for_entity_pair(const SketchEntity& entity1, const SketchEntity& entity2, double distance,
                            SketchManager& sketch, const QPoint& click, std::optional<UV> pos_uv = std::nullopt);
  void commit();
  // Hides the frame and forgets its sketch and targets (the sketch they belong to is ending or changed).
  void release_sketch();

 Q_SIGNALS:
  void applied();
  // A driving value that was refused (the sketch manager cannot reach it, or reaching it would change
  // another driving dimension); nothing was changed and the frame stays open.
  void edit_refused(const QString& message);
  // After applied(): the value was reached only in part (a fillet radius that does not fit); the sentence
  // gives what was made.
  void edit_reduced(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _on_driven_toggled(bool checked);
  void begin_opening(SketchManager& sketch, bool driven_checked, bool driven_enabled);
  QDoubleSpinBox* add_field(const QString& label, const std::string& key, double minimum, double value,
                            int decimals = 2);
  // Sized to this opening's title and fields.
  void fit_to_content();
  void place_and_show(const QPoint& click, int width, QDoubleSpinBox* focus);
  void set_title(const QString& text, bool driving);
  bool pair_is_body_edge() const;
  std::optional<double> field(const std::string& key) const;
  void clear_targets();
  // Emits edit_reduced(note) after applied() when the note is not empty.
  void finish(const std::string& note);
  void commit_dimension(SketchManager& sketch, bool driven);
  void commit_pair(SketchManager& sketch, bool driven);
  void commit_entity(SketchManager& sketch, bool driven);
};

}  // namespace corvalen::ui
