#pragma once
// The browser: named views, origin planes and axes, and the model's construction planes, bodies and sketches.
#include <QWidget>

#include "core/document/document.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace corvalen::ui {

// A named camera view of the browser and the angles it turns the camera to (degrees).
struct NamedView {
  const char* name;
  double azimuth;
  double elevation;
};

// Home, Top, Front and Right, in the browser's order; Right looks from +X.
extern const NamedView BROWSER_NAMED_VIEWS[4];

class BrowserTree : public QWidget {
  Q_OBJECT

 public:
  // Registers refresh_tree with the document and builds the outline.
  explicit BrowserTree(Document& document, QWidget* parent = nullptr);

  Document* document = nullptr;
  QTreeWidget* tree = nullptr;
  QTreeWidgetItem* root_doc = nullptr;
  QTreeWidgetItem* item_home = nullptr;
  QTreeWidgetItem* item_top = nullptr;
  QTreeWidgetItem* item_front = nullptr;
  QTreeWidgetItem* item_right = nullptr;
  QTreeWidgetItem* construction_folder = nullptr;
  QTreeWidgetItem* bodies_folder = nullptr;
  QTreeWidgetItem* sketches_folder = nullptr;

  // A change callback that refreshes this tree while it lives.
  Document::ChangeCallback refresh_callback();

  void build_initial_tree();
  void refresh_tree();

 public Q_SLOTS:
  void on_item_clicked(QTreeWidgetItem* item, int column);

 Q_SIGNALS:
  void named_view_clicked(double azimuth, double elevation);
  void body_selected(const QString& body_name);
  void plane_selected(const QString& plane_name);

 private:
  void toggle_sketch_visibility(const std::string& sketch_name);
};

}  // namespace corvalen::ui
