/*
 * Projects a cube turned by the camera angles straight onto the widget, paints its visible faces
 * from far to near and asks for a view when one is clicked. Each paint stores the projected faces
 * in `rendered_polys`, and the mouse handlers test against that same list, so a hit matches what
 * was last painted. New angles and hover changes only schedule a repaint, which rebuilds the
 * polygons.
 */
#include "ui/viewport/view_cube.h"
#include "ui/viewport/view_cube_labels.h"

#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace corvalen::ui {
namespace {

constexpr double kHalfEdge = 33.0;  // a 66 px cube: faces turned to the eye hold their 8 pt names

// kFaces refers to these corners by index: 0 to 3 are the bottom square, 4 to 7 the top one above
// it in the same order.
constexpr std::array<std::array<double, 3>, 8> kCorners{{
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
}};

// `corners` must follow the outline round the face, or its polygon would cross itself. `normal`
// belongs to the unturned cube; the angles are in degrees.
struct FaceRow {
  const char* name;
  std::array<int, 4> corners;
  std::array<double, 3> normal;
  double azimuth, elevation;
};

// Each face asks for the view that looks at it: the eye on the side its normal points to.
constexpr std::array<FaceRow, 6> kFaces{{
    {"TOP", {4, 5, 6, 7}, {0, 0, 1}, 0, 90},
    {"BOTTOM", {0, 3, 2, 1}, {0, 0, -1}, 0, -90},
    {"FRONT", {0, 1, 5, 4}, {0, -1, 0}, 0, 0},
    {"BACK", {3, 7, 6, 2}, {0, 1, 0}, 180, 0},
    {"RIGHT", {1, 2, 6, 5}, {1, 0, 0}, -90, 0},
    {"LEFT", {0, 4, 7, 3}, {-1, 0, 0}, 90, 0},
}};

std::array<double, 3> turn(const Matrix3& r, const std::array<double, 3>& v) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
  return out;
}

// Fills the polygon in the brush colour at its alpha, as drawPolygon with that brush and no pen does
// (within one level of rounding). Qt's raster engine hands a translucent antialiased fill of more
// than a few dozen spans to its thread pool, which costs more than the fill on a busy machine; an
// opaque fill into `layer` (the painter's device size and pixel ratio) composited at the colour's alpha
// stays on this thread.
void fill_translucent_polygon(QPainter& painter, const QPolygonF& polygon, const QColor& colour, QImage& layer) {
  // The layer is reused for each face, so the previous fill has to go first.
  layer.fill(Qt::transparent);
  {
    QPainter fill(&layer);
    fill.setRenderHint(QPainter::Antialiasing);
    fill.setPen(Qt::NoPen);
    // The alpha is left out here because the opacity below applies it; keeping both would apply it
    // twice.
    fill.setBrush(QColor(colour.red(), colour.green(), colour.blue()));
    fill.drawPolygon(polygon);
  }
  painter.save();
  // Limits compositing to the face's bounds, with one pixel more for the antialiased edge.
  painter.setClipRect(polygon.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
  painter.setOpacity(colour.alphaF());
  painter.drawImage(QPointF(0, 0), layer);
  painter.restore();
}

QFont cube_font(int points, bool bold) {
  QFont font("Ubuntu", points);
  font.setBold(bold);
  return font;
}

}  // namespace

// In the turned frame x runs right, z up and y away from the eye. At elevation 90 the top normal
// (0, 0, 1) becomes (0, -1, 0), facing the eye.
Matrix3 view_cube_rotation(double azimuth, double elevation) {
  const double a = azimuth * M_PI / 180.0, e = elevation * M_PI / 180.0;
  const double ca = std::cos(a), sa = std::sin(a), ce = std::cos(e), se = std::sin(e);
  // Rx(e) x Rz(a)
  return {{{ca, -sa, 0.0}, {ce * sa, ce * ca, -se}, {se * sa, se * ca, ce}}};
}

std::vector<CubeFace> view_cube_faces(double azimuth, double elevation, QSizeF widget_size) {
  const Matrix3 r = view_cube_rotation(azimuth, elevation);
  const QPointF centre(widget_size.width() / 2, widget_size.height() / 2);
  std::array<std::array<double, 3>, 8> turned{};
  for (std::size_t i = 0; i < kCorners.size(); ++i) {
    const auto& c = kCorners[i];
    turned[i] = turn(r, {c[0] * kHalfEdge, c[1] * kHalfEdge, c[2] * kHalfEdge});
  }
  struct Drawn {
    CubeFace face;
    double depth;
  };
  std::vector<Drawn> drawn;
  for (const FaceRow& row : kFaces) {
    // A negative y faces the eye; the small positive limit also keeps faces seen edge-on. At
    // azimuth 45, elevation 30, TOP gives -0.5 and FRONT and LEFT about -0.61, so those three
    // stay.
    if (turn(r, row.normal)[1] >= 0.05) continue;  // turned away from the eye
    Drawn d{{row.name, {}, row.azimuth, row.elevation}, 0.0};
    for (int index : row.corners) {
      const auto& p = turned[static_cast<std::size_t>(index)];
      // Dropping y makes the projection parallel, without perspective; z is subtracted because
      // widget y grows downward.
      d.face.polygon << QPointF(centre.x() + p[0], centre.y() - p[2]);
      // Adds up to the mean y of the four corners, the face's depth.
      d.depth += p[1] / 4.0;
    }
    drawn.push_back(std::move(d));
  }
  // Larger y is farther, hence the descending order; faces of equal depth keep their kFaces order.
  // In the front view FRONT has depth -33 and comes after the edge-on faces at 0.
  std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
  std::vector<CubeFace> out;
  for (Drawn& d : drawn) out.push_back(std::move(d.face));
  return out;
}

// The result points into `faces` and is valid only while that vector is unchanged.
const CubeFace* view_cube_face_at(const std::vector<CubeFace>& faces, QPointF point) {
  for (auto it = faces.rbegin(); it != faces.rend(); ++it)
    if (it->polygon.containsPoint(point, Qt::OddEvenFill)) return &*it;
  return nullptr;
}

// A viewport 800 wide puts the left edge at 800 - 130 - 12 = 658.
QRect view_cube_geometry(QSize viewport) {
  return {viewport.width() - kViewCubeSize - 12, 12, kViewCubeSize, kViewCubeSize};
}

ViewCubeOverlay::ViewCubeOverlay(QWidget* parent) : QWidget(parent) {
  setFixedSize(kViewCubeSize, kViewCubeSize);
  // Without tracking, move events would arrive only while a button is held, and hovering would
  // highlight nothing.
  setMouseTracking(true);
}

void ViewCubeOverlay::set_camera_angles(double azimuth_, double elevation_) {
  azimuth = azimuth_;
  elevation = elevation_;
  update();
}

const CubeFace* ViewCubeOverlay::face_at(QPointF point) const {
  if (kViewCubeHomeRect.contains(point)) return nullptr;  // the home button lies over the cube
  // Before the first paint there are no polygons, so no face can be hit.
  return rendered_polys ? view_cube_face_at(*rendered_polys, point) : nullptr;
}

// Repaints the layer only when it is null or its pixel ratio or logical size no longer matches the
// widget.
const QPixmap& ViewCubeOverlay::cached_layer(QPixmap& layer, const std::function<void(QPainter&)>& paint) {
  const qreal dpr = devicePixelRatioF();
  if (!layer.isNull() && layer.devicePixelRatio() == dpr && layer.deviceIndependentSize() == QSizeF(size()))
    return layer;
  // Allocated in device pixels: 130 at a ratio of 1.5 gives 195. Setting the ratio before painting
  // lets `paint` work in widget coordinates.
  layer = QPixmap((QSizeF(size()) * dpr).toSize());
  layer.setDevicePixelRatio(dpr);
  layer.fill(Qt::transparent);
  QPainter painter(&layer);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return layer;
}

const QPixmap& ViewCubeOverlay::backdrop() {
  return cached_layer(backdrop_, [this](QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 32, 160));
    painter.drawRoundedRect(QRectF(4, 4, width() - 8, height() - 8), 8, 8);
  });
}

const QPixmap& ViewCubeOverlay::home_button() {
  return cached_layer(home_button_, [](QPainter& painter) {
    painter.setPen(QPen(QColor(120, 120, 130), 1));
    painter.setBrush(QColor(50, 50, 55, 200));
    painter.drawRoundedRect(kViewCubeHomeRect, 3, 3);
    painter.setPen(QColor(220, 220, 220));
    painter.setFont(cube_font(9, false));
    painter.drawText(kViewCubeHomeRect, Qt::AlignCenter, QStringLiteral("🏠"));
  });
}

void ViewCubeOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, backdrop());
  painter.setRenderHint(QPainter::Antialiasing);

  const qreal dpr = devicePixelRatioF();
  // The image starts with zero size, so the first paint allocates it here too.
  if (face_layer_.devicePixelRatio() != dpr || face_layer_.deviceIndependentSize() != QSizeF(size())) {
    face_layer_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    face_layer_.setDevicePixelRatio(dpr);
  }
  rendered_polys = view_cube_faces(azimuth, elevation, size());
  const std::vector<CubeLabel> labels = view_cube_labels(*rendered_polys);
  for (const CubeFace& face : *rendered_polys) {
    const bool hovered = face.name == hovered_face;
    fill_translucent_polygon(painter, face.polygon, hovered ? QColor(0, 122, 204, 230) : QColor(60, 62, 66, 210),
                             face_layer_);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hovered ? QColor(255, 255, 255) : QColor(140, 140, 145), 1.5));
    painter.drawPolygon(face.polygon);
    // Each label is painted straight after its own face, so a nearer face drawn later covers it.
    for (const CubeLabel& label : labels)
      if (label.name == face.name) paint_view_cube_label(painter, label);
  }
  // Over the faces: a corner of the turned cube can reach under the button, which clicks keep first.
  painter.drawPixmap(0, 0, home_button());
}

void ViewCubeOverlay::leaveEvent(QEvent* event) {
  if (!hovered_face.isEmpty()) {
    hovered_face.clear();
    update();
  }
  QWidget::leaveEvent(event);
}

void ViewCubeOverlay::mouseMoveEvent(QMouseEvent* event) {
  const CubeFace* face = face_at(event->position());
  const QString name = face ? face->name : QString();
  // Repaints only when the hovered face changes, not on each mouse move. Over the home button or
  // outside the cube the name is empty.
  if (name != hovered_face) {
    hovered_face = name;
    update();
  }
}

void ViewCubeOverlay::mousePressEvent(QMouseEvent* event) {
  if (kViewCubeHomeRect.contains(event->position())) {
    Q_EMIT view_requested(45.0f, 30.0f);
    return;
  }
  // Only sends the request; the cube's own angles are not changed here.
  if (const CubeFace* face = face_at(event->position()))
    Q_EMIT view_requested(static_cast<float>(face->azimuth), static_cast<float>(face->elevation));
}

}  // namespace corvalen::ui
