#pragma once
// The view cube in the viewport's top-right corner: a small cube turned with the camera, whose faces
// and home button ask for named views.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QPainter;

namespace corvalen::ui {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// R = Rx(elevation) x Rz(azimuth), angles in degrees.
Matrix3 view_cube_rotation(double azimuth, double elevation);

struct CubeFace {
  QString name;  // "TOP", "BOTTOM", "FRONT", "BACK", "RIGHT", "LEFT"
  QPolygonF polygon;
  double azimuth = 0.0;  // the named view the face asks for
  double elevation = 0.0;
};

// The faces turned toward the viewer (and those seen edge-on) in drawing order: farthest first,
// so the nearest face is drawn last, on top.
std::vector<CubeFace> view_cube_faces(double azimuth, double elevation, QSizeF widget_size);

// The topmost face containing the point (odd-even rule): the last in drawing order; nullptr if none.
const CubeFace* view_cube_face_at(const std::vector<CubeFace>& faces, QPointF point);

inline constexpr int kViewCubeSize = 130;  // the widget is square
inline const QRectF kViewCubeHomeRect{10, 10, 20, 20};

// The cube's place in a viewport of that size: 12 px from its top-right corner.
QRect view_cube_geometry(QSize viewport);

class ViewCubeOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit ViewCubeOverlay(QWidget* parent = nullptr);

  double azimuth = 45.0;
  double elevation = 30.0;
  QString hovered_face;
  std::optional<std::vector<CubeFace>> rendered_polys;  // absent before the first paint

  void set_camera_angles(double azimuth, double elevation);
  Matrix3 get_rotation_matrix() const { return view_cube_rotation(azimuth, elevation); }

 Q_SIGNALS:
  void view_requested(float azimuth, float elevation);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The pointer went elsewhere: no face stays hovered.
  void leaveEvent(QEvent* event) override;

 private:
  const CubeFace* face_at(QPointF point) const;
  // The parts that do not turn, each painted once per size and pixel ratio: the background under the
  // cube and the home button over it.
  const QPixmap& cached_layer(QPixmap& layer, const std::function<void(QPainter&)>& paint);
  const QPixmap& backdrop();
  const QPixmap& home_button();

  QPixmap backdrop_;
  QPixmap home_button_;
  QImage face_layer_;  // each face's fill before it is laid on the cube
};

}  // namespace corvalen::ui
