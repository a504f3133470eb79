// The view cube: visible faces and their order per view, the named views its faces ask for, and
// hover and clicks on the real widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/artifacts.h"
#include "ui/viewport/view_cube.h"
#include "ui/look/ui_fonts.h"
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

// In each named view and along orbits: labels upright in the 8 pt font, each with its ink inside its
// face, none over another; FRONT, LEFT and TOP named at Home.
TEST(ViewCubeLabels, UprightAtEightPointsInsideTheirFaces) {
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
    for (const CubeLabel& label : labels) {
      const auto face = std::find_if(faces.begin(), faces.end(), [&](const CubeFace& f) { return f.name == label.name; });
      ASSERT_NE(face, faces.end());
      for (const QPointF& corner : {label.box.topLeft(), label.box.topRight(), label.box.bottomLeft(), label.box.bottomRight()})
        EXPECT_TRUE(face->polygon.containsPoint(corner, Qt::OddEvenFill)) << what << " " << label.name.toStdString();
      EXPECT_GE(QFontInfo(label.font).pointSizeF(), kViewCubeLabelPoints) << what;
      EXPECT_TRUE(label.font.bold()) << what;
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
            << what << " " << labels[i].name.toStdString() << " over " << labels[j].name.toStdString();
  }
}

double distance_to_segment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
  const QPointF d = p - (a + t * ab);
  return std::hypot(d.x(), d.y());
}

// Well inside the face: 2 px or more from each of its sides, so its outline is left out.
bool deep_inside(const QPolygonF& face, QPointF p) {
  if (!face.containsPoint(p, Qt::OddEvenFill)) return false;
  for (int i = 0; i < face.size(); ++i)
    if (distance_to_segment(p, face[i], face[(i + 1) % face.size()]) < 2.0) return false;
  return true;
}

// The painted cube over a table of camera angles, read from its pixels: on each face the light text is
// either absent or as tall as the capitals of the 8 pt label font (within a pixel of antialiasing).
TEST(ViewCubeLabels, PaintedTextIsEightPointsTallOrAbsent) {
  ViewCubeOverlay cube;
  cube.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cube));
  const double cap = QFontMetricsF(ui_font(kViewCubeLabelPoints, QFont::Bold)).capHeight();
  std::vector<std::tuple<QString, double, double>> views{
      {"home", 45, 30}, {"top", 0, 90}, {"front", 0, 0}, {"right", -90, 0}, {"bottom_side", 90, -30}};
  for (int azimuth = -180; azimuth < 180; azimuth += 45)
    for (int elevation = -60; elevation <= 60; elevation += 30)
      views.emplace_back(QStringLiteral("orbit_%1_%2").arg(azimuth).arg(elevation), azimuth, elevation);
  int labelled_faces = 0;
  for (const auto& [name, azimuth, elevation] : views) {
    cube.set_camera_angles(azimuth, elevation);
    const QImage image = cube.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    if (!name.startsWith("orbit")) test::save_artifact(image.scaled(image.size() * 3), "view_cube_labels_" + name);
    const std::vector<CubeLabel> labels = view_cube_labels(*cube.rendered_polys);
    for (const CubeFace& face : *cube.rendered_polys) {
      int top = image.height(), bottom = -1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QPointF at((x + 0.5) / dpr, (y + 0.5) / dpr);
          if (kViewCubeHomeRect.adjusted(-1, -1, 1, 1).contains(at) || !deep_inside(face.polygon, at)) continue;
          if (qGray(image.pixel(x, y)) <= 200) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      const std::string what = name.toStdString() + " " + face.name.toStdString();
      const bool has_label = std::any_of(labels.begin(), labels.end(), [&](const CubeLabel& l) { return l.name == face.name; });
      if (!has_label) {
        EXPECT_EQ(bottom, -1) << what << ": light pixels on an unlabelled face";
        continue;
      }
      ++labelled_faces;
      EXPECT_GE((bottom - top + 1) / dpr, cap - 1.0) << what;
    }
  }
  EXPECT_GE(labelled_faces, int(views.size()));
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
    const QRgb backdrop = at({9, 65});  // beside the cube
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
              return l.box.adjusted(-1, -1, 1, 1).contains(p);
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
  hover(cube, QPoint(65, 40));
  EXPECT_EQ(cube.hovered_face, QStringLiteral("TOP"));
  cube.repaint();
  test::save_artifact(cube.grab().toImage(), QStringLiteral("view_cube_home_hover"));
  // The pointer leaves the cube: no face stays hovered, and the next paint shows none.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&cube, &leave);
  EXPECT_TRUE(cube.hovered_face.isEmpty());

  // A corner of the turned cube reaching under the home button: the button is hovered, not the face.
  cube.set_camera_angles(20, 31);
  cube.repaint();
  const QPointF under_button(27, 27);
  ASSERT_NE(view_cube_face_at(*cube.rendered_polys, under_button), nullptr);
  hover(cube, under_button.toPoint());
  EXPECT_TRUE(cube.hovered_face.isEmpty());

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
