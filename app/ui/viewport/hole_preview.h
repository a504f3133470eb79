#pragma once
// The outline of the hole that the open hole form describes: mouth, centre cross, counterbore or
// countersink ring, bottom and thread rings, one set per hole the hole feature would cut.
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include "core/ordered_map.h"
#include "core/records.h"
#include "core/value.h"
#include "ui/viewport/gl_primitives.h"

namespace corvalen::ui {

// One hole of the preview: where the feature's cutter stands and the sizes drawn.
struct HolePreviewFrame {
  gp_Pnt centre;  // the cutter origin on the work plane
  gp_XYZ x{1, 0, 0}, y{0, 1, 0}, normal{0, 0, 1};
  double radius = 5.0;  // at least 0.5 mm, so the mouth stays visible
  double depth = 25.0;  // the cut depth
  double pitch = 1.5;
  bool threaded = false;
  double extra_ring_radius = 0.0;  // counterbore or countersink mouth, 0 for none
};

// The feature's placement and sizes through the shared hole resolver; without a body the map's
// own face (else (0, 0, 20) facing +Z) places a single hole. Empty for an empty map.
std::vector<HolePreviewFrame> hole_preview_frames(const Value& params, const OrderedMap<TopoDS_Shape>& bodies,
                                                  const OrderedMap<SketchRecord>& sketches);

// The thread rings' count of turns: the depth over the pitch (at least 0.8), within 2..20.
int hole_preview_turns(double depth, double pitch);

std::vector<Primitive3D> hole_preview_primitives(const std::vector<HolePreviewFrame>& frames);

// The hole preview step: lines only, blended, without depth writes. The outline is resolved again
// only when the map changes or after invalidate (the document changed).
class HolePreviewRenderer {
 public:
  void invalidate() { dirty_ = true; }
  void render_hole_preview(const Value& params, const OrderedMap<TopoDS_Shape>& bodies,
                           const OrderedMap<SketchRecord>& sketches);

 private:
  Value cached_params_;
  std::vector<Primitive3D> cached_;
  bool dirty_ = true;
};

}  // namespace corvalen::ui
