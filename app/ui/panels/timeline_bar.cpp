/*
 * Shows a document's feature history as a row of tiles with a rollback marker among them, next to
 * four roll buttons. Buttons, tile menus and the marker change only the document, and the callback
 * registered with it brings the row up to date through refresh_timeline(). That restyles the tiles
 * in place when the features are the same, rebuilds the row when they are not, and shows a hint
 * when there are none. node_widgets matches document->features index for index while tiles are
 * shown, and a single history_handle is moved around in the layout throughout.
 */
#include "ui/panels/timeline_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/look/ui_fonts.h"
#include "ui/panels/timeline_history_handle.h"
#include "ui/panels/timeline_index.h"
#include "ui/panels/timeline_node_widget.h"
#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

constexpr int kBarHeight = 56;

// The window's button rules with no side padding, which a 26 px button has no room for, and symbols kept in
// the text colour (the colour-emoji forms are four alike orange squares).
const QString ROLL_BUTTON_STYLE =
    QStringLiteral("QPushButton { padding: 0px; font-size: 12pt; font-family: %1; }").arg(UI_MONOCHROME_SYMBOL_CSS);

QPushButton* roll_button(const QString& text, const QString& tooltip, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFixedSize(26, 32);
  button->setToolTip(tooltip);
  button->setStyleSheet(ROLL_BUTTON_STYLE);
  return button;
}

}  // namespace

TimelineBar::TimelineBar(Document& shown, QWidget* parent) : QWidget(parent), document(&shown) {
  setFixedHeight(kBarHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->setSpacing(6);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(2);
  const struct {
    const char* text;
    const char* tooltip;
    void (TimelineBar::*slot)();
  } rolls[] = {{"⏮", "Roll back to beginning", &TimelineBar::on_roll_first},
               {"⏪", "Step back one feature", &TimelineBar::on_roll_prev},
               {"⏩", "Step forward one feature", &TimelineBar::on_roll_next},
               {"⏭", "Roll forward to end", &TimelineBar::on_roll_last}};
  for (const auto& roll : rolls) {
    QPushButton* button = roll_button(QString::fromUtf8(roll.text), QString::fromUtf8(roll.tooltip), this);
    connect(button, &QPushButton::clicked, this, roll.slot);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  scroll_area = new QScrollArea(this);
  scroll_area->setObjectName(QStringLiteral("TimelineArea"));
  scroll_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll_area->setWidgetResizable(true);
  node_container = new QWidget();
  nodes_layout = new QHBoxLayout(node_container);
  nodes_layout->setContentsMargins(4, 2, 4, 2);
  nodes_layout->setSpacing(4);
  nodes_layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  scroll_area->setWidget(node_container);
  scroll_area->horizontalScrollBar()->installEventFilter(this);
  layout->addWidget(scroll_area, 1);

  // The marker has to exist before the first refresh, because each way of refreshing moves, shows
  // or hides it.
  history_handle = new TimelineHistoryHandle(this, node_container);
  document->add_change_callback(refresh_callback());
  refresh_timeline();
}

bool TimelineBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_area->horizontalScrollBar() &&
      (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    const QScrollBar& bar = *scroll_area->horizontalScrollBar();
    // Computed from kBarHeight and not from the present height, so repeated Show events do not add
    // up: a 12 px scroll bar gives 68, and hiding it gives 56 again.
    setFixedHeight(kBarHeight + (event->type() == QEvent::Show ? bar.sizeHint().height() : 0));
  }
  return QWidget::eventFilter(watched, event);
}

Document::ChangeCallback TimelineBar::refresh_callback() {
  // The QPointer becomes null when the bar is destroyed, so a later call does nothing and the
  // callback need not be unregistered.
  return [bar = QPointer<TimelineBar>(this)] {
    if (bar) bar->refresh_timeline();
  };
}

int TimelineBar::calc_index_from_x(double x) const {
  return marker_index_from_x(x, document ? static_cast<int>(document->features.size()) : 0);
}

// The marker counts the active features instead of naming one, so with four features it runs from
// 0, all rolled back, to 4, all active.
void TimelineBar::on_roll_first() { document->set_timeline_index(0); }
void TimelineBar::on_roll_prev() { document->set_timeline_index(document->timeline_index - 1); }
void TimelineBar::on_roll_next() { document->set_timeline_index(document->timeline_index + 1); }
void TimelineBar::on_roll_last() { document->set_timeline_index(static_cast<int>(document->features.size())); }

void TimelineBar::refresh_timeline() {
  if (!document || document->features.empty()) return show_empty_history();
  if (shows_same_history()) return restyle_same_history();
  rebuild();
}

// The same history means the same ids in the same order. Comparing the sizes first keeps the index
// valid in both lists, and it also makes the first feature after an empty history lead to a
// rebuild, which removes the hint.
bool TimelineBar::shows_same_history() const {
  const auto& features = document->features;
  if (node_widgets.size() != static_cast<qsizetype>(features.size())) return false;
  for (qsizetype i = 0; i < node_widgets.size(); ++i) {
    if (node_widgets[i]->feature_id.toStdString() != features[static_cast<std::size_t>(i)]->feature_id) return false;
  }
  return true;
}

// Keeps the tiles alive when only the marker or the error states have changed, so dragging the
// marker across the row creates no widgets.
void TimelineBar::restyle_same_history() {
  const int marker = document->timeline_index;
  for (qsizetype i = 0; i < node_widgets.size(); ++i) {
    node_widgets[i]->is_active = i < marker;
    node_widgets[i]->error_message = shown_text(document->features[static_cast<std::size_t>(i)]->error_message);
    node_widgets[i]->update_style();
  }
  // Taken out first so that the insert position counts tiles only: marker 2 puts the handle after
  // tiles 0 and 1. Left in, a handle standing before that position would shift it by one.
  nodes_layout->removeWidget(history_handle);
  nodes_layout->insertWidget(marker, history_handle);
  history_handle->show();
  // Lays the row out now and not on a later event, because the handle adds its own x() to the
  // pointer position on its next mouse move.
  nodes_layout->activate();
}

void TimelineBar::rebuild() {
  discard_row();
  const int marker = document->timeline_index;
  // Marker 0 has no tile before it, so the handle goes in ahead of the loop; otherwise it follows
  // tile marker - 1.
  if (marker == 0) nodes_layout->addWidget(history_handle);
  for (std::size_t i = 0; i < document->features.size(); ++i) {
    const int index = static_cast<int>(i);
    TimelineNodeWidget* node = build_node(*document->features[i], index, index < marker);
    nodes_layout->addWidget(node);
    node_widgets.append(node);
    if (index == marker - 1) nodes_layout->addWidget(history_handle);
  }
  history_handle->show();
  nodes_layout->activate();
}

void TimelineBar::show_empty_history() {
  discard_row();
  // The handle is only hidden, never deleted, and the other two refresh paths show it again.
  history_handle->hide();
  auto* label = new QLabel(QStringLiteral("No features yet. Create a Sketch or Solid to begin."), node_container);
  label->setStyleSheet(QStringLiteral("color: #666666; font-style: italic; font-size: 9pt;"));
  nodes_layout->addWidget(label);
}

void TimelineBar::discard_row() {
  // The handle is taken out before the loop, which would otherwise hide it and schedule it for
  // deletion with the tiles.
  nodes_layout->removeWidget(history_handle);
  while (QLayoutItem* item = nodes_layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // A refresh can start from a tile's own signal or menu, so the tile must outlive the calls
      // still running in it. Hiding it keeps it out of sight until the event loop deletes it.
      widget->deleteLater();
    }
    // takeAt() hands over the layout item, which is separate from the widget it holds and has to
    // be deleted here.
    delete item;
  }
  node_widgets.clear();
}

// The index a tile stores needs no later update: when ids or their order differ,
// shows_same_history() is false and the row is built anew.
TimelineNodeWidget* TimelineBar::build_node(const BaseFeature& feature, int index, bool active) {
  auto* node = new TimelineNodeWidget(feature, index, active, node_container);
  connect(node, &TimelineNodeWidget::double_clicked, this, &TimelineBar::edit_feature_requested);
  // Routed through the bar's current document, so a tile never calls into a document already replaced.
  connect(node, &TimelineNodeWidget::roll_to_here, this, [this](int marker) {
    if (document) document->set_timeline_index(marker);
  });
  connect(node, &TimelineNodeWidget::delete_requested, this, [this](int feature_index) {
    if (document && (!confirm_delete || confirm_delete(feature_index))) document->remove_feature_at(feature_index);
  });
  return node;
}

}  // namespace corvalen::ui
