#pragma once
// Small sketch builders shared by the sketcher tests.
#include <cmath>
#include <memory>

#include "core/sketcher/sketch_manager.h"

namespace corvalen::testing {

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
  const PointPtr pv = rect->points[0];
  record->pv = pv;
  record->l1 = rect->lines[0];
  record->l1_is_p1 = true;
  record->l2 = rect->lines[3];
  record->l2_is_p1 = false;
  const double m = 5.0 - 5.0 / std::sqrt(2.0);
  record->points = {sketch.add_point(pv->u + 5, pv->v), sketch.add_point(pv->u, pv->v + 5),
                    sketch.add_point(pv->u + m, pv->v + m)};
  record->rects = sketch.rects;
  record->center_rects = sketch.center_rects;
  record->l1->p1 = record->points[0];
  record->l2->p2 = record->points[1];
  record->arc = std::make_shared<SketchArc>(record->points[0], record->points[2], record->points[1]);
  record->arc->is_fillet = true;
  sketch.arcs.push_back(record->arc);
  std::erase(sketch.rects, rect);
  sketch.action_history.push_back({"fillet", record->arc, record});
  return record;
}

}  // namespace corvalen::testing
