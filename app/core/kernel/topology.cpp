/*
 * Numbers the faces and edges of a shape and answers geometric questions about a single face. Both
 * listings go through an indexed map, so a sub-shape reached by several paths with the same
 * orientation or the opposite one is listed once, and a null shape yields an empty list. The face
 * queries keep no state between calls.
 */
#include "core/kernel/topology.h"

#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace corvalen::kernel {

std::vector<TopoDS_Face> indexed_faces(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Face> out;
  if (shape.IsNull()) return out;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_FACE, map);
  out.reserve(static_cast<std::size_t>(map.Extent()));
  // The map counts from 1 and the vector from 0, so map(1) becomes out[0].
  for (int i = 1; i <= map.Extent(); ++i) out.push_back(TopoDS::Face(map(i)));
  return out;
}

std::vector<TopoDS_Edge> indexed_edges(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Edge> out;
  if (shape.IsNull()) return out;
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, TopAbs_EDGE, map);
  out.reserve(static_cast<std::size_t>(map.Extent()));
  for (int i = 1; i <= map.Extent(); ++i) out.push_back(TopoDS::Edge(map(i)));
  return out;
}

bool is_planar(const TopoDS_Face& face) {
  // Compares the surface's type, not its form: a flat B-spline face answers false.
  return BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Plane;
}

gp_Pnt face_center(const TopoDS_Face& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  return props.CentreOfMass();
}

gp_Dir face_normal_at(const TopoDS_Face& face, const gp_Pnt& point) {
  Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  GeomAPI_ProjectPointOnSurf projector(point, surface);
  double u = 0, v = 0;
  if (projector.NbPoints() > 0) {
    projector.LowerDistanceParameters(u, v);
  } else {
    BRepAdaptor_Surface adaptor(face);
    // Without a projection the middle of the parameter range stands in: u from 0 to 10 gives 5.
    u = 0.5 * (adaptor.FirstUParameter() + adaptor.LastUParameter());
    v = 0.5 * (adaptor.FirstVParameter() + adaptor.LastVParameter());
  }
  BRepGProp_Face prop(face);  // its Normal follows the face orientation
  gp_Pnt p;
  gp_Vec n;
  prop.Normal(u, v, p, n);
  // gp_Dir cannot be built from a zero vector, which a singular point such as a cone's apex can
  // give.
  if (n.Magnitude() < 1e-12) throw Standard_ConstructionError("Face normal is undefined.");
  return gp_Dir(n);
}

}  // namespace corvalen::kernel
