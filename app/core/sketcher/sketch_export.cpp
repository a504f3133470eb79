// The live sketch as entity records of a sketch feature.
#include <algorithm>
#include <set>

#include "core/sketcher/sketch_list_ops.h"
#include "core/sketcher/sketch_loops.h"
#include "core/sketcher/sketch_manager.h"
#include "core/sketcher/sketch_shape_kind_parts.h"
#include "core/sketcher/sketch_shape_kinds.h"

namespace corvalen {
namespace {

Value pair_value(const UV& p) { return Value::array({p.u, p.v}); }
Value pair_value(const SketchPoint& p) { return pair_value(p.pos()); }

// The record's own keys, then what the record the shape was rebuilt from held besides them.
Value with_extras(Value record, const Value& extras) {
  for (const auto& [key, value] : extras.items()) record[key] = value;
  return record;
}

template <class Shape>
Value rectangle_record(const Shape& rect) {
  const UV c = rect.center();
  return {{"type", "rectangle"}, {"width", rect.width()}, {"height", rect.height()}, {"center_x", c.u}, {"center_y", c.v}};
}

Value polygon_record(const std::vector<UV>& corners) {
  Value list = Value::array();
  for (const UV& p : corners) list.push_back(pair_value(p));
  return {{"type", "polygon"}, {"points", std::move(list)}};
}

Value line_segment(const UV& p1, const UV& p2) {
  return {{"type", "line"}, {"p1", pair_value(p1)}, {"p2", pair_value(p2)}};
}

// Lines first, then arcs, each in sketch order, as drawn: an open chain stays open.
Value contour_record(const SegmentGroup& group) {
  Value segments = Value::array();
  for (const LinePtr& line : group.lines) segments.push_back(line_segment(line->p1->pos(), line->p2->pos()));
  for (const ArcPtr& arc : group.arcs)
    segments.push_back(
        {{"type", "arc"}, {"p1", pair_value(*arc->p1)}, {"p2", pair_value(*arc->p2)}, {"p3", pair_value(*arc->p3)}});
  return {{"type", "contour"}, {"segments", std::move(segments)}};
}

// Lines that belong to no shape record: not construction, not projected, not an edge of a rectangle,
// centre rectangle or polygon in the sketch, and not an edge of a turned copy written as a polygon.
std::vector<LinePtr> free_lines(const SketchLists& sketch) {
  std::set<const SketchLine*> owned;
  const auto add_edges = [&owned](const auto& shapes) {
    for (const auto& shape : shapes)
      for (const LinePtr& edge : shape->lines) owned.insert(edge.get());
  };
  add_edges(sketch.rects);
  add_edges(sketch.center_rects);
  add_edges(sketch.polygons);
  std::vector<LinePtr> result;
  for (const LinePtr& line : sketch.lines) {
    if (line->is_construction || line->is_projected || owned.count(line.get())) continue;
    const bool in_copy = std::any_of(sketch.closed_polygons.begin(), sketch.closed_polygons.end(), [&](const auto& c) {
      return c.size() >= 3 && contains(c, line->p1) && contains(c, line->p2);
    });
    if (!in_copy) result.push_back(line);
  }
  return result;
}

// An outline with an arc, a closed one and a chain of at least three lines give a record; any other
// outline gives none.
bool gives_record(const SegmentGroup& group) {
  return !group.arcs.empty() || (group.shape == GroupShape::closed && group.corners.size() >= 3) ||
         (group.shape == GroupShape::chain && group.lines.size() >= 3);
}

// An outline of lines only is a polygon when it is closed, or when it is a chain in a sketch of lines
// alone (the polygon closes it); in a sketch with arcs a chain stays the open contour it is drawn as.
bool written_as_polygon(const SegmentGroup& group, bool sketch_has_arcs) {
  return group.arcs.empty() && (group.shape == GroupShape::closed || !sketch_has_arcs);
}

// A chain written as a polygon is marked open: the profile closes it, its outline and rebuild do not.
Value outline_polygon_record(const SegmentGroup& group) {
  Value record = polygon_record(group.corners);
  if (group.shape == GroupShape::chain) record["open"] = true;
  return record;
}

}  // namespace

namespace shape_export {

void rectangles(const SketchLists& sketch, Value& records) {
  for (const RectPtr& rect : sketch.rects) records.push_back(with_extras(rectangle_record(*rect), rect->record_extras));
  for (const CenterRectPtr& crect : sketch.center_rects) {
    Value record = with_extras(rectangle_record(*crect), crect->record_extras);
    record["centered"] = true;
    records.push_back(std::move(record));
  }
}

void circles(const SketchLists& sketch, Value& records) {
  for (const CirclePtr& c : sketch.circles)
    records.push_back(with_extras(
        {{"type", "circle"}, {"radius", c->radius}, {"center_x", c->center->u}, {"center_y", c->center->v}},
        c->record_extras));
}

void slots(const SketchLists& sketch, Value& records) {
  for (const SlotPtr& s : sketch.slots)
    records.push_back({{"type", "slot"}, {"center1", pair_value(*s->p1)}, {"center2", pair_value(*s->p2)}, {"height", s->height}});
}

void regular_polygons(const SketchLists& sketch, Value& records) {
  for (const PolygonPtr& p : sketch.polygons)
    records.push_back({{"type", "regular_polygon"},
                       {"center_x", p->center->u},
                       {"center_y", p->center->v},
                       {"radius", p->radius},
                       {"sides", p->sides},
                       {"angle", p->angle}});
}

void ellipses(const SketchLists& sketch, Value& records) {
  for (const EllipsePtr& e : sketch.ellipses)
    records.push_back({{"type", "ellipse"},
                       {"center_x", e->center->u},
                       {"center_y", e->center->v},
                       {"radius_x", e->radius_x},
                       {"radius_y", e->radius_y},
                       {"angle", e->angle}});
}

void closed_polygons(const SketchLists& sketch, Value& records) {
  for (const auto& corners : sketch.closed_polygons) {
    if (corners.size() < 3) continue;
    std::vector<UV> positions;
    for (const PointPtr& p : corners) positions.push_back(p->pos());
    records.push_back(polygon_record(positions));
  }
}

void free_outlines(const SketchLists& sketch, Value& records) {
  const bool has_arcs = !sketch.arcs.empty();
  for (const SegmentGroup& group : group_segments(free_lines(sketch), sketch.arcs)) {
    if (!gives_record(group)) continue;
    records.push_back(written_as_polygon(group, has_arcs) ? outline_polygon_record(group) : contour_record(group));
  }
}

void texts(const SketchLists& sketch, Value& records) {
  for (const TextPtr& t : sketch.texts)
    records.push_back({{"type", "text"},
                       {"text", t->text},
                       {"font_size", t->font_size},
                       {"center_x", t->center->u},
                       {"center_y", t->center->v},
                       {"font", t->font}});
}

void artwork(const SketchLists& sketch, Value& records) {
  for (const Value& logo : sketch.logos) records.push_back(logo);
}

}  // namespace shape_export

Value SketchManager::export_entities_for_feature() const {
  Value records = Value::array();
  for (const SketchShapeKind& kind : sketch_shape_kinds())
    if (kind.output.write) kind.output.write(*this, records);
  for (const Value& kept : kept_records) records.push_back(kept);
  return records;
}

Value SketchManager::unexported_line_records() const {
  Value records = Value::array();
  for (const SegmentGroup& group : group_segments(free_lines(*this), arcs)) {
    if (gives_record(group)) continue;
    for (const LinePtr& line : group.lines) records.push_back(line_segment(line->p1->pos(), line->p2->pos()));
  }
  return records;
}

bool SketchManager::has_closed_profile() const {
  const std::vector<SketchShapeKind>& kinds = sketch_shape_kinds();
  if (std::any_of(kinds.begin(), kinds.end(), [this](const SketchShapeKind& kind) {
        return kind.output.closes_profile && kind.output.closes_profile(*this);
      }))
    return true;
  std::vector<LinePtr> active;
  for (const LinePtr& line : lines)
    if (!line->is_construction && !line->is_projected) active.push_back(line);
  return active.size() >= 3 && active.front()->p1->dist_to(active.back()->p2->u, active.back()->p2->v) < 0.01;
}

}  // namespace corvalen
