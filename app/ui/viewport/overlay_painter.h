#pragma once
// The 2D layer painted over every 3D frame: banners, size and hover badges, tool hints and the
// extrude pill. Built as a plain list of items from the viewport's state, then painted by a thin
// QPainter emitter.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include "core/sketcher/sketch_dimension.h"
#include "core/sketcher/sketch_entities.h"
#include "core/value.h"
#include "ui/selection_modes.h"
#include "ui/viewport/sketch_tools/sketch_tool_row.h"

class QPainter;

namespace corvalen {
class SketchManager;
}

namespace corvalen::ui {

// A rounded box with a centred text: every banner, badge, hint and pill is one.
struct OverlayBadge {
  QRectF rect;
  qreal radius = 4;
  std::optional<QColor> border;  // no pen when empty
  qreal border_width = 1.0;
  QColor fill;
  QString text;
  QColor text_colour;
  int point_size = 9;  // bold "Ubuntu"

  bool operator==(const OverlayBadge&) const = default;
};

// Where the sketch's dimension annotations are painted, between the hint and the hover badge; their
// labels are kept inside label_area (the viewport below the banner and hint), and nothing of them is
// painted over the boxes painted before them.
struct SketchDimensionsLayer {
  QRectF label_area;
  bool operator==(const SketchDimensionsLayer&) const = default;
};

using OverlayItem = std::variant<OverlayBadge, SketchDimensionsLayer>;

// The viewport's state the overlay reads.
struct OverlayState {
  QSize size;            // widget size, logical pixels
  QPoint mouse;          // last mouse position
  std::vector<QRectF> covered;  // frames over the view (the view cube, the tutorial coach): boxes keep clear
  bool is_sketch_mode = false;
  SelectionMode selection_mode = SelectionMode::automatic;

  // Sketch mode
  std::string plane_name = "XY Plane";  // the active plane record's `name`
  const SketchManager* sketch = nullptr;
  UV snapped_uv;
  bool dimension_placement_active = false;
  SketchEntity dimension_first_entity;
  std::string hovered_edge_body;  // body of the hovered body edge; empty when none
  DimensionPtr dimension_hovered;
  SketchEntity hovered_entity;  // dimension_hovered_entity, else hovered_sketch_entity
  bool dimension_entry_open = false;  // the dimension entry frame is shown

  // Plane and edge pickers
  std::string hovered_origin_plane;
  std::string hovered_construction_plane;
  const Value* hovered_face_plane = nullptr;  // plane record of the hovered face
  bool face_hovered = false;
  int selected_edge_count = 0;
  bool edge_hovered = false;
  bool hovered_edge_selected = false;

  // Extrude arrow
  bool extrude_visible = false;
  double extrude_distance = 0.0;
};

// The font a badge's text is drawn in: the UI font, bold, at the point size.
QFont overlay_font(int point_size);
// How a badge's text is laid out: centred and wrapped in the box less its padding.
inline constexpr int kOverlayTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
QRectF overlay_text_rect(const OverlayBadge& badge);

// The first layer that applies (sketch mode, plane picker, edge picker, extrude pill), in paint order.
std::vector<OverlayItem> overlay_items(const OverlayState& state);

// The texts on their own, for tests and for sizing (the banner and size texts are the tools' rows').
QString hover_badge_text(const OverlayState& state);                           // empty when none
QString extrude_pill_text(double distance);

// Paints the items in order; `paint_dimensions` paints the dimension annotations layer, clipped off the
// boxes before it.
void paint_overlay(QPainter& painter, const std::vector<OverlayItem>& items,
                   const std::function<void(QPainter&, const SketchDimensionsLayer&)>& paint_dimensions);

}  // namespace corvalen::ui
