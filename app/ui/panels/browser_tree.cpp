/*
 * Shows a document as a tree and turns clicks into signals or a change of sketch visibility. The
 * constructor builds the outline; after that the callback given to the document runs refresh_tree,
 * which replaces the rows under the construction, body and sketch folders but keeps the folders
 * themselves. Rows for planes, bodies and sketches carry a (kind, name) pair with the raw name,
 * while the named-view rows are recognised by their pointers. Toggling a sketch changes the
 * document at once and reports the change later, so the clicked row is not deleted under its own
 * handler.
 */
#include "ui/panels/browser_tree.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/qt_text.h"

namespace corvalen::ui {

// The order must match view_items in build_initial_tree and on_item_clicked, which pair rows and
// angles by index.
const NamedView BROWSER_NAMED_VIEWS[4] = {
    {"Home", 45.0, 30.0}, {"Top", 0.0, 90.0}, {"Front", 0.0, 0.0}, {"Right", -90.0, 0.0}};

namespace {

// The item's meaning, (kind, name), kept as its user-role data in column 0.
QStringList item_meaning(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toStringList(); }

QTreeWidgetItem* add_item(QTreeWidgetItem* parent, const QString& text, const QString& kind = {},
                          const QString& name = {}) {
  auto* item = new QTreeWidgetItem(parent, QStringList{text});
  // Without a kind no data is stored, so item_meaning gives an empty list and on_item_clicked
  // stops at its size check.
  if (!kind.isEmpty()) item->setData(0, Qt::UserRole, QStringList{kind, name});
  return item;
}

QTreeWidgetItem* add_folder(QTreeWidgetItem* parent, const QString& title, bool expanded) {
  QTreeWidgetItem* folder = add_item(parent, QStringLiteral("📁 ") + title);
  folder->setExpanded(expanded);
  return folder;
}

// takeChildren detaches the rows first, so the folder stays, empty, while they are deleted.
void discard_children(QTreeWidgetItem* folder) { qDeleteAll(folder->takeChildren()); }

// Items draw as usual; hovering one whose text the tree cuts shows the whole text as a tool tip.
class ElidedItemTipDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !view) return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Just the part of the text's room inside the viewport counts, so a row scrolled partly out of
    // view is treated as cut too.
    const QRect room = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, view) &
                       view->viewport()->rect();
    // The style keeps a margin on each side of the text it draws.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With 120 px of room and a margin of 3, text wider than 114 px gets the tip.
    if (item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin) {
      QToolTip::showText(event->globalPos(), item.text, view);
      return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
};

}  // namespace

BrowserTree::BrowserTree(Document& shown, QWidget* parent) : QWidget(parent), document(&shown) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* caption = new QLabel(QStringLiteral("BROWSER"), this);
  caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #888888; font-size: 8pt; padding: 2px 4px;"));
  layout->addWidget(caption);
  tree = new QTreeWidget(this);
  tree->setHeaderHidden(true);
  tree->setIndentation(14);
  // A view does not take ownership of its delegate, so the tree is made its parent to delete it.
  tree->setItemDelegate(new ElidedItemTipDelegate(tree));
  layout->addWidget(tree);
  connect(tree, &QTreeWidget::itemClicked, this, &BrowserTree::on_item_clicked);
  document->add_change_callback(refresh_callback());
  build_initial_tree();
}

Document::ChangeCallback BrowserTree::refresh_callback() {
  // The QPointer turns null when the tree is destroyed, so a callback that outlives it does
  // nothing.
  return [browser = QPointer<BrowserTree>(this)] {
    if (browser) browser->refresh_tree();
  };
}

void BrowserTree::build_initial_tree() {
  // Deletes the old items, so the stored item pointers are all set again below before refresh_tree
  // uses them.
  tree->clear();
  root_doc = new QTreeWidgetItem(tree, QStringList{QString()});
  QTreeWidgetItem* views = add_folder(root_doc, QStringLiteral("Named Views"), true);
  QTreeWidgetItem** view_items[] = {&item_home, &item_top, &item_front, &item_right};
  for (int i = 0; i < 4; ++i) {
    *view_items[i] = add_item(views, QStringLiteral("👁 ") + QString::fromUtf8(BROWSER_NAMED_VIEWS[i].name));
  }
  QTreeWidgetItem* origin = add_folder(root_doc, QStringLiteral("Origin"), false);
  for (const char* plane : {"XY Plane", "XZ Plane", "YZ Plane"}) {
    add_item(origin, QStringLiteral("👁 ") + QString::fromUtf8(plane), QStringLiteral("origin_plane"),
             QString::fromUtf8(plane));
  }
  // Axis rows have no kind and so do not react to clicks.
  for (const char* axis : {"X Axis", "Y Axis", "Z Axis"}) add_item(origin, QStringLiteral("   ") + axis);
  construction_folder = add_folder(root_doc, QStringLiteral("Construction"), true);
  bodies_folder = add_folder(root_doc, QStringLiteral("Bodies"), true);
  sketches_folder = add_folder(root_doc, QStringLiteral("Sketches"), true);
  root_doc->setExpanded(true);
  refresh_tree();
}

void BrowserTree::refresh_tree() {
  if (!document || !root_doc) return;
  root_doc->setText(0, QStringLiteral("📄 ") + shown_text(document->name));

  // Each refresh deletes the rows of the three folders, so no pointer to one may be kept across
  // it. The folders survive, and with them their expanded state.
  discard_children(construction_folder);
  for (const auto& [name, record] : document->construction_planes) {
    const QString plane = QString::fromStdString(name);
    add_item(construction_folder, QStringLiteral("👁 📐 ") + shown_text(plane), QStringLiteral("plane"), plane);
  }

  discard_children(bodies_folder);
  for (const auto& [name, body] : document->bodies) {
    const QString body_name = QString::fromStdString(name);
    QTreeWidgetItem* item =
        add_item(bodies_folder, QStringLiteral("👁 🧊 ") + shown_text(body_name), QStringLiteral("body"), body_name);
    // A rebuilt row starts unselected. Selecting it in code does not emit itemClicked, so
    // body_selected is not sent again.
    if (document->selected_body == name) item->setSelected(true);
  }

  discard_children(sketches_folder);
  for (const auto& [name, record] : document->sketches) {
    const QString sketch = QString::fromStdString(name);
    const QString eye = record.visible ? QStringLiteral("👁") : QStringLiteral("⊘");
    add_item(sketches_folder, eye + QStringLiteral(" 📐 ") + shown_text(sketch), QStringLiteral("sketch"), sketch);
  }
  tree->viewport()->update();
}

void BrowserTree::on_item_clicked(QTreeWidgetItem* item, int /*column*/) {
  if (!item) return;
  const QTreeWidgetItem* view_items[] = {item_home, item_top, item_front, item_right};
  for (int i = 0; i < 4; ++i) {
    if (item == view_items[i]) {
      emit named_view_clicked(BROWSER_NAMED_VIEWS[i].azimuth, BROWSER_NAMED_VIEWS[i].elevation);
    }
  }
  // This is a copy, so the name stays valid even if a slot called below refreshes the tree and
  // deletes the item.
  const QStringList meaning = item_meaning(item);
  if (meaning.size() != 2) return;
  const QString& kind = meaning[0];
  const QString& name = meaning[1];
  if (kind == QLatin1String("body")) {
    emit body_selected(name);
  } else if (kind == QLatin1String("plane") || kind == QLatin1String("origin_plane")) {
    // Origin planes and construction planes share this signal; the receiver gets the bare name,
    // such as "XY Plane".
    emit plane_selected(name);
  } else if (kind == QLatin1String("sketch")) {
    toggle_sketch_visibility(name.toStdString());
  }
}

void BrowserTree::toggle_sketch_visibility(const std::string& sketch_name) {
  const SketchRecord* record = document ? document->sketches.find(sketch_name) : nullptr;
  if (!record) return;
  document->set_sketch_visible(sketch_name, !record->visible);
  // The tree is rebuilt after the click handler returns: the clicked item must outlive the handler.
  QTimer::singleShot(0, this, [this] {
    // The tree is the timer's context, so the call is dropped if the tree is destroyed first.
    if (document) document->notify_change();
  });
}

}  // namespace corvalen::ui
