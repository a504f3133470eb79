// The view cube: visible faces and their order per view, the named views its faces ask for, and
// hover and clicks on the real widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/artifacts.h"
#include "ui/viewport/view_cube.h"

namespace corvalen::ui {
namespace {

QStringList names(const std::vector<CubeFace>& faces) {
  QStringList out;
  for (const CubeFace& f : faces) out << f.name;
  return out;
}

// A move without buttons, as mouse tracking delivers it.
void hover(QWidget& widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&widget, &move);
}

QPointF mean(const QPolygonF& polygon) {
  QPointF m;
  for (const QPointF& p : polygon) m += p / polygon.size();
  return m;
}

TEST(ViewCubeFaces, FacesTurnedToTheViewerNearestLast) {
  struct Case {
    double azimuth, elevation;
    QStringList drawn;  // drawing order; the last one is the face looked at
  };
  const std::vector<Case> cases{
      {0, 0, {"TOP", "BOTTOM", "RIGHT", "LEFT", "FRONT"}},  // edge-on faces first
      {0, 90, {"FRONT", "BACK", "RIGHT", "LEFT", "TOP"}},
      {45, 30, {"TOP", "LEFT", "FRONT"}},  // FRONT and LEFT are equally near
      {-90, 0, {"TOP", "BOTTOM", "FRONT", "BACK", "RIGHT"}},
      {90, 0, {"TOP", "BOTTOM", "FRONT", "BACK", "LEFT"}},
  };
  for (const Case& c : cases) {
    const std::vector<CubeFace> faces = view_cube_faces(c.azimuth, c.elevation, {130, 130});
    QStringList got = names(faces);
    if (c.azimuth != 45) {
      EXPECT_EQ(got.last(), c.drawn.last()) << c.azimuth << "," << c.elevation;
    }
    if (c.azimuth == 45) {
      EXPECT_EQ(got.first(), c.drawn.first());  // TOP is the farthest
    }
    got.sort();
    QStringList want = c.drawn;
    want.sort();
    EXPECT_EQ(got, want) << c.azimuth << "," << c.elevation;
  }
}

TEST(ViewCubeFaces, EachFaceAsksForTheViewThatLooksAtIt) {
  // Clicking the face in front of the eye in a view gives that same view back.
  const std::vector<std::pair<double, double>> views{{0, 90}, {0, -90}, {0, 0}, {180, 0}, {-90, 0}, {90, 0}};
  for (const auto& [azimuth, elevation] : views) {
    const std::vector<CubeFace> faces = view_cube_faces(azimuth, elevation, {130, 130});
    const CubeFace* centre = view_cube_face_at(faces, {65, 65});
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->azimuth, azimuth) << centre->name.toStdString();
    EXPECT_EQ(centre->elevation, elevation) << centre->name.toStdString();
  }
}

TEST(ViewCubeFaces, RotationIsRxTimesRzAndKeepsTheAzimuthNearTheVertical) {
  const Matrix3 r = view_cube_rotation(90, 0);
  EXPECT_NEAR(r[1][0], 1.0, 1e-12);  // +X turns away from the eye at azimuth 90
  const std::vector<CubeFace> near_top = view_cube_faces(30, 89, {130, 130});
  const std::vector<CubeFace> top = view_cube_faces(0, 89, {130, 130});
  EXPECT_NE(near_top.back().polygon, top.back().polygon);  // still turned by the azimuth
}

TEST(ViewCubeWidget, ClicksGiveNamedAnglesAndHoverTakesTheTopmostFace) {
  EXPECT_FALSE(ViewCubeOverlay().rendered_polys.has_value());  // nothing painted yet: no faces to hit
  QWidget parent;
  parent.resize(300, 300);
  ViewCubeOverlay cube(&parent);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_EQ(cube.size(), QSize(130, 130));
  QSignalSpy spy(&cube, &ViewCubeOverlay::view_requested);

  cube.set_camera_angles(0, 90);
  cube.repaint();
  ASSERT_TRUE(cube.rendered_polys.has_value());
  QTest::mouseClick(&cube, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toFloat(), 45.0f);
  EXPECT_EQ(spy.at(0).at(1).toFloat(), 30.0f);

  cube.set_camera_angles(45, 30);
  cube.repaint();
  for (const CubeFace& face : *cube.rendered_polys) {
    spy.clear();
    const QPoint at = mean(face.polygon).toPoint();
    hover(cube, at);
    const CubeFace* top = view_cube_face_at(*cube.rendered_polys, at);
    EXPECT_EQ(cube.hovered_face, top->name);
    QTest::mouseClick(&cube, Qt::RightButton, {}, at);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toFloat(), static_cast<float>(top->azimuth));
    EXPECT_EQ(spy.at(0).at(1).toFloat(), static_cast<float>(top->elevation));
  }
  hover(cube, QPoint(65, 55));
  EXPECT_EQ(cube.hovered_face, QStringLiteral("TOP"));
  cube.repaint();
  test::save_artifact(cube.grab().toImage(), QStringLiteral("view_cube_home_hover"));

  // In the Front view the centre lies on FRONT, drawn last over the edge-on faces.
  cube.set_camera_angles(0, 0);
  cube.repaint();
  hover(cube, QPoint(66, 64));
  EXPECT_EQ(cube.hovered_face, QStringLiteral("FRONT"));
  spy.clear();
  QTest::mouseClick(&cube, Qt::LeftButton, {}, QPoint(125, 125));
  EXPECT_EQ(spy.count(), 0);  // outside every face

}

}  // namespace
}  // namespace corvalen::ui
