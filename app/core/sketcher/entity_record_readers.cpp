/*
 * Turns loosely typed entity records into plain structs that geometry code can use without further
 * key lookups. Each reader starts from a default-constructed struct and passes that struct's own
 * values as fallbacks, so the defaults are kept in one place, the header. Coordinates and sizes go
 * through shared helpers that reject non-finite or out-of-range numbers with an error naming the
 * key. Contours and fallback polylines are more lenient: they skip incomplete segments or fall
 * back to another key.
 */
#include "core/sketcher/entity_record_readers.h"

#include <cmath>

#include "core/model_limits.h"

namespace corvalen {
namespace {

// Treats a missing key, a null value and a record that is not a map alike, as nullptr. The pointer
// refers into the record and is valid only as long as the record is.
const Value* present(const Value& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Starts with a space because callers append it directly to "must lie" or "must be a pair of
// numbers".
std::string model_range() {
  return std::string(" between -") + kMaxModelCoordinateText + " and " + kMaxModelCoordinateText + ".";
}

double number(const Value& record, const char* key, double fallback) {
  double value = get_double(record, key, fallback);
  // Tested before the range so that NaN and infinity get their own message.
  if (!std::isfinite(value)) throw ParameterError("Parameter '" + std::string(key) + "' must be a finite number.");
  if (!within_model_space(value)) throw ParameterError("Parameter '" + std::string(key) + "' must lie" + model_range());
  return value;
}

// A (u, v) pair: the first two elements of a sequence of numbers.
gp_XY pair_value(const Value& value, const char* key) {
  // The size test comes first, so the two elements exist when they are indexed. Further elements
  // are ignored: [3, 4, 5] reads as (3, 4).
  if (!value.is_array() || value.size() < 2 || !is_number(value[0]) || !is_number(value[1]))
    throw ParameterError("Parameter '" + std::string(key) + "' must be a pair of numbers.");
  double u = value[0].get<double>();
  double v = value[1].get<double>();
  if (!std::isfinite(u) || !std::isfinite(v))
    throw ParameterError("Parameter '" + std::string(key) + "' must be a pair of finite numbers.");
  if (!within_model_space(u) || !within_model_space(v))
    throw ParameterError("Parameter '" + std::string(key) + "' must be a pair of numbers" + model_range());
  return {u, v};
}

// Only an absent or null key gives the fallback; a malformed pair raises an error.
gp_XY pair(const Value& record, const char* key, const gp_XY& fallback) {
  const Value* value = present(record, key);
  return value ? pair_value(*value, key) : fallback;
}

// One bad item rejects the whole list, while an empty list gives no points.
std::vector<gp_XY> pairs(const Value& list, const char* key) {
  if (!list.is_array()) throw ParameterError("Parameter '" + std::string(key) + "' must be a list of number pairs.");
  std::vector<gp_XY> points;
  points.reserve(list.size());
  for (const Value& item : list) points.push_back(pair_value(item, key));
  return points;
}

// An optional boolean key: any true value.
bool flag(const Value& record, const char* key) {
  const Value* value = present(record, key);
  return value && truthy(*value);
}

}  // namespace

std::string entity_record_type(const Value& record) {
  const Value* type = present(record, "type");
  return type && type->is_string() ? type->get<std::string>() : std::string();
}

// The other readers follow the same pattern: the member just initialised from the header is the
// fallback for its own key.
RectangleRecord read_rectangle(const Value& record) {
  RectangleRecord r;
  r.width = number(record, "width", r.width);
  r.height = number(record, "height", r.height);
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.angle = number(record, "angle", r.angle);
  r.centered = flag(record, "centered");
  return r;
}

CircleRecord read_circle(const Value& record) {
  CircleRecord r;
  r.radius = number(record, "radius", r.radius);
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.subtract = flag(record, "subtract");
  return r;
}

PolygonRecord read_polygon(const Value& record) {
  PolygonRecord r;
  // Without the key the default 20 by 20 square stays. An empty list is present, so it replaces
  // the square with no points.
  if (const Value* points = present(record, "points")) r.points = pairs(*points, "points");
  r.open = flag(record, "open");
  return r;
}

bool is_open_chain_record(const Value& record) {
  return entity_record_type(record) == "polygon" && flag(record, "open");
}

SlotRecord read_slot(const Value& record) {
  SlotRecord r;
  r.center1 = pair(record, "center1", r.center1);
  r.center2 = pair(record, "center2", r.center2);
  r.height = number(record, "height", r.height);
  return r;
}

RegularPolygonRecord read_regular_polygon(const Value& record) {
  RegularPolygonRecord r;
  r.radius = number(record, "radius", r.radius);
  // A count and not a coordinate, so it does not go through number() and its model range.
  r.sides = get_int(record, "sides", r.sides);
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.angle = number(record, "angle", r.angle);
  return r;
}

EllipseRecord read_ellipse(const Value& record) {
  EllipseRecord r;
  r.radius_x = number(record, "radius_x", r.radius_x);
  r.radius_y = number(record, "radius_y", r.radius_y);
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.angle = number(record, "angle", r.angle);
  return r;
}

// A missing list gives an empty contour, but a value that is not a list raises an error.
ContourRecord read_contour(const Value& record) {
  ContourRecord r;
  const Value* segments = present(record, "segments");
  if (!segments) return r;
  if (!segments->is_array()) throw ParameterError("Parameter 'segments' must be a list.");
  for (const Value& segment : *segments) {
    std::string type = entity_record_type(segment);
    const Value* p1 = present(segment, "p1");
    const Value* p2 = present(segment, "p2");
    const Value* p3 = present(segment, "p3");
    // Only a missing or null point drops the segment. A point that is there but malformed, such as
    // "p1": [1], raises an error from pair_value.
    if (type == "line" && p1 && p2) {
      // p3 stays (0, 0) for a line, so is_arc must be tested before p3 is used.
      r.segments.push_back({false, pair_value(*p1, "p1"), pair_value(*p2, "p2"), {}});
    } else if (type == "arc" && p1 && p2 && p3) {
      r.segments.push_back({true, pair_value(*p1, "p1"), pair_value(*p2, "p2"), pair_value(*p3, "p3")});
    }
  }
  return r;
}

// Wraps the record as {"segments": [record]}, so its type and points get the same checks as any
// contour segment; a "polyline" record gives no segment.
ContourRecord read_line(const Value& record) { return read_contour(Value{{"segments", Value::array({record})}}); }

TextRecord read_text(const Value& record) {
  TextRecord r;
  r.text = get_string(record, "text", r.text);
  r.font_size = number(record, "font_size", r.font_size);
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.font = get_string(record, "font", r.font);
  return r;
}

ArtworkRecord read_artwork(const Value& record) {
  ArtworkRecord r;
  r.file_path = get_string(record, "file_path");
  r.center_x = number(record, "center_x", r.center_x);
  r.center_y = number(record, "center_y", r.center_y);
  r.scale = number(record, "scale", r.scale);
  return r;
}

bool is_wire_record_type(const std::string& type) {
  return type == "line" || type == "polyline" || type == "path" || type == "wire";
}

std::vector<gp_XY> read_fallback_polyline(const Value& record) {
  std::string type = entity_record_type(record);
  if (type != "polygon" && !is_wire_record_type(type)) return {};
  const Value* listed = present(record, "points");
  // Here a "points" value that is not a list counts as missing, whereas read_polygon raises an
  // error for it. The items of a list must still be valid pairs.
  std::vector<gp_XY> points = listed && listed->is_array() ? pairs(*listed, "points") : std::vector<gp_XY>{};
  if (points.size() >= 2) return points;
  // A polygon has no p1 and p2 to fall back on, so fewer than two points give nothing.
  if (type == "polygon") return {};
  // A wire with points [[5, 5]] and only p2 = [10, 0] ends up here and runs from (0, 0) to (10,
  // 0); its single listed point is dropped.
  return {pair(record, "p1", {0.0, 0.0}), pair(record, "p2", {0.0, 50.0})};
}

}  // namespace corvalen
