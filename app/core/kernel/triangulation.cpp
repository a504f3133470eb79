#include "core/kernel/triangulation.h"

#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Tool.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/kernel/meshed_ahead.h"
#include "core/kernel/parallel.h"
#include "core/kernel/plane_curves.h"

namespace corvalen::kernel {
namespace {

// A fixed fraction of a millimetre would give a shape metres across millions of triangles (and the
// mesher minutes): the tolerance never drops below this share of the shape's diagonal.
constexpr double kMinRelativeDeflection = 1e-4;

double bounded_deflection(const TopoDS_Shape& shape, double deflection) {
  Bnd_Box box;
  BRepBndLib::Add(shape, box, false);
  if (box.IsVoid()) return deflection;
  return std::max(deflection, kMinRelativeDeflection * std::sqrt(box.SquareExtent()));
}

bool every_face_meshed(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    if (BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location).IsNull()) return false;
  }
  return true;
}

}  // namespace

void triangulate(const TopoDS_Shape& shape, double deflection) {
  if (!(deflection > 0)) throw Standard_ConstructionError("The mesh tolerance must be positive.");
  if (take_meshed_ahead(shape, deflection)) return;
  IMeshTools_Parameters parameters;
  parameters.Deflection = bounded_deflection(shape, deflection);
  parameters.Angle = 0.5;
  parameters.AllowQualityDecrease = Standard_True;
  parameters.InParallel = worth_parallel(shape);  // faces side by side: each face's triangles are its own
  // The faster of the kernel's two triangulators first; the other one meshes the shape again
  // when that leaves a face without triangles. Faces shared with an earlier body keep that body's
  // triangles, so each run starts afresh: a shape always gives the same mesh.
  parameters.MeshAlgo = IMeshTools_MeshAlgoType_Delabella;
  store_plane_curves(shape);
  BRepTools::Clean(shape);
  if (BRepMesh_IncrementalMesh(shape, parameters).IsDone() && every_face_meshed(shape)) return;
  parameters.MeshAlgo = IMeshTools_MeshAlgoType_Watson;
  BRepTools::Clean(shape);
  BRepMesh_IncrementalMesh mesher(shape, parameters);
  if (!mesher.IsDone()) throw Standard_Failure("Meshing failed.");
}

void triangulate_ahead(const TopoDS_Shape& shape, double deflection) {
  triangulate(shape, deflection);
  remember_meshed_ahead(shape, deflection);
}

FaceMesh face_mesh(const TopoDS_Face& face) {
  FaceMesh mesh;
  TopLoc_Location location;
  Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull()) return mesh;

  const gp_Trsf& placement = location.Transformation();
  mesh.nodes.reserve(static_cast<std::size_t>(triangulation->NbNodes()));
  for (int i = 1; i <= triangulation->NbNodes(); ++i)
    mesh.nodes.push_back(triangulation->Node(i).Transformed(placement));

  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  mesh.triangles.reserve(static_cast<std::size_t>(triangulation->NbTriangles()));
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    int a = 0, b = 0, c = 0;
    triangulation->Triangle(i).Get(a, b, c);
    if (reversed) std::swap(b, c);
    mesh.triangles.push_back({a - 1, b - 1, c - 1});
  }
  return mesh;
}

}  // namespace corvalen::kernel
