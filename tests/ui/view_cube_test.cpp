// The view cube: visible faces and their order per view, the named views its faces ask for, and
// hover and clicks on the real widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QFontInfo>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/artifacts.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/view_cube_labels.h"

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

double area_of(const QPolygonF& polygon) {
  double twice = 0.0;
  for (int i = 0; i < polygon.size(); ++i) {
    const QPointF& a = polygon[i];
    const QPointF& b = polygon[(i + 1) % polygon.size()];
    twice += a.x() * b.y() - b.x() * a.y();
  }
  return std::abs(twice) / 2.0;
}

// The share of its full area (36 x 36 px) that a face shows.
double facing(const CubeFace& face) { return area_of(face.polygon) / (36.0 * 36.0); }

// In each named view and along orbits: labels only on faces turned to the viewer, none on a face
// seen edge-on, each inside its face, none over another, in a font that can still be read.
TEST(ViewCubeLabels, OnlyFacesTurnedToTheViewerAndEachFitsItsFace) {
  struct View {
    QString name;
    double azimuth, elevation;
    QStringList labelled;  // empty: not checked
  };
  std::vector<View> views{{"home", 45, 30, {"TOP", "LEFT", "FRONT"}},
                          {"top", 0, 90, {"TOP"}},
                          {"front", 0, 0, {"FRONT"}},
                          {"right", -90, 0, {"RIGHT"}}};  // the browser tree's named views
  for (int azimuth = -180; azimuth < 180; azimuth += 15)
    for (int elevation = -89; elevation <= 89; elevation += 22)
      views.push_back({QStringLiteral("orbit %1,%2").arg(azimuth).arg(elevation), double(azimuth), double(elevation), {}});
  for (const View& view : views) {
    const std::vector<CubeFace> faces = view_cube_faces(view.azimuth, view.elevation, {130, 130});
    const std::vector<CubeLabel> labels = view_cube_labels(faces);
    const std::string what = view.name.toStdString();
    QStringList labelled;
    for (const CubeLabel& label : labels) labelled << label.name;
    if (!view.labelled.isEmpty()) {
      QStringList want = view.labelled, got = labelled;
      want.sort();
      got.sort();
      EXPECT_EQ(got, want) << what;
    }
    EXPECT_FALSE(labels.empty()) << what;  // some face always faces the viewer enough
    for (const CubeFace& face : faces) {
      const auto label = std::find_if(labels.begin(), labels.end(), [&](const CubeLabel& l) { return l.name == face.name; });
      if (facing(face) < 0.05) {
        EXPECT_EQ(label, labels.end()) << what << " edge-on " << face.name.toStdString();
      }
      if (label == labels.end()) continue;
      const QPolygonF box = label->box();
      for (const QPointF& corner : box)
        EXPECT_TRUE(face.polygon.containsPoint(corner, Qt::OddEvenFill)) << what << " " << face.name.toStdString();
      EXPECT_GE(QFontInfo(label->font).pixelSize(), 6) << what;
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_LT(area_of(labels[i].box().intersected(labels[j].box())), 0.5)
            << what << " " << labels[i].name.toStdString() << " over " << labels[j].name.toStdString();
  }
}

// The painted cube in the named views: every label's light text lies on its face, kept for review.
TEST(ViewCubeLabels, PaintedInTheNamedViews) {
  ViewCubeOverlay cube;
  cube.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cube));
  const std::vector<std::tuple<QString, double, double>> views{
      {"home", 45, 30}, {"top", 0, 90}, {"front", 0, 0}, {"right", -90, 0}};
  for (const auto& [name, azimuth, elevation] : views) {
    cube.set_camera_angles(azimuth, elevation);
    const QImage image = cube.grab().toImage();
    test::save_artifact(image.scaled(image.size() * 3), QStringLiteral("view_cube_labels_%1").arg(name));
    const qreal dpr = image.devicePixelRatio();
    for (const CubeLabel& label : view_cube_labels(*cube.rendered_polys)) {
      int light = 0;
      const QRectF box = label.box().boundingRect();
      for (int y = int(box.top() * dpr); y < int(box.bottom() * dpr); ++y)
        for (int x = int(box.left() * dpr); x < int(box.right() * dpr); ++x)
          if (qGray(image.pixel(x, y)) > 200) ++light;
      EXPECT_GT(light, 8) << name.toStdString() << " " << label.name.toStdString();
    }
  }
}

// Each face is its brush laid over the backdrop at the brush's alpha, within a level of rounding:
// sampled inside every face of the Home view, away from outlines and labels, for the plain and the
// hovered brush.
TEST(ViewCubeFaces, FilledWithTheirBrushOverTheBackdrop) {
  ViewCubeOverlay cube;
  cube.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cube));
  cube.set_camera_angles(45, 30);
  for (const QString& hovered : {QString(), QStringLiteral("FRONT")}) {
    cube.hovered_face = hovered;
    const QImage image = cube.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = image.devicePixelRatio();
    const auto at = [&](QPointF p) {
      return reinterpret_cast<const QRgb*>(image.constScanLine(int(p.y() * dpr)))[int(p.x() * dpr)];
    };
    const QRgb backdrop = at({20, 65});
    const std::vector<CubeLabel> labels = view_cube_labels(*cube.rendered_polys);
    int sampled = 0;
    for (const CubeFace& face : *cube.rendered_polys) {
      const QColor brush = face.name == hovered ? QColor(0, 122, 204, 230) : QColor(60, 62, 66, 210);
      const double a = brush.alphaF();
      const QPointF centre = mean(face.polygon);
      for (const QPointF& corner : face.polygon) {
        const QPointF p = centre + 0.6 * (corner - centre);
        if (view_cube_face_at(*cube.rendered_polys, p) != &face) continue;
        if (std::any_of(labels.begin(), labels.end(), [&](const CubeLabel& l) {
              return l.box().boundingRect().adjusted(-1, -1, 1, 1).contains(p);
            }))
          continue;
        const QRgb got = at(p);
        const auto expect = [&](int source, int under) { return a * source + (1 - a) * under; };
        const std::string where = face.name.toStdString() + " hovered " + hovered.toStdString();
        EXPECT_NEAR(qRed(got), expect(brush.red(), qRed(backdrop)), 1.5) << where;
        EXPECT_NEAR(qGreen(got), expect(brush.green(), qGreen(backdrop)), 1.5) << where;
        EXPECT_NEAR(qBlue(got), expect(brush.blue(), qBlue(backdrop)), 1.5) << where;
        EXPECT_NEAR(qAlpha(got), expect(255, qAlpha(backdrop)), 1.5) << where;
        ++sampled;
      }
    }
    EXPECT_GE(sampled, 6);
  }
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
