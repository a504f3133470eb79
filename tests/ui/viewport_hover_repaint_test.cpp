// Hovering repaints the viewport only when the hovered face or edge changes.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "core/features/primitive_features.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

class CountingViewport : public Viewport3D {
 public:
  using Viewport3D::Viewport3D;
  int frames = 0;

 protected:
  void paintGL() override {
    ++frames;
    Viewport3D::paintGL();
  }
};

void move_to(QWidget& widget, QPointF pos) {
  QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
  QCoreApplication::processEvents();  // a requested repaint happens here
}

// Frames painted by moving the mouse along the points.
int frames_for(CountingViewport& viewport, const std::vector<QPointF>& points) {
  const int before = viewport.frames;
  for (const QPointF& p : points) move_to(viewport, p);
  return viewport.frames - before;
}

TEST(ViewportHover, RepaintsOnlyWhenTheHoveredItemChanges) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>());  // 40 x 30 x 20
  CountingViewport viewport(&document);
  viewport.resize(400, 300);
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  viewport.set_camera_orientation(0, 89.9);  // looking down at the top face
  viewport.zoom_to_fit();
  QTRY_VERIFY(viewport.frames > 0);
  QCoreApplication::processEvents();

  move_to(viewport, {200, 150});
  ASSERT_TRUE(viewport.hovered_face);
  const int top = viewport.hovered_face->face.face_idx;
  EXPECT_EQ(frames_for(viewport, {{201, 150}, {205, 152}, {190, 148}, {210, 160}}), 0);  // still the top face
  EXPECT_EQ(viewport.hovered_face->face.face_idx, top);
  EXPECT_EQ(frames_for(viewport, {{3, 3}}), 1);  // off the box: the hover is cleared
  EXPECT_FALSE(viewport.hovered_face);
  EXPECT_EQ(frames_for(viewport, {{4, 3}, {6, 8}}), 0);  // still nothing

  viewport.set_selection_mode("edge_picker");
  QCoreApplication::processEvents();
  // Beside the middle of an edge of the top face.
  const MeshData& mesh = *document.body_meshes.find("Body 1");
  const auto top_edge = std::find_if(mesh.edge_infos.begin(), mesh.edge_infos.end(), [&](const EdgeInfo& e) {
    return e.polyline.front()[2] == mesh.bbox[5] && e.polyline.back()[2] == mesh.bbox[5];
  });
  ASSERT_NE(top_edge, mesh.edge_infos.end());
  const Vec3 middle = 0.5 * (to_vec3(top_edge->polyline.front()) + to_vec3(top_edge->polyline.back()));
  const std::optional<std::array<double, 2>> on_edge = world_to_screen(viewport.pick_frame(), middle);
  ASSERT_TRUE(on_edge);
  const QPointF near_edge((*on_edge)[0] + 1, (*on_edge)[1] + 1);
  EXPECT_EQ(frames_for(viewport, {near_edge}), 1);
  ASSERT_TRUE(viewport.hovered_edge);
  EXPECT_EQ(frames_for(viewport, {near_edge + QPointF(3, 0), near_edge + QPointF(6, 0)}), 0);
}

}  // namespace
}  // namespace corvalen::ui
