#pragma once
// Typed readers of entity records (one element of a sketch feature's `entities`), each key with
// the default the sketch feature uses. Numbers must be finite; a wrong type raises ParameterError.
#include <string>
#include <vector>

#include <gp_XY.hxx>

#include "core/value.h"

namespace corvalen {

// The record's "type" text; empty when the record is not a map or has no text type.
std::string entity_record_type(const Value& record);

struct RectangleRecord {
  double width = 50.0;
  double height = 30.0;
  double center_x = 0.0;
  double center_y = 0.0;
  double angle = 0.0;
  bool centered = false;  // drawn from its centre: a reopened sketch keeps it centred (any true value)
};

struct CircleRecord {
  double radius = 15.0;
  double center_x = 0.0;
  double center_y = 0.0;
  bool subtract = false;  // any true value
};

struct PolygonRecord {
  std::vector<gp_XY> points{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  // Drawn as an open chain that the profile closes: outlined and reopened without the closing edge
  // (any true value).
  bool open = false;
};

struct SlotRecord {
  gp_XY center1{0.0, 0.0};
  gp_XY center2{20.0, 0.0};
  double height = 10.0;
};

struct RegularPolygonRecord {
  double radius = 20.0;
  int sides = 6;  // a fraction is cut off
  double center_x = 0.0;
  double center_y = 0.0;
  double angle = 0.0;
};

struct EllipseRecord {
  double radius_x = 25.0;
  double radius_y = 15.0;
  double center_x = 0.0;
  double center_y = 0.0;
  double angle = 0.0;
};

// A contour segment: a line p1-p2, or an arc from p1 through p2 to p3.
struct ContourSegment {
  bool is_arc = false;
  gp_XY p1;
  gp_XY p2;
  gp_XY p3;
};

// Segments in list order; a segment of another type or missing one of its points is left out.
struct ContourRecord {
  std::vector<ContourSegment> segments;
};

struct TextRecord {
  std::string text = "CORVALEN";
  double font_size = 15.0;
  double center_x = 0.0;
  double center_y = 0.0;
  std::string font = "Ubuntu";
};

// "svg_logo": vector artwork read from an SVG or DXF file.
struct ArtworkRecord {
  std::string file_path;
  double center_x = 0.0;
  double center_y = 0.0;
  double scale = 1.0;
};

RectangleRecord read_rectangle(const Value& record);
CircleRecord read_circle(const Value& record);
PolygonRecord read_polygon(const Value& record);
// True for a "polygon" record marked `open`: a path drawn with lines alone.
bool is_open_chain_record(const Value& record);
SlotRecord read_slot(const Value& record);
RegularPolygonRecord read_regular_polygon(const Value& record);
EllipseRecord read_ellipse(const Value& record);
ContourRecord read_contour(const Value& record);
// A "line" record (`p1`, `p2`) as a contour of its one segment; none when a point is missing.
ContourRecord read_line(const Value& record);
TextRecord read_text(const Value& record);
ArtworkRecord read_artwork(const Value& record);

// "line", "polyline", "path" and "wire": the records only the open-wire fallback reads.
bool is_wire_record_type(const std::string& type);

// The open polyline a record gives the fallback: a wire record's `points` when it lists two or
// more, else its `p1` (default (0, 0)) to `p2` (default (0, 50)); a polygon's `points` when two or
// more; no points for every other record.
std::vector<gp_XY> read_fallback_polyline(const Value& record);

}  // namespace corvalen
