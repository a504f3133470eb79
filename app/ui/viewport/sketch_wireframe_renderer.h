#pragma once
// Finished sketches drawn as cyan outlines on their own planes, between features.
#include <vector>

#include <gp_Ax3.hxx>

#include "core/ordered_map.h"
#include "core/records.h"
#include "core/value.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

// Outlines of the "rectangle", "circle", "polygon", "contour", "line" and "regular_polygon" records (an open
// contour or line as its open path), each plane point
// placed on `plane`; other record types, and records with wrongly typed keys, draw nothing.
std::vector<Primitive3D> sketch_wireframe_primitives(const Value& entities, const gp_Ax3& plane);

// Every sketch record whose `visible` is true, each on its own record's plane.
std::vector<Primitive3D> document_sketch_wireframes(const OrderedMap<SketchRecord>& sketches);

// The wireframe step: the outlines are built again only after invalidate (the document changed).
class SketchWireframeRenderer {
 public:
  void invalidate() { dirty_ = true; }
  void render_document_sketches_3d(const OrderedMap<SketchRecord>& sketches);

 private:
  std::vector<Primitive3D> cached_;
  bool dirty_ = true;
};

}  // namespace corvalen::ui
