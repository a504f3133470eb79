#include "ui/panels/timeline_node_widget.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "core/features/base_feature.h"
#include "ui/look/text_fit.h"
#include "ui/look/ui_fonts.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// The tile's own sheet sets the label sizes, so the window sheet's base size does not replace them.
const QString TILE_FONT_RULES =
    QStringLiteral("QLabel#TileIcon { %1 } QLabel#TileName { %2 }").arg(ui_font_rule(11), ui_font_rule(8, QFont::Medium));

const QString ACTIVE_STYLE = QStringLiteral(
    "corvalen--ui--TimelineNodeWidget { background: #33363b; border: 1px solid #4f5359; border-radius: 4px; }"
    "corvalen--ui--TimelineNodeWidget:hover { background: #3e434a; border: 1px solid #007acc; }"
    "QLabel { color: #eeeeee; background: transparent; border: none; }") + TILE_FONT_RULES;

const QString ROLLED_BACK_STYLE = QStringLiteral(
    "corvalen--ui--TimelineNodeWidget { background: #212224; border: 1px dashed #3a3b3d; border-radius: 4px; }"
    "corvalen--ui--TimelineNodeWidget:hover { background: #28292c; }"
    "QLabel { color: #666666; background: transparent; border: none; }") + TILE_FONT_RULES;

const QString FAILED_STYLE = QStringLiteral(
    "corvalen--ui--TimelineNodeWidget { background: #4a2327; border: 1px solid #e5484d; border-radius: 4px; }"
    "corvalen--ui--TimelineNodeWidget:hover { background: #5a2a2f; border: 1px solid #ff6b70; }"
    "QLabel { color: #ffb3b5; background: transparent; border: none; }") + TILE_FONT_RULES;

constexpr int TILE_MARGIN = 4;

QLabel* centred_label(const QString& text, const char* object_name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(object_name));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

TimelineNodeWidget::TimelineNodeWidget(const BaseFeature& feature, int node_index, bool active, QWidget* parent)
    : QFrame(parent),
      feature_id(QString::fromStdString(feature.feature_id)),
      feature_name(shown_text(feature.name)),
      index(node_index),
      is_active(active),
      error_message(shown_text(feature.error_message)) {
  setFrameShape(QFrame::StyledPanel);
  setFixedSize(92, 42);
  setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(TILE_MARGIN, 2, TILE_MARGIN, 2);
  layout->setSpacing(1);
  icon_label_ = centred_label(qt_text(feature.icon_symbol()), "TileIcon", this);
  name_label_ = centred_label(feature_name, "TileName", this);
  layout->addWidget(icon_label_);
  layout->addWidget(name_label_);
  update_style();
  // Cut in the middle, in the font of the tile's sheet: names of a series differ at their ends ("Mount Hole 1",
  // "Mount Hole 2").
  set_elided_text(*name_label_, feature_name, width() - 2 * TILE_MARGIN, Qt::ElideMiddle);
  update_tips();
}

QString TimelineNodeWidget::failure_tip() const {
  return QStringLiteral("%1 failed: %2").arg(feature_name, error_message);
}

void TimelineNodeWidget::update_style() {
  setStyleSheet(shows_failure() ? FAILED_STYLE : is_active ? ACTIVE_STYLE : ROLLED_BACK_STYLE);
  update_tips();
}

void TimelineNodeWidget::update_tips() {
  const bool failed = shows_failure();
  setToolTip(failed ? failure_tip() : QString());
  // A cut name's own tip (the whole name) would cover the failure's wherever the pointer rests on the name.
  name_label_->setToolTip(!failed && name_label_->text() != feature_name ? feature_name : QString());
}

void TimelineNodeWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked(feature_id);
  QFrame::mousePressEvent(event);
}

void TimelineNodeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit double_clicked(feature_id);
  QFrame::mouseDoubleClickEvent(event);
}

void TimelineNodeWidget::contextMenuEvent(QContextMenuEvent* event) {
  // A chosen entry may delete this tile (through a refresh); the tile is then only scheduled for deletion,
  // and the menu, its child, is closed before control returns here.
  QPointer<QMenu> menu = create_timeline_node_menu(*this, this);
  menu->exec(event->globalPos());
  delete menu.data();
}

QMenu* create_timeline_node_menu(TimelineNodeWidget& node, QWidget* parent) {
  auto* menu = new QMenu(parent);
  QObject::connect(menu->addAction(QStringLiteral("Edit %1").arg(node.feature_name)), &QAction::triggered, &node,
                   [&node] { emit node.double_clicked(node.feature_id); });
  QObject::connect(menu->addAction(QStringLiteral("Roll History Marker Here")), &QAction::triggered, &node,
                   [&node] { emit node.roll_to_here(node.index + 1); });
  menu->addSeparator();
  QObject::connect(menu->addAction(QStringLiteral("Delete Feature")), &QAction::triggered, &node,
                   [&node] { emit node.delete_requested(node.index); });
  return menu;
}

}  // namespace corvalen::ui
