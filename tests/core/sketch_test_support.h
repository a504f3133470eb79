/*
 * Computes one SketchFeature on a context the caller may have filled beforehand, and returns the
 * outcome, the message and the context together for a test to measure.
 */
#pragma once
// Running a sketch feature on a fresh context and measuring the profile it stores.
#include <optional>
#include <string>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/bounds.h"

namespace corvalen::testing {

struct SketchRun {
  bool ok = false;
  std::string error;
  ModelingContext context;
  // The name must match the one run_sketch gives its feature.
  const SketchRecord* record() const { return context.sketches.find("Sketch"); }
};

inline SketchRun run_sketch(Value entities, Value plane_data = Value(), std::string plane_name = "XY Plane",
                            ModelingContext context = {}) {
  SketchFeature feature("Sketch", SketchParams{std::move(plane_name), std::move(entities), std::move(plane_data)});
  SketchRun run;
  // Moved in before compute, so that what the feature stores stays in the returned run.
  run.context = std::move(context);
  run.ok = feature.compute(run.context);
  run.error = feature.error_message;
  return run;
}

inline double area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  // The properties are taken at unit density, so the mass is the area.
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// Inner boundaries of a face.
inline int hole_count(const TopoDS_Face& face) {
  // Counts the outer wire too: three wires mean two holes.
  int wires = 0;
  for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More(); ex.Next()) ++wires;
  return wires - 1;
}

inline Value pair_value(double u, double v) { return Value::array({u, v}); }

}  // namespace corvalen::testing
