#pragma once
// Small designs and picks for the main window's command and commit tests.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QTest>

#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::test {

// Shows the window at the size and waits until it is on the screen.
inline bool show_at(ui::MainWindow& window, QSize size) {
  window.resize(size);
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

inline QString status_of(const ui::MainWindow& window) { return window.statusBar()->currentMessage(); }

// The title as the title bar shows it: Qt's "[*]" placeholder is "*" while the window is marked modified.
inline QString shown_title(const QWidget& window) {
  QString title = window.windowTitle();
  return title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The names of the document's features, in history order.
inline QStringList feature_names(const Document& document) {
  QStringList names;
  for (const auto& feature : document.features) names << QString::fromStdString(feature->name);
  return names;
}

// The entry of a menu of the window's menu bar; null when there is none.
inline QAction* menu_entry(const ui::MainWindow& window, const QString& menu_title, const QString& entry) {
  for (QAction* menu : window.menuBar()->actions()) {
    if (menu->text() != menu_title) continue;
    for (QAction* action : menu->menu()->actions())
      if (action->text() == entry) return action;
  }
  return nullptr;
}

// The first entry of a submenu (its texts belong to the sample and tutorial tables).
inline QAction* first_entry_of(const ui::MainWindow& window, const QString& menu_title, const QString& submenu) {
  QAction* holder = menu_entry(window, menu_title, submenu);
  return holder && holder->menu() && !holder->menu()->actions().isEmpty() ? holder->menu()->actions().front() : nullptr;
}

// Writes a small fixture file, failing the test when it cannot.
inline void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline void add_box(Document& document, const std::string& name = "Box 1", double size = 40.0) {
  BoxParams box;
  box.length = size;
  box.width = size;
  box.height = size;
  document.add_feature(std::make_unique<BoxFeature>(name, box));
}

inline void add_rectangle_sketch(Document& document, const std::string& name, Value plane_data = Value(),
                                 const std::string& plane_name = "XY Plane") {
  SketchParams sketch;
  sketch.plane_name = plane_name;
  sketch.entities = Value::array(
      {Value{{"type", "rectangle"}, {"width", 30.0}, {"height", 20.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  sketch.plane_data = std::move(plane_data);
  document.add_feature(std::make_unique<SketchFeature>(name, sketch));
}

// The face of `body` whose normal is closest to `normal`, as the viewport records a picked face.
inline std::optional<ui::BodyFace> face_facing(const Document& document, const std::string& body,
                                               std::array<double, 3> normal) {
  const MeshData* mesh = document.body_meshes.find(body);
  if (!mesh) return std::nullopt;
  std::optional<ui::BodyFace> best;
  double best_dot = -2.0;
  for (const FaceInfo& face : mesh->faces_info) {
    const double dot = face.normal[0] * normal[0] + face.normal[1] * normal[1] + face.normal[2] * normal[2];
    if (dot > best_dot) {
      best_dot = dot;
      best = ui::BodyFace{body, face};
    }
  }
  return best;
}

}  // namespace corvalen::test
