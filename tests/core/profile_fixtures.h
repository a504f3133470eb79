#pragma once
// Sketch records built straight from kernel shapes, for the profile feature tests.
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"
#include "core/kernel/bounds.h"
#include "core/kernel/planes.h"
#include "core/kernel/solid_check.h"
#include "core/records.h"

namespace corvalen::testing {

// A plane at the origin point with the given normal and x direction.
inline gp_Ax3 plane_at(const gp_XYZ& origin, const gp_XYZ& normal, const gp_XYZ& x_dir = {1, 0, 0}) {
  return kernel::make_plane(origin, x_dir, normal);
}

inline SketchRecord record_of(const TopoDS_Shape& shape, const gp_Ax3& plane) {
  SketchRecord record;
  record.feature_id = "fixture";
  record.plane = plane;
  record.sketch_obj = shape;
  if (shape.ShapeType() == TopAbs_FACE) record.faces = {TopoDS::Face(shape)};
  return record;
}

// A width x height rectangle face centred on (u, v) of the plane.
inline SketchRecord rectangle_record(const gp_Ax3& plane, double width, double height, double u = 0, double v = 0) {
  BRepBuilderAPI_MakePolygon outline(kernel::plane_point(plane, u - width / 2, v - height / 2),
                                     kernel::plane_point(plane, u + width / 2, v - height / 2),
                                     kernel::plane_point(plane, u + width / 2, v + height / 2),
                                     kernel::plane_point(plane, u - width / 2, v + height / 2), true);
  return record_of(BRepBuilderAPI_MakeFace(gp_Pln(plane), outline.Wire()).Face(), plane);
}

inline SketchRecord circle_record(const gp_Ax3& plane, double radius, double u = 0, double v = 0) {
  gp_Ax2 frame(kernel::plane_point(plane, u, v), plane.Direction(), plane.XDirection());
  TopoDS_Wire rim = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(frame, radius))).Wire();
  return record_of(BRepBuilderAPI_MakeFace(gp_Pln(plane), rim).Face(), plane);
}

// An open polyline through (u, v) points of the plane: a profile without faces.
inline SketchRecord polyline_record(const gp_Ax3& plane, std::initializer_list<std::pair<double, double>> points) {
  BRepBuilderAPI_MakePolygon line;
  for (const auto& [u, v] : points) line.Add(kernel::plane_point(plane, u, v));
  return record_of(line.Wire(), plane);
}

inline TopoDS_Shape box(const gp_Pnt& corner, double dx, double dy, double dz) {
  return BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape();
}

// Computes the feature; on success every stored body must pass the validity check.
inline bool compute_checked(BaseFeature& feature, ModelingContext& context) {
  bool ok = feature.compute(context);
  if (ok) {
    EXPECT_TRUE(feature.error_message.empty());
    for (const auto& [name, body] : context.bodies) EXPECT_TRUE(kernel::is_valid(body)) << name;
  }
  return ok;
}

inline double body_volume(const ModelingContext& context, const std::string& name) {
  const TopoDS_Shape* body = context.bodies.find(name);
  return body ? kernel::volume(*body) : -1.0;
}

inline kernel::Bounds body_bounds(const ModelingContext& context, const std::string& name) {
  const TopoDS_Shape* body = context.bodies.find(name);
  return body ? kernel::bounding_box(*body) : kernel::Bounds{};
}

}  // namespace corvalen::testing
