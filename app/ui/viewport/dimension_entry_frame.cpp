/*
 * Runs the floating size entry from opening to commit. Each opening sets the targets, resets the
 * rows and the check box through begin_opening(), adds fields under string keys and ends in
 * place_and_show(). Enter or the apply button calls commit(), which drops stale targets and hands
 * over to the dimension, pair or entity variant. A driving commit passes through
 * apply_driving_edit() first, and a refusal there leaves the frame open; otherwise finish()
 * recalculates, clears the targets, hides and signals. The targets and the spinboxes list link
 * opening and commit, so both must use the same field keys.
 */
#include "ui/viewport/dimension_entry_frame.h"

#include <algorithm>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sketcher/sketch_driving_edit.h"
#include "core/sketcher/sketch_shape_parts.h"
#include "ui/wheel_needs_focus.h"

namespace corvalen::ui {
namespace {

// The # selectors match the object names set in the constructor; renaming an object there without
// changing it here loses its style.
constexpr const char* frame_style =
    "QFrame#DimensionHUD { background-color: #1e2024; border: 2px solid #007acc; border-radius: 6px; }"
    "QLabel { color: #cccccc; font-size: 9pt; font-weight: bold; }"
    "QDoubleSpinBox { background-color: #2b2d32; color: #00e5ff; border: 1px solid #3e4149; border-radius: 4px;"
    " padding: 4px 6px; font-size: 10pt; font-weight: bold; }"
    "QDoubleSpinBox:focus { border: 1.5px solid #00a2ff; background-color: #33363d; }"
    "QPushButton { background-color: #007acc; color: white; font-weight: bold; font-size: 9pt; border: none;"
    " border-radius: 3px; padding: 4px 10px; }"
    "QPushButton:hover { background-color: #0098ff; }"
    "QPushButton#DimensionHUDCancel { background-color: #2e3036; color: #aaaaaa; }"
    "QCheckBox { color: #b0bec5; font-size: 8.5pt; font-weight: bold; spacing: 6px; }"
    "QCheckBox::indicator { width: 14px; height: 14px; border-radius: 3px; border: 1px solid #546e7a;"
    " background-color: #263238; }"
    "QCheckBox::indicator:checked { background-color: #8bc34a; border: 1px solid #8bc34a; }"
    "QCheckBox:disabled { color: #78909c; }";

constexpr const char* title_driving = "color: #00b4d8; font-size: 8.5pt; font-weight: bold;";
constexpr const char* title_driven = "color: #a5acb6; font-size: 8.5pt; font-weight: bold;";

// Millimetres. The two minimums bound the fields in show_for_entity() as well as the clamps at
// commit, so field and commit agree on what is allowed.
constexpr double max_size = 10000.0;
constexpr double min_size = 0.5;
constexpr double min_radius = 0.1;

// Rounds to two decimals, the precision the fields show by default, and turns a negative measure
// into 0: 12.346 becomes 1234.6, then 1235, then 12.35.
double rounded_non_negative(double value) { return std::max(0.0, std::nearbyint(value * 100.0) / 100.0); }

// The smallest size an edit of this dimension kind may set.
double floor_for(const std::string& dim_type) {
  // show_for_dimension() opens its field with a minimum of 0 for every kind, so this floor is what
  // keeps a size above zero: 0 typed for a "circle_d" is committed as 0.5, for an "arc_r" as 0.1.
  // Only a distance may really be 0.
  if (dim_type == "arc_r") return min_radius;
  if (dim_type == "distance") return 0.0;
  return min_size;
}

// An entity without a centre point counts as lying at the origin.
UV centre_or_origin(const SketchEntity& entity) { return _get_entity_center_point(entity).value_or(UV{}); }

// Runs a geometry edit, then adds the dimension inside it so that the commit is one undo step.
DimensionPtr add_dimension_after(SketchManager& sketch, bool edit_recorded, const SketchEntity& e1,
                                 const SketchEntity& e2, double value, bool driven, const std::string& kind,
                                 const UV& pos) {
  std::optional<SketchManager::CompositeEdit> one_step;
  // The composite edit is destroyed only after add_dimension() has returned, so the insertion lies
  // wholly inside it. Without a recorded edit there is nothing to join, and the optional stays
  // empty.
  if (edit_recorded) one_step.emplace(sketch);
  return sketch.add_dimension(e1, e2, value, driven, kind, pos);
}

}  // namespace

// The rows get a container and layout of their own, so that begin_opening() can empty them without
// touching the title, check box or buttons. The frame starts hidden and appears only through
// place_and_show().
DimensionHUDOverlay::DimensionHUDOverlay(QWidget* viewport) : QFrame(viewport) {
  setObjectName("DimensionHUD");
  setStyleSheet(frame_style);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->setSpacing(6);
  title_lbl = new QLabel("EDIT DIMENSION", this);
  title_lbl->setStyleSheet(title_driving);
  layout->addWidget(title_lbl);
  auto* fields = new QWidget(this);
  fields_layout = new QVBoxLayout(fields);
  fields_layout->setContentsMargins(0, 0, 0, 0);
  fields_layout->setSpacing(4);
  layout->addWidget(fields);
  chk_driven = new QCheckBox("Driven (Reference)", this);
  layout->addWidget(chk_driven);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  btn_cancel = new QPushButton("Esc", this);
  btn_cancel->setObjectName("DimensionHUDCancel");
  btn_apply = new QPushButton("Enter ✔", this);
  buttons->addWidget(btn_cancel);
  buttons->addWidget(btn_apply);
  layout->addLayout(buttons);
  connect(btn_cancel, &QPushButton::clicked, this, &QWidget::hide);
  connect(btn_apply, &QPushButton::clicked, this, &DimensionHUDOverlay::commit);
  connect(chk_driven, &QCheckBox::toggled, this, &DimensionHUDOverlay::_on_driven_toggled);
  hide();
}

void DimensionHUDOverlay::set_title(const QString& text, bool driving) {
  title_lbl->setText(text);
  title_lbl->setStyleSheet(driving ? title_driving : title_driven);
}

// Must run before add_field(), since it removes the rows of the previous opening and forgets their
// spin boxes.
void DimensionHUDOverlay::begin_opening(SketchManager& sketch, bool driven_checked, bool driven_enabled) {
  sketch_manager = &sketch;
  while (QLayoutItem* item = fields_layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // deleteLater() acts only once control is back in the event loop, so the old row is hidden
      // at once to keep it from showing beside the new ones.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands over the layout item but not its widget, so the two are released separately.
    delete item;
  }
  // The list holds plain pointers to the widgets just scheduled for deletion.
  spinboxes.clear();
  // Setting the box for a new opening is not a user's toggle; unblocked, it would run
  // _on_driven_toggled() and change the title.
  const bool was_blocked = chk_driven->blockSignals(true);
  chk_driven->setChecked(driven_checked);
  chk_driven->setEnabled(driven_enabled);
  chk_driven->blockSignals(was_blocked);
}

QDoubleSpinBox* DimensionHUDOverlay::add_field(const QString& label, const std::string& key, double minimum,
                                               double value, int decimals) {
  auto* caption = new QLabel(label);
  auto* spin = new QDoubleSpinBox;
  spin->setDecimals(decimals);
  // Decimals and range come before the value, because setValue() rounds and clamps to them: 0.2 in
  // a field with minimum 0.5 shows 0.50.
  spin->setRange(minimum, max_size);
  spin->setSuffix(" mm");
  spin->setValue(value);
  take_wheel_only_with_focus(spin);
  spin->installEventFilter(this);
  // Both the spin box and its inner editor are filtered, so Enter and Escape reach eventFilter()
  // whichever of them receives the key.
  if (QLineEdit* edit = spin->findChild<QLineEdit*>()) edit->installEventFilter(this);
  fields_layout->addWidget(caption);
  fields_layout->addWidget(spin);
  // Shown and styled now, so that this opening's layout counts them at their own size (a widget
  // added to a shown frame would appear only after the frame was measured).
  for (QWidget* widget : {static_cast<QWidget*>(caption), static_cast<QWidget*>(spin)}) {
    widget->show();
    widget->ensurePolished();
  }
  spinboxes.emplace_back(key, spin);
  return spin;
}

void DimensionHUDOverlay::fit_to_content() {
  // The fields' container learns of its new rows only when its layout request is handled, after
  // this opening; until then the frame would be measured with the rows of the previous one.
  fields_layout->invalidate();
  // The inner layout is settled before the outer one, because the frame's size hint is built from
  // that of the fields' container.
  fields_layout->activate();
  if (QWidget* fields = fields_layout->parentWidget()) fields->updateGeometry();
  layout()->invalidate();
  layout()->activate();
  resize(sizeHint());
}

// The width is the least room to reserve; a frame that turns out wider is placed by its real size.
// It must be fitted first, as the limits below use its final width and height.
void DimensionHUDOverlay::place_and_show(const QPoint& click, int width, QDoubleSpinBox* focus) {
  ensurePolished();
  fit_to_content();
  const QWidget* viewport = parentWidget();
  const int vw = viewport ? viewport->width() : width;
  const int vh = viewport ? viewport->height() : 200;
  // Starts 15 px right of the click and 40 px above it, at least 10 px from the left and top, then
  // pulls back from the far edges. In a viewport 800 wide with 240 reserved, a click at x = 700
  // gives 715, limited to 560.
  move(std::min(std::max(10, click.x() + 15), vw - std::max(width, this->width())),
       std::min(std::max(10, click.y() - 40), vh - std::max(200, height())));
  show();
  raise();
  if (focus) {
    focus->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first digit typed replaces the old value.
    focus->selectAll();
  }
}

void DimensionHUDOverlay::show_for_dimension(const DimensionPtr& dimension, SketchManager& sketch,
                                            const QPoint& click) {
  if (!dimension) return;
  target_dimension = dimension;
  // Exactly one of pair and entity is set beside the dimension. The pair also decides which title
  // _on_driven_toggled() restores.
  if (!is_empty(dimension->entity2)) {
    target_pair = std::pair{dimension->entity1, dimension->entity2};
    target_entity = {};
  } else {
    target_entity = dimension->entity1;
    target_pair.reset();
  }
  target_pos_uv = dimension->pos;
  // A driving dimension is editable without asking the sketch. A driven one that cannot drive
  // opens with the box checked and locked, so its commit stays on the driven path.
  const bool can_drive = !dimension->is_driven || sketch.can_be_driving(dimension->entity1, dimension->entity2);
  begin_opening(sketch, can_drive ? dimension->is_driven : true, can_drive);
  if (!can_drive)
    set_title("DRIVEN DIMENSION (REFERENCE)", false);
  else if (dimension->is_driven)
    set_title("DRIVEN DIMENSION", false);
  else
    set_title("EDIT DIMENSION", true);
  QDoubleSpinBox* spin = add_field("Value (mm):", "dimension_val", 0.0, rounded_non_negative(dimension->value));
  place_and_show(click, 240, spin);
}

// A line inside a container is judged by the container alone: a rectangle's edge gives the
// rectangle, while the edge of a container that is none of the sizable kinds gives an empty
// result, although the line itself has a length.
SketchEntity sized_target(const SketchEntity& entity, const SketchManager& sketch) {
  SketchEntity target = entity;
  if (entity_as<SketchLine>(entity))
    if (SketchEntity container = sketch.get_parent_container(entity); !is_empty(container)) target = container;
  const bool sizable = RectShape(target) || entity_as<SketchCircle>(target) || entity_as<SketchLine>(target) ||
                       entity_as<SketchArc>(target);
  return sizable ? target : SketchEntity{};
}

bool DimensionHUDOverlay::show_for_entity(const SketchEntity& entity, SketchManager& sketch, const QPoint& click,
                                         std::optional<UV> pos_uv) {
  // Resolved before any member changes, so that a false return leaves an open frame and its
  // targets intact.
  const SketchEntity target = sized_target(entity, sketch);
  if (is_empty(target)) return false;
  target_pair.reset();
  target_dimension = nullptr;
  if (pos_uv)
    target_pos_uv = pos_uv;
  else if (const PointPtr point = entity_as<SketchPoint>(entity))
    target_pos_uv = point->pos();
  else if (const ArcPtr arc = entity_as<SketchArc>(entity))
    target_pos_uv = arc->p2->pos();  // a fillet's label sits on the fillet
  else
    target_pos_uv = UV{};

  const LinePtr clicked_line = entity_as<SketchLine>(entity);
  // The target differs from the clicked entity only when an edge was replaced by its container. An
  // upright edge then stands for the height, which takes the focus here and becomes the dimension
  // in commit_entity().
  clicked_line_is_vertical = clicked_line && target != entity && is_upright(*clicked_line);
  target_entity = target;
  // The container is asked, not the clicked edge, since the dimension will be attached to it.
  const bool can_drive = sketch.can_be_driving(target);
  begin_opening(sketch, !can_drive, can_drive);

  QDoubleSpinBox* focus = nullptr;
  if (const RectShape rect(target); rect) {
    title_lbl->setText(rect.rect() ? "RECTANGLE DIMENSIONS" : "CENTER RECTANGLE");
    QDoubleSpinBox* width = add_field("Width (mm):", "rect_w", min_size, rect.width());
    QDoubleSpinBox* height = add_field("Height (mm):", "rect_h", min_size, rect.height());
    // Both sizes can be edited in one opening, but only the focused side will get a dimension.
    focus = clicked_line_is_vertical ? height : width;
  } else if (const CirclePtr circle = entity_as<SketchCircle>(target)) {
    title_lbl->setText("CIRCLE DIAMETER");
    focus = add_field("Diameter (mm):", "circle_d", min_size, 2.0 * circle->radius);
  } else if (const LinePtr line = entity_as<SketchLine>(target)) {
    title_lbl->setText("LINE LENGTH");
    focus = add_field("Length (mm):", "line_l", min_size, line->length());
  } else if (const ArcPtr arc = entity_as<SketchArc>(target)) {
    title_lbl->setText("FILLET / ARC RADIUS");
    focus = add_field("Radius (mm):", "arc_r", min_radius, arc->radius());
  }
  place_and_show(click, 220, focus);
  return true;
}

void DimensionHUDOverlay::show_for_entity_pair(const SketchEntity& entity1, const SketchEntity& entity2,
                                              double distance, SketchManager& sketch, const QPoint& click,
                                              std::optional<UV> pos_uv) {
  // The other two targets are emptied because commit() would prefer a leftover dimension to this
  // pair.
  target_entity = {};
  target_dimension = nullptr;
  target_pair = std::pair{entity1, entity2};
  target_pos_uv = pos_uv;
  const bool can_drive = sketch.can_be_driving(entity1, entity2);
  begin_opening(sketch, !can_drive, can_drive);
  if (!can_drive)
    set_title("OVER-CONSTRAINED • DRIVEN DIMENSION", false);
  else
    set_title(pair_is_body_edge() ? "DISTANCE TO BODY EDGE" : "DISTANCE BETWEEN ENTITIES", true);
  // The minimum is 0, so two entities may be brought together.
  QDoubleSpinBox* spin = add_field("Distance (mm):", "distance", 0.0, rounded_non_negative(distance));
  place_and_show(click, 240, spin);
}

bool DimensionHUDOverlay::pair_is_body_edge() const {
  // One projected entity, or one line with a source edge, is enough to name the pair a body edge.
  if (!target_pair) return false;
  const auto from_body = [](const SketchEntity& e) {
    const LinePtr line = entity_as<SketchLine>(e);
    return entity_is_projected(e) || (line && !line->source_edge_id.empty());
  };
  return from_body(target_pair->first) || from_body(target_pair->second);
}

// Changes only the title; the choice itself is read from the box at commit.
void DimensionHUDOverlay::_on_driven_toggled(bool checked) {
  if (checked)
    set_title("DRIVEN DIMENSION (REFERENCE)", false);
  else if (target_pair)
    set_title(pair_is_body_edge() ? "DISTANCE TO BODY EDGE" : "DISTANCE BETWEEN ENTITIES", true);
  else
    set_title("EDIT DIMENSION", true);
}

std::optional<double> DimensionHUDOverlay::field(const std::string& key) const {
  for (const auto& [name, spin] : spinboxes)
    if (name == key) {
      // Enter is caught by the event filter before the spin box handles it, so typed text may not
      // yet be its value; interpretText() takes it over first.
      spin->interpretText();
      return spin->value();
    }
  // No such field in this opening; callers then fall back to the current size.
  return std::nullopt;
}

void DimensionHUDOverlay::clear_targets() {
  target_dimension = nullptr;
  target_pair.reset();
  target_entity = {};
}

// Needs a sketch manager, which commit() has checked. The targets are cleared and the frame hidden
// before applied() goes out, so a slot may open the frame again without losing the new targets.
void DimensionHUDOverlay::finish(const std::string& note) {
  sketch_manager->recalculate_driven_dimensions();
  clear_targets();
  hide();
  Q_EMIT applied();
  if (!note.empty()) Q_EMIT edit_reduced(QString::fromStdString(note));
}

void DimensionHUDOverlay::release_sketch() {
  clear_targets();
  target_pos_uv.reset();
  // With no sketch, a later commit() counts as stale and only clears and hides.
  sketch_manager = nullptr;
  hide();
}

void DimensionHUDOverlay::commit() {
  SketchManager* sketch = sketch_manager;
  // Targets of a sketch that was undone, redone or replaced are no longer its objects.
  const bool stale = !sketch || (target_dimension && !sketch->holds(target_dimension)) ||
                     (target_pair && (!sketch->holds(target_pair->first) || !sketch->holds(target_pair->second))) ||
                     (!is_empty(target_entity) && !sketch->holds(target_entity));
  if (stale) {
    clear_targets();
    hide();
    return;
  }
  const bool driven = chk_driven->isChecked();
  // The dimension must be tested first: show_for_dimension() also fills the pair or the entity,
  // and taking one of those branches would add a second dimension instead of changing the existing
  // one.
  if (target_dimension)
    commit_dimension(*sketch, driven);
  else if (target_pair)
    commit_pair(*sketch, driven);
  else if (!is_empty(target_entity))
    commit_entity(*sketch, driven);
  else
    hide();
}

void DimensionHUDOverlay::commit_dimension(SketchManager& sketch, bool driven) {
  const DimensionPtr dim = target_dimension;
  const double v = std::max(field("dimension_val").value_or(dim->value), floor_for(dim->dim_type));
  DrivingEditResult edit;
  if (!driven) {
    edit = apply_driving_edit(sketch, {dim->entity1, dim->entity2, dim->dim_type, v}, dim);
    if (!edit.applied) {
      // Returns before the undo push and before the dimension is touched; the targets stay, so
      // another value can be tried.
      Q_EMIT edit_refused(QString::fromStdString(edit.refusal));
      return;
    }
  }
  // An edit that recorded its own undo state needs no second one, which would split the commit
  // into two steps. Otherwise the state has to be saved before the flag and value change.
  if (!edit.recorded) sketch.push_undo_state();
  dim->is_driven = driven;
  // A driven dimension ignores the typed number and takes its value from remeasure().
  if (!driven) dim->value = v;
  sketch.remeasure(*dim);
  finish(edit.note);
}

void DimensionHUDOverlay::commit_pair(SketchManager& sketch, bool driven) {
  const auto [e1, e2] = *target_pair;
  const double v = std::max(field("distance").value_or(0.0), 0.0);
  if (!driven) {
    if (const DrivingEditResult edit = apply_driving_edit(sketch, {e1, e2, "distance", v}); !edit.applied) {
      Q_EMIT edit_refused(QString::fromStdString(edit.refusal));
      return;
    }
  }
  UV pos;
  if (target_pos_uv) {
    pos = *target_pos_uv;
    // A driving edit may have moved geometry, and the label follows: at (10, 5) with a translation
    // of (3, 0) it lands at (13, 5). A driven pair moves nothing, so its label stays.
    if (!driven && sketch.last_translation) {
      pos.u += sketch.last_translation->u;
      pos.v += sketch.last_translation->v;
    }
  } else {
    const UV a = centre_or_origin(e1);
    const UV b = centre_or_origin(e2);
    // Without a given position the label goes midway between the centres and 15 higher in v: (0,
    // 0) and (40, 20) give (20, 25).
    pos = {(a.u + b.u) / 2.0, (a.v + b.v) / 2.0 + 15.0};
  }
  add_dimension_after(sketch, !driven, e1, e2, v, driven, "distance", pos);
  finish({});
}

void DimensionHUDOverlay::commit_entity(SketchManager& sketch, bool driven) {
  const SketchEntity e = target_entity;
  const UV pos = target_pos_uv.value_or(UV{});
  // "distance" with 0 marks that no size has been chosen yet; each shape branch below replaces it,
  // and the driving edit is skipped while it stands.
  DrivingEdit change(e, {}, "distance", 0.0);
  if (const RectShape rect(e); rect) {
    const double w = std::max(field("rect_w").value_or(rect.width()), min_size);
    const double h = std::max(field("rect_h").value_or(rect.height()), min_size);
    // One dimension carries one side and the other travels as other_size. With 80 by 30 entered
    // after a click on an upright edge, "rect_h" gets 30 and other_size 80.
    change.dim_type = clicked_line_is_vertical ? "rect_h" : "rect_w";
    change.value = clicked_line_is_vertical ? h : w;
    change.other_size = clicked_line_is_vertical ? w : h;
  } else if (const CirclePtr circle = entity_as<SketchCircle>(e)) {
    change.dim_type = "circle_d";
    change.value = std::max(field("circle_d").value_or(2.0 * circle->radius), min_size);
  } else if (const ArcPtr arc = entity_as<SketchArc>(e)) {
    change.dim_type = "arc_r";
    change.value = std::max(field("arc_r").value_or(arc->radius()), min_radius);
  } else if (const LinePtr line = entity_as<SketchLine>(e)) {
    change.dim_type = "line_l";
    change.value = std::max(field("line_l").value_or(line->length()), min_size);
  }
  DrivingEditResult edit;
  if (!driven && change.dim_type != "distance") {
    edit = apply_driving_edit(sketch, change);
    if (!edit.applied) {
      Q_EMIT edit_refused(QString::fromStdString(edit.refusal));
      return;
    }
  }
  // The empty second entity makes this a dimension of the entity's own size. Passing on the
  // recorded flag joins it to the geometry edit as one undo step.
  add_dimension_after(sketch, edit.recorded, e, {}, change.value, driven, change.dim_type, pos);
  finish(edit.note);
}

// Serves the keys when no field has the focus: a key press that a child ignores goes up to its
// parent.
void DimensionHUDOverlay::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Hiding leaves the targets set; the next opening replaces them.
      hide();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      commit();
      event->accept();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

bool DimensionHUDOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Handled here, so that these keys go no further up the parents to the main window.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      commit();
      // Returning true ends the event here, so the spin box does not see the key.
      return true;
    }
    if (key == Qt::Key_Escape) {
      hide();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace corvalen::ui
