#pragma once
// Topology queries in the one fixed order that every index-based reference uses.
#include <vector>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Dir.hxx>

namespace corvalen::kernel {

// Faces and edges of a shape in TopExp::MapShapes order: index i names the same sub-shape
// in meshes, fillets, chamfers, shells, holes and construction planes.
std::vector<TopoDS_Face> indexed_faces(const TopoDS_Shape& shape);
std::vector<TopoDS_Edge> indexed_edges(const TopoDS_Shape& shape);

bool is_planar(const TopoDS_Face& face);

// Centre of mass of the face.
gp_Pnt face_center(const TopoDS_Face& face);

// Outward normal of the face at the point projected onto it, following the face's orientation.
gp_Dir face_normal_at(const TopoDS_Face& face, const gp_Pnt& point);

}  // namespace corvalen::kernel
