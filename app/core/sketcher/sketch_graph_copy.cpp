/*
 * Duplicates a whole sketch so that the copy's entities refer to each other just as the originals
 * do, without sharing entity objects with the source. Each pointer goes through a map from source
 * address to copy, and a new copy starts as a plain member copy whose references are then replaced
 * one by one. The map lives for one call of copy_sketch_graph and must serve all its lists,
 * because the same object can be reached from several of them.
 */
#include <unordered_map>

#include "core/sketcher/sketch_lists.h"

namespace corvalen {
namespace {

// Copies objects on first sight and hands out the same copy on every later sight.
class GraphCopier {
 public:
  // A point holds no strong references; only its links back to a rectangle or polygon need
  // replacing.
  PointPtr copy(const PointPtr& p) {
    return copy_once(p, [this](SketchPoint& c) { relink(c); });
  }

  // Two lines that share a corner point share its copy as well, so dragging connected geometry
  // still works on the duplicate.
  LinePtr copy(const LinePtr& line) {
    return copy_once(line, [this](SketchLine& c) {
      c.p1 = copy(c.p1);
      c.p2 = copy(c.p2);
      relink(c);
    });
  }

  CirclePtr copy(const CirclePtr& circle) {
    return copy_once(circle, [this](SketchCircle& c) { c.center = copy(c.center); });
  }

  RectPtr copy(const RectPtr& rect) {
    return copy_once(rect, [this](SketchRect& c) {
      c.p1 = copy(c.p1);
      c.p2 = copy(c.p2);
      c.points = copy_all(c.points);
      c.lines = copy_all(c.lines);
    });
  }

  CenterRectPtr copy(const CenterRectPtr& crect) {
    return copy_once(crect, [this](SketchCenterRect& c) {
      c.center_pt = copy(c.center_pt);
      c.corner_pt = copy(c.corner_pt);
      c.points = copy_all(c.points);
      c.lines = copy_all(c.lines);
    });
  }

  SlotPtr copy(const SlotPtr& slot) {
    return copy_once(slot, [this](SketchSlot& c) {
      c.p1 = copy(c.p1);
      c.p2 = copy(c.p2);
    });
  }

  PolygonPtr copy(const PolygonPtr& polygon) {
    return copy_once(polygon, [this](SketchPolygon& c) {
      c.center = copy(c.center);
      c.points = copy_all(c.points);
      c.lines = copy_all(c.lines);
    });
  }

  EllipsePtr copy(const EllipsePtr& ellipse) {
    return copy_once(ellipse, [this](SketchEllipse& c) { c.center = copy(c.center); });
  }

  ArcPtr copy(const ArcPtr& arc) {
    return copy_once(arc, [this](SketchArc& c) {
      c.p1 = copy(c.p1);
      c.p2 = copy(c.p2);
      c.p3 = copy(c.p3);
      // The fillet's corner may no longer be an end of any line, yet it is copied here, so a later
      // radius change on the copy moves the copied points and not the originals.
      if (c.fillet_data) {
        c.fillet_data->pv = copy(c.fillet_data->pv);
        c.fillet_data->l1 = copy(c.fillet_data->l1);
        c.fillet_data->l2 = copy(c.fillet_data->l2);
      }
    });
  }

  TextPtr copy(const TextPtr& text) {
    return copy_once(text, [this](SketchText& c) { c.center = copy(c.center); });
  }

  DimensionPtr copy(const DimensionPtr& dim) {
    return copy_once(dim, [this](SketchDimension& c) {
      c.entity1 = copy(c.entity1);
      c.entity2 = copy(c.entity2);
    });
  }

  SketchEntity copy(const SketchEntity& entity) {
    return std::visit(
        [this](const auto& held) -> SketchEntity {
          // The empty case has no pointer to copy. A null pointer of some kind stays null and
          // keeps its kind.
          if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>)
            return {};
          else
            return copy(held);
        },
        entity);
  }

  // Constraints are held by value and have no identity to preserve, so each is copied directly and
  // only its entities go through the map.
  SketchConstraint copy(const SketchConstraint& constraint) {
    SketchConstraint c = constraint;
    c.entities = copy_all(c.entities);
    return c;
  }

  // An entry without fillet data keeps a null fillet. With it, the saved rectangles are copied
  // too, including those the fillet took out of the sketch's own lists.
  HistoryEntry copy(const HistoryEntry& entry) {
    HistoryEntry c{entry.kind, copy(entry.entity), nullptr};
    if (entry.fillet) {
      const FilletHistory& f = *entry.fillet;
      c.fillet = std::make_shared<FilletHistory>(FilletHistory{copy(f.pv), copy(f.l1), f.l1_is_p1, copy(f.l2),
                                                               f.l2_is_p1, copy(f.arc), copy_all(f.points),
                                                               copy_all(f.rects), copy_all(f.center_rects)});
    }
    return c;
  }

  // Keeps order and length, null elements included, so positions in the copied list match the
  // source.
  template <class T>
  std::vector<T> copy_all(const std::vector<T>& items) {
    std::vector<T> result;
    result.reserve(items.size());
    for (const T& item : items) result.push_back(copy(item));
    return result;
  }

 private:
  // The copy is registered before its references are followed, so cycles through back links end.
  template <class T, class Fill>
  std::shared_ptr<T> copy_once(const std::shared_ptr<T>& source, Fill fill) {
    if (!source) return nullptr;
    if (auto found = copies_.find(source.get()); found != copies_.end())
      return std::static_pointer_cast<T>(found->second);
    // Until fill runs, the new object still points at the source's entities; a type that gains a
    // pointer member needs a matching line in its copy overload.
    auto result = std::make_shared<T>(*source);
    copies_.emplace(source.get(), result);
    fill(*result);
    return result;
  }

  // Following a link may copy the owner first, which in turn copies its points and edges; the map
  // returns the object already in progress. An owner that nothing in the result holds strongly
  // dies with the copier, leaving the link expired.
  template <class T>
  void relink(T& owned) {
    owned._parent_rect = make_rect_link(copy(lock_rect_link(owned._parent_rect)));
    owned._parent_poly = copy(owned._parent_poly.lock());
  }

  // Holds the copies strongly while the graph is being built, since back links alone would not
  // keep an owner alive.
  std::unordered_map<const void*, std::shared_ptr<void>> copies_;
};

}  // namespace

SketchLists copy_sketch_graph(const SketchLists& source) {
  // One copier for all lists: with one per list, a line's end and the same point in the point list
  // would become two objects.
  GraphCopier copier;
  SketchLists result;
  result.points = copier.copy_all(source.points);
  result.lines = copier.copy_all(source.lines);
  result.circles = copier.copy_all(source.circles);
  result.rects = copier.copy_all(source.rects);
  result.center_rects = copier.copy_all(source.center_rects);
  result.arcs = copier.copy_all(source.arcs);
  result.slots = copier.copy_all(source.slots);
  result.polygons = copier.copy_all(source.polygons);
  result.ellipses = copier.copy_all(source.ellipses);
  result.texts = copier.copy_all(source.texts);
  // Logos and kept records are values rather than entity pointers, so plain assignment is enough.
  result.logos = source.logos;
  result.kept_records = source.kept_records;
  result.constraints = copier.copy_all(source.constraints);
  result.dimensions = copier.copy_all(source.dimensions);
  for (const auto& corners : source.closed_polygons) result.closed_polygons.push_back(copier.copy_all(corners));
  result.action_history = copier.copy_all(source.action_history);
  return result;
}

}  // namespace corvalen
