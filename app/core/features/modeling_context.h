#pragma once
// The state one recompute passes from feature to feature.
#include <cstdint>
#include <memory>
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
  // Surface records of each body as last collected; reused while the body's shape is unchanged.
  // One cache may serve many contexts (a document keeps its own across recomputes).
  struct SurfaceCache {
    TopoDS_Shape shape;
    std::vector<std::pair<std::string, SketchRecord>> entries;
  };
  using SurfaceCaches = std::unordered_map<std::string, SurfaceCache>;

  ModelingContext();
  explicit ModelingContext(std::shared_ptr<SurfaceCaches> surface_caches);

  OrderedMap<TopoDS_Shape> bodies;
  OrderedMap<SketchRecord> sketches;  // sketch records, plus surface records as of the last sync
  OrderedMap<gp_Ax3> planes;          // "XY Plane", "XZ Plane", "YZ Plane", then construction planes
  OrderedMap<Value> construction_planes;

  // prefix + " " + the smallest N >= 1 not yet used as a body name; nothing is reserved.
  std::string get_or_create_body_name(const std::string& prefix = "Body") const;

  // Makes the surface records those of the planar faces of the current bodies: the records of
  // bodies that changed or went away are replaced or dropped, the others stay where they are.
  // Only a feature that looks surface records up calls it, just before it does.
  void sync_body_surfaces();
  // After `sketches` was replaced wholesale: the next sync registers every body again.
  void forget_registered_surfaces();

 private:
  void register_surfaces(const std::string& body_name, const TopoDS_Shape& body);

  std::shared_ptr<SurfaceCaches> surface_caches_;
  std::unordered_map<std::string, TopoDS_Shape> registered_;  // body name -> shape whose records are in
  // The bodies' shapes in order at the last sync, while `bodies` kept the stamp it had then.
  std::vector<TopoDS_Shape> synced_shapes_;
  std::uint64_t synced_stamp_ = 0;
  // Per name prefix: a number below which every "prefix N" is a body, while `bodies` keeps the stamp.
  struct NameHint {
    std::uint64_t stamp;
    int next;
  };
  mutable std::unordered_map<std::string, NameHint> name_hints_;
};

}  // namespace corvalen
