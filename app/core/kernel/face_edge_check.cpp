#include "core/kernel/face_edge_check.h"

#include <BRep_Builder.hxx>
#include <BRep_TFace.hxx>
#include <Standard_Mutex.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

namespace corvalen::kernel {
namespace {

// A face of the face's surface, place and orientation whose one wire holds the edge where the face
// holds it; null when the edge would not be found on it as the same edge.
TopoDS_Face face_of_one_edge(const TopoDS_Face& face, const TopoDS_Edge& edge) {
  const Handle(BRep_TFace)& source = Handle(BRep_TFace)::DownCast(face.TShape());
  if (source.IsNull()) return {};
  Handle(BRep_TFace) single = new BRep_TFace();
  single->Surface(source->Surface());
  single->Location(source->Location());
  single->Tolerance(source->Tolerance());
  BRep_Builder builder;
  TopoDS_Wire wire;
  builder.MakeWire(wire);
  builder.Add(wire, edge.Located(face.Location().Inverted() * edge.Location(), Standard_False));
  TopoDS_Face result;
  result.TShape(single);
  builder.Add(result, wire);
  result.Location(face.Location(), Standard_False);
  result.Orientation(face.Orientation());
  const TopExp_Explorer found(result, TopAbs_EDGE);
  if (!found.More() || !found.Current().IsSame(edge)) return {};
  return result;
}

}  // namespace

void FaceEdgeResult::check_on_face(const TopoDS_Face& face) {
  {
    Standard_Mutex::Sentry lock(myMutex.get());
    if (myMap.IsBound(face)) return;
  }
  const TopoDS_Face single = face_of_one_edge(face, TopoDS::Edge(myShape));
  if (single.IsNull()) {
    InContext(face);
    return;
  }
  InContext(single);
  Standard_Mutex::Sentry lock(myMutex.get());
  Handle(BRepCheck_HListOfStatus) statuses;
  if (!myMap.Find(single, statuses) || myMap.IsBound(face)) return;
  myMap.UnBind(single);
  myMap.Bind(face, statuses);
}

}  // namespace corvalen::kernel
