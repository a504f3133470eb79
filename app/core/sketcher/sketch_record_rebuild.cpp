#include "core/sketcher/sketch_record_rebuild.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "core/sketcher/entity_record_readers.h"
#include "core/sketcher/sketch_loops.h"
#include "core/sketcher/sketch_shape_kind_parts.h"
#include "core/sketcher/sketch_shape_kinds.h"

namespace corvalen {
namespace {

// The record's keys other than `modelled`.
Value extras_of(const Value& record, std::initializer_list<const char*> modelled) {
  Value extras = Value::object();
  for (const auto& item : record.items()) {
    const std::string& key = item.key();
    const bool known = std::any_of(modelled.begin(), modelled.end(), [&](const char* m) { return key == m; });
    if (!known) extras[key] = item.value();
  }
  return extras;
}

PointPtr point_at(SketchManager& manager, const gp_XY& p) { return manager.add_point(p.X(), p.Y()); }

// One undoable step: its corners, the lines joining them in a ring, and the ring as a closed polygon.
void rebuild_polygon(SketchManager& manager, const PolygonRecord& polygon) {
  manager.push_undo_state();
  SketchManager::CompositeEdit composite(manager);
  std::vector<PointPtr> corners;
  for (const gp_XY& p : polygon.points) corners.push_back(point_at(manager, p));
  for (std::size_t i = 0; i < corners.size(); ++i) {
    manager.add_line_segment(corners[i], corners[(i + 1) % corners.size()]);
  }
  manager.closed_polygons.push_back(corners);
}

// A segment's end on a free end already rebuilt (of this record or an earlier one) shares its point.
PointPtr end_at(SketchManager& manager, const gp_XY& p) {
  return manager.end_point_at(p.X(), p.Y(), segment_join_tolerance);
}

// A segment's second end on its own first end keeps a point of its own.
PointPtr other_end_at(SketchManager& manager, const gp_XY& p, const PointPtr& first) {
  PointPtr end = end_at(manager, p);
  return end == first ? point_at(manager, p) : end;
}

void rebuild_contour(SketchManager& manager, const ContourRecord& contour) {
  for (const ContourSegment& segment : contour.segments) {
    const PointPtr p1 = end_at(manager, segment.p1);
    if (segment.is_arc) {
      const PointPtr p2 = point_at(manager, segment.p2);
      manager.add_arc(p1, p2, other_end_at(manager, segment.p3, p1));
    } else {
      manager.add_line_segment(p1, other_end_at(manager, segment.p2, p1));
    }
  }
}

// The lines from each point to the next.
ContourRecord chain_of_lines(const std::vector<gp_XY>& points) {
  ContourRecord chain;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) chain.segments.push_back({false, points[i], points[i + 1], {}});
  return chain;
}

// False when the sketcher has no shape for the record.
bool rebuild_record(SketchManager& manager, const Value& record) {
  const SketchShapeKind* kind = find_shape_kind(entity_record_type(record));
  return kind && kind->rebuild(manager, record);
}

}  // namespace

namespace shape_rebuild {

// A centred rectangle comes back as a centre rectangle, any other as a two-corner one.
bool rectangle(SketchManager& manager, const Value& record) {
  const RectangleRecord r = read_rectangle(record);
  if (r.centered) {
    PointPtr center = manager.add_point(r.center_x, r.center_y);
    PointPtr corner = manager.add_point(r.center_x + r.width / 2, r.center_y + r.height / 2);
    manager.add_center_rectangle(center, corner)->record_extras =
        extras_of(record, {"type", "width", "height", "center_x", "center_y", "centered"});
    return true;
  }
  PointPtr p1 = manager.add_point(r.center_x - r.width / 2, r.center_y - r.height / 2);
  PointPtr p2 = manager.add_point(r.center_x + r.width / 2, r.center_y + r.height / 2);
  manager.add_rectangle(p1, p2)->record_extras = extras_of(record, {"type", "width", "height", "center_x", "center_y"});
  return true;
}

bool circle(SketchManager& manager, const Value& record) {
  const CircleRecord c = read_circle(record);
  PointPtr center = manager.add_point(c.center_x, c.center_y);
  manager.add_circle(center, c.radius)->record_extras = extras_of(record, {"type", "radius", "center_x", "center_y"});
  return true;
}

bool slot(SketchManager& manager, const Value& record) {
  const SlotRecord s = read_slot(record);
  PointPtr p1 = point_at(manager, s.center1), p2 = point_at(manager, s.center2);
  manager.add_slot(p1, p2, s.height);
  return true;
}

bool regular_polygon(SketchManager& manager, const Value& record) {
  const RegularPolygonRecord p = read_regular_polygon(record);
  manager.add_polygon(manager.add_point(p.center_x, p.center_y), p.radius, p.sides, p.angle);
  return true;
}

bool ellipse(SketchManager& manager, const Value& record) {
  const EllipseRecord e = read_ellipse(record);
  manager.add_ellipse(manager.add_point(e.center_x, e.center_y), e.radius_x, e.radius_y, e.angle);
  return true;
}

// A closed polygon comes back as a ring of lines, an open chain as its free lines joined end to end.
bool polygon(SketchManager& manager, const Value& record) {
  if (!record.contains("points")) return false;
  const PolygonRecord p = read_polygon(record);
  if (p.points.size() < 3) return false;
  if (p.open)
    rebuild_contour(manager, chain_of_lines(p.points));
  else
    rebuild_polygon(manager, p);
  return true;
}

bool contour(SketchManager& manager, const Value& record) {
  const ContourRecord c = read_contour(record);
  if (c.segments.empty()) return false;
  rebuild_contour(manager, c);
  return true;
}

// Only a plain line as the export writes it; a wire record with more keys is kept as it is.
bool line(SketchManager& manager, const Value& record) {
  if (record.size() != 3 || !record.contains("p1") || !record.contains("p2")) return false;
  rebuild_contour(manager, read_line(record));
  return true;
}

bool text(SketchManager& manager, const Value& record) {
  const TextRecord t = read_text(record);
  manager.add_text(t.text, manager.add_point(t.center_x, t.center_y), t.font_size, t.font, t.center_x, t.center_y);
  return true;
}

bool artwork(SketchManager& manager, const Value& record) {
  manager.logos.push_back(record);
  return true;
}

}  // namespace shape_rebuild

void clear_all_but_projected(SketchManager& manager) {
  std::vector<LinePtr> projected;
  std::vector<PointPtr> points;
  std::set<const SketchPoint*> seen;
  for (const LinePtr& line : manager.lines) {
    if (!line->is_projected) continue;
    projected.push_back(line);
    for (const PointPtr& p : {line->p1, line->p2}) {
      if (seen.insert(p.get()).second) points.push_back(p);
    }
  }
  for (const PointPtr& p : manager.points) {
    if (p->is_projected && seen.insert(p.get()).second) points.push_back(p);
  }
  manager.reset();
  manager.lines = std::move(projected);
  manager.points = std::move(points);
}

void rebuild_entity_records(SketchManager& manager, const Value& records) {
  if (!records.is_array()) return;
  for (const Value& record : records) {
    bool rebuilt = false;
    try {
      rebuilt = rebuild_record(manager, record);
    } catch (const ParameterError&) {
      rebuilt = false;  // a record the readers refuse is kept as it is
    }
    if (!rebuilt) manager.kept_records.push_back(record);
  }
}

}  // namespace corvalen
