/*
 * Builds sketches and sample records for the sketcher tests, and compares records. The drawing
 * helpers go through the manager's own add calls, so their shapes can be undone like drawn ones,
 * while the fillet helper edits the sketch's lists directly to set up a finished fillet. The two
 * record lists feed the rebuild tests, which send them through a manager and compare the export
 * with same_record or exactly. Some tests depend on the order of the records, so a new one cannot
 * go just anywhere.
 */
#pragma once
// Small sketch builders shared by the sketcher tests.
#include <cmath>
#include <memory>

#include "core/sketcher/sketch_manager.h"

namespace corvalen::testing {

// The two points are opposite corners; the manager derives the other two.
inline RectPtr draw_rect(SketchManager& sketch, double u1, double v1, double u2, double v2) {
  return sketch.add_rectangle(sketch.add_point(u1, v1), sketch.add_point(u2, v2));
}

inline LinePtr draw_line(SketchManager& sketch, double u1, double v1, double u2, double v2) {
  return sketch.add_line_segment(sketch.add_point(u1, v1), sketch.add_point(u2, v2));
}

// What a 5 mm corner fillet leaves at the first corner (u_min, v_min) of a rectangle drawn from its
// lower left corner: trimmed edges, the arc, the rectangle dissolved and a "fillet" history entry.
inline std::shared_ptr<FilletHistory> fillet_first_corner(SketchManager& sketch, const RectPtr& rect) {
  auto record = std::make_shared<FilletHistory>();
  // Edge 0 starts at corner 0 and edge 3 ends there, which is why the flags below are true for l1
  // and false for l2.
  const PointPtr pv = rect->points[0];
  record->pv = pv;
  record->l1 = rect->lines[0];
  record->l1_is_p1 = true;
  record->l2 = rect->lines[3];
  record->l2_is_p1 = false;
  // The arc's centre lies 5 in from both edges, and its middle is 5 from that centre towards the
  // corner: 5 - 3.536 = 1.464 along u and v.
  const double m = 5.0 - 5.0 / std::sqrt(2.0);
  record->points = {sketch.add_point(pv->u + 5, pv->v), sketch.add_point(pv->u, pv->v + 5),
                    sketch.add_point(pv->u + m, pv->v + m)};
  // Copied before the rectangle is erased below, so that undo can put it back.
  record->rects = sketch.rects;
  record->center_rects = sketch.center_rects;
  // The edges now end on the trimmed points. The corner point itself stays in the sketch's point
  // list and in the record, ready for the reversal.
  record->l1->p1 = record->points[0];
  record->l2->p2 = record->points[1];
  // The arc takes its middle point second, while the record stores it last, hence the order 0, 2,
  // 1.
  record->arc = std::make_shared<SketchArc>(record->points[0], record->points[2], record->points[1]);
  record->arc->is_fillet = true;
  sketch.arcs.push_back(record->arc);
  std::erase(sketch.rects, rect);
  // Pushed straight into the history. A test that wants this entry replayed has to clear
  // undo_stack first, since undo prefers a snapshot.
  sketch.action_history.push_back({"fillet", record->arc, record});
  return record;
}

// Equal as values, numbers within 1e-9 and object keys in any order.
inline bool same_record(const Value& a, const Value& b) {
  // Numbers are compared as doubles, so an integer 6 equals 6.0.
  if (is_number(a) && is_number(b)) return std::fabs(a.get<double>() - b.get<double>()) < 1e-9;
  if (a.is_object() && b.is_object()) {
    if (a.size() != b.size()) return false;
    // With equal sizes, finding each key of a in b is enough to show that both have the same keys.
    // The key is looked up before b[key] is read, because b is const and cannot gain a missing
    // one.
    for (const auto& [key, value] : a.items())
      if (!b.contains(key) || !same_record(value, b[key])) return false;
    return true;
  }
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_record(a[i], b[i])) return false;
    return true;
  }
  // Strings, booleans and nulls end here, as do values of different types, such as a number
  // against a string, which are unequal.
  return a == b;
}

inline Value pair(double u, double v) { return Value::array({u, v}); }

// One record of every type the sketcher writes, with the attributes its shapes do not model.
inline Value every_record_type() {
  // The tests rely on this order: the rectangle comes first, the text last and the contour just
  // before it, with its arc as the final segment. The contour's segments are not in walking order;
  // the arc closes the gap from (-60, -80) to (-100, -80). Centres such as 0.1 and -30.3 have no
  // exact binary form, which is one reason to compare with a tolerance.
  return Value::array({
      {{"type", "rectangle"},
       {"width", 40.0},
       {"height", 20.0},
       {"center_x", 0.1},
       {"center_y", -30.3},
       {"angle", 30.0}},
      {{"type", "circle"}, {"radius", 4.0}, {"center_x", 0.1}, {"center_y", -30.3}, {"subtract", true}},
      {{"type", "slot"}, {"center1", pair(60, 0)}, {"center2", pair(90, 0)}, {"height", 10.0}},
      {{"type", "regular_polygon"},
       {"center_x", -60.0},
       {"center_y", 0.0},
       {"radius", 12.0},
       {"sides", 6},
       {"angle", 15.0}},
      {{"type", "ellipse"},
       {"center_x", 0.0},
       {"center_y", 60.0},
       {"radius_x", 20.0},
       {"radius_y", 8.0},
       {"angle", 10.0}},
      {{"type", "polygon"}, {"points", Value::array({pair(100, 100), pair(130, 100), pair(115, 125)})}},
      {{"type", "contour"},
       {"segments",
        Value::array({{{"type", "line"}, {"p1", pair(-100, -100)}, {"p2", pair(-60, -100)}},
                      {{"type", "line"}, {"p1", pair(-60, -100)}, {"p2", pair(-60, -80)}},
                      {{"type", "line"}, {"p1", pair(-100, -80)}, {"p2", pair(-100, -100)}},
                      {{"type", "arc"}, {"p1", pair(-60, -80)}, {"p2", pair(-80, -70)}, {"p3", pair(-100, -80)}}})}},
      {{"type", "text"},
       {"text", "AB"},
       {"font_size", 12.0},
       {"center_x", 50.0},
       {"center_y", 60.0},
       {"font", "Ubuntu"}},
  });
}

// Records the sketcher has no shape for.
inline Value records_kept_as_they_are() {
  // A known type name is not enough to be rebuilt: a polygon with no points or just two, and a
  // rectangle whose width is a string, belong here as much as an unknown type such as "hatch".
  return Value::array({
      {{"type", "svg_logo"}, {"file_path", "/nowhere/logo.svg"}, {"center_x", 0.0}, {"center_y", 0.0}, {"scale", 2.0}},
      {{"type", "line"}, {"p1", pair(0, 0)}, {"p2", pair(0, 50)}, {"layer", "cut"}},
      {{"type", "polyline"}, {"points", Value::array({pair(0, 0), pair(10, 0), pair(10, 10)})}},
      {{"type", "path"}, {"points", Value::array({pair(1, 1), pair(2, 2)})}},
      {{"type", "wire"}, {"p1", pair(5, 5)}, {"p2", pair(6, 6)}},
      {{"type", "polygon"}},
      {{"type", "polygon"}, {"points", Value::array({pair(0, 0), pair(1, 1)})}},
      {{"type", "hatch"}, {"spacing", 2.0}},
      {{"type", "rectangle"}, {"width", "wide"}},
  });
}

}  // namespace corvalen::testing
