#pragma once
// Everything a sketch holds, as one object graph: the live sketch and each undo snapshot.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/sketcher/sketch_constraint.h"
#include "core/sketcher/sketch_dimension.h"
#include "core/sketcher/sketch_entities.h"
#include "core/value.h"

namespace corvalen {

// What a fillet changed, so that it can be reversed from the history.
struct FilletHistory {
  PointPtr pv;
  LinePtr l1;
  bool l1_is_p1 = false;
  LinePtr l2;
  bool l2_is_p1 = false;
  ArcPtr arc;
  std::vector<PointPtr> points;  // the two tangent points and the midpoint
  std::vector<RectPtr> rects;    // the rectangle lists as they were before the fillet
  std::vector<CenterRectPtr> center_rects;
};

// One edit: its kind ("line", "rect", ... "grid_pattern") and the shape it made, when any.
struct HistoryEntry {
  std::string kind;
  SketchEntity entity;
  std::shared_ptr<FilletHistory> fillet;  // set for "fillet"
};

struct SketchLists {
  std::vector<PointPtr> points;
  std::vector<LinePtr> lines;
  std::vector<CirclePtr> circles;
  std::vector<RectPtr> rects;
  std::vector<CenterRectPtr> center_rects;
  std::vector<ArcPtr> arcs;
  std::vector<SlotPtr> slots;
  std::vector<PolygonPtr> polygons;
  std::vector<EllipsePtr> ellipses;
  std::vector<TextPtr> texts;
  std::vector<Value> logos;  // "svg_logo" entity records
  std::vector<Value> kept_records;  // entity records the sketcher cannot rebuild, exported unchanged
  std::vector<SketchConstraint> constraints;
  std::vector<DimensionPtr> dimensions;
  std::vector<std::vector<PointPtr>> closed_polygons;  // corners of turned rectangle copies
  std::vector<HistoryEntry> action_history;
};

using SketchSnapshot = SketchLists;

// The list of the sketch that holds entities of this kind.
template <class Kind, class Lists>
auto& entity_list(Lists& sketch) {
  if constexpr (std::is_same_v<Kind, SketchPoint>) return sketch.points;
  else if constexpr (std::is_same_v<Kind, SketchLine>) return sketch.lines;
  else if constexpr (std::is_same_v<Kind, SketchCircle>) return sketch.circles;
  else if constexpr (std::is_same_v<Kind, SketchRect>) return sketch.rects;
  else if constexpr (std::is_same_v<Kind, SketchCenterRect>) return sketch.center_rects;
  else if constexpr (std::is_same_v<Kind, SketchSlot>) return sketch.slots;
  else if constexpr (std::is_same_v<Kind, SketchPolygon>) return sketch.polygons;
  else if constexpr (std::is_same_v<Kind, SketchEllipse>) return sketch.ellipses;
  else if constexpr (std::is_same_v<Kind, SketchArc>) return sketch.arcs;
  else if constexpr (std::is_same_v<Kind, SketchText>) return sketch.texts;
  else static_assert(std::is_same_v<Kind, SketchText>, "not a sketch entity kind");
}

// A copy in which every object is new and shared exactly as in the source: an object that several lists
// or entities refer to is copied once. History entries refer to the copies as well.
SketchLists copy_sketch_graph(const SketchLists& source);

}  // namespace corvalen
