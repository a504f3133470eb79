#pragma once
// The kernel's check of an edge on a face (BRepCheck_Edge::InContext) without its search of the
// face's edges for the edge, which costs a face of n edges about n² steps over all its edges.
#include <BRepCheck_Edge.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>

namespace corvalen::kernel {

// An edge's result whose check on a face runs on a face of the same surface and place that holds
// only this edge, the statuses then kept for the face itself: the same statuses, as the check reads
// only the face's surface and place once it has found the edge on it.
class FaceEdgeResult : public BRepCheck_Edge {
 public:
  using BRepCheck_Edge::BRepCheck_Edge;

  // InContext(face) for an edge of the face, as the face's explorer gives it. Safe beside checks of
  // the same edge on other faces.
  void check_on_face(const TopoDS_Face& face);
};

}  // namespace corvalen::kernel
