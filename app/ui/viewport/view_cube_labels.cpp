#include "ui/viewport/view_cube_labels.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "ui/look/ui_fonts.h"

namespace corvalen::ui {
namespace {

constexpr double kFaceEdge = 36.0;    // the cube's edge in widget pixels, face-on
constexpr double kTextMargin = 3.0;   // between the text and the face's sides, face-on
constexpr double kLargestPoints = 8.0;
constexpr double kSmallestPoints = 4.0;

double cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }
double length_of(const QPointF& p) { return std::hypot(p.x(), p.y()); }

QFont label_font(double points) { return ui_font(points, QFont::Bold); }

struct FittedText {
  QFont font;
  QRectF text_rect;  // centred on 0
};

// The largest font, up to the labels' size, in which the name fits the face's square, and the text's
// box in it.
FittedText fit_text(const QString& name) {
  const double room = kFaceEdge - 2 * kTextMargin;
  QFont font = label_font(kSmallestPoints);
  for (double points = kLargestPoints; points > kSmallestPoints; points -= 0.25) {
    const QRectF text = QFontMetricsF(label_font(points)).boundingRect(name);
    if (text.width() <= room && text.height() <= room) {
      font = label_font(points);
      break;
    }
  }
  const QRectF text = QFontMetricsF(font).boundingRect(name);
  return {font, QRectF(-text.width() / 2, -text.height() / 2, text.width(), text.height())};
}

// fit_text, measured once per name and UI font (the cube repaints at every step of an orbit).
const FittedText& fitted_text(const QString& name) {
  static std::map<std::pair<QString, QString>, FittedText> cache;
  const std::pair<QString, QString> key{name, label_font(kLargestPoints).key()};
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, fit_text(name)).first;
  return it->second;
}

// The face's square (x to the text's right, y down, kFaceEdge wide, centred on 0) onto the drawn
// parallelogram, turned by the quarter turn that keeps the text most upright and never mirrored.
QTransform face_transform(const QPolygonF& face) {
  const QPointF a = face[1] - face[0], b = face[3] - face[0];
  QPointF centre;
  for (const QPointF& p : face) centre += p / face.size();
  const std::array<QPointF, 4> sides{a, b, -a, -b};
  QPointF best_right, best_down;
  double best_upright = -2.0;
  for (const QPointF& right : sides)
    for (const QPointF& down : sides) {
      if (std::abs(cross(right, down)) < 1e-9 || cross(right, down) < 0) continue;  // parallel or mirrored
      const double upright = down.y() / length_of(down);
      if (upright > best_upright + 1e-9) {
        best_upright = upright;
        best_right = right;
        best_down = down;
      }
    }
  return QTransform(best_right.x() / kFaceEdge, best_right.y() / kFaceEdge, best_down.x() / kFaceEdge,
                    best_down.y() / kFaceEdge, centre.x(), centre.y());
}

}  // namespace

std::vector<CubeLabel> view_cube_labels(const std::vector<CubeFace>& faces) {
  std::vector<CubeLabel> out;
  for (const CubeFace& face : faces) {
    if (face.polygon.size() != 4) continue;
    const double facing = std::abs(cross(face.polygon[1] - face.polygon[0], face.polygon[3] - face.polygon[0])) /
                          (kFaceEdge * kFaceEdge);
    if (facing < kLabelledFaceMinFacing) continue;
    const FittedText& text = fitted_text(face.name);
    out.push_back({face.name, text.font, text.text_rect, face_transform(face.polygon)});
  }
  return out;
}

void paint_view_cube_label(QPainter& painter, const CubeLabel& label) {
  painter.save();
  painter.setTransform(label.on_face, true);
  painter.setFont(label.font);
  painter.setPen(QColor(240, 240, 240));
  painter.drawText(label.text_rect, Qt::AlignCenter, label.name);
  painter.restore();
}

}  // namespace corvalen::ui
