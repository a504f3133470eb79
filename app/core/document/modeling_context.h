#pragma once
// The state one recompute passes from feature to feature.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include "core/ordered_map.h"
#include "core/records.h"
#include "core/value.h"

namespace corvalen {

class ModelingContext {
 public:
  ModelingContext();

  OrderedMap<TopoDS_Shape> bodies;
  OrderedMap<SketchRecord> sketches;  // sketch records, plus surface records during a recompute
  OrderedMap<gp_Ax3> planes;          // "XY Plane", "XZ Plane", "YZ Plane", then construction planes
  OrderedMap<Value> construction_planes;

  // prefix + " " + the smallest N >= 1 not yet used as a body name; nothing is reserved.
  std::string get_or_create_body_name(const std::string& prefix = "Body") const;

  // Replaces every surface record by fresh ones for the planar faces of the current bodies.
  void sync_body_surfaces();

 private:
  // Surface records of each body as last registered; reused while the body's shape is unchanged.
  struct SurfaceCache {
    TopoDS_Shape shape;
    std::vector<std::pair<std::string, SketchRecord>> entries;
  };
  std::unordered_map<std::string, SurfaceCache> surface_cache_;
};

}  // namespace corvalen
