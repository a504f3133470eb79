#include "core/kernel/shell_orientation_check.h"

#include <BRepCheck.hxx>
#include <BRep_Tool.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <Standard_Mutex.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <vector>

namespace corvalen::kernel {
namespace {

bool is_oriented(const TopoDS_Shape& shape) {
  return shape.Orientation() == TopAbs_FORWARD || shape.Orientation() == TopAbs_REVERSED;
}

// One use of an edge by a face: the face's place among the shell's faces and the edge's orientation
// there, as the face's explorer meets it.
struct Use {
  int face;
  TopAbs_Orientation orientation;
};

// The orientation of the edge in the face's first use of it, or its second when `again`.
TopAbs_Orientation use_in(const std::vector<Use>& uses, int face, bool again) {
  const Use* found = nullptr;
  for (const Use& use : uses) {
    if (use.face != face) continue;
    if (found && again) return use.orientation;
    if (!found) found = &use;
    if (!again) break;
  }
  return found->orientation;
}

// What BRepCheck_Shell::Orientation finds on a closed shell, without registering it: a face met
// twice, an edge between two faces used the same way by both, or an edge on more faces used forward
// as often as not. The edges are those of the oriented faces that each of them uses forward or
// reversed; a face using an edge twice counts its first use, then its second.
BRepCheck_Status orientation_of_closed_shell(const TopoDS_Shape& shell) {
  TopTools_MapOfShape faces;
  std::vector<TopoDS_Shape> oriented_faces;
  for (TopExp_Explorer it(shell, TopAbs_FACE); it.More(); it.Next()) {
    if (!faces.Add(it.Current())) return BRepCheck_RedundantFace;
    if (is_oriented(it.Current())) oriented_faces.push_back(it.Current());
  }
  TopTools_MapOfShape avoided;
  for (const TopoDS_Shape& face : oriented_faces)
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next())
      if (!is_oriented(it.Current())) avoided.Add(it.Current());
  NCollection_IndexedDataMap<TopoDS_Shape, std::vector<Use>, TopTools_ShapeMapHasher> uses;
  for (std::size_t f = 0; f < oriented_faces.size(); ++f)
    for (TopExp_Explorer it(oriented_faces[f], TopAbs_EDGE); it.More(); it.Next()) {
      if (avoided.Contains(it.Current())) continue;
      std::vector<Use>* known = uses.ChangeSeek(it.Current());
      if (!known) known = &uses.ChangeFromIndex(uses.Add(it.Current(), {}));
      known->push_back({static_cast<int>(f), it.Current().Orientation()});
    }
  for (int i = 1; i <= uses.Extent(); ++i) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(uses.FindKey(i)))) continue;
    const std::vector<Use>& edge_uses = uses(i);
    if (edge_uses.size() == 2) {
      if (edge_uses[0].face != edge_uses[1].face && edge_uses[0].orientation == edge_uses[1].orientation)
        return BRepCheck_BadOrientationOfSubshape;
    } else if (edge_uses.size() > 2) {
      int forward = 0, other = 0;
      std::vector<int> met;
      for (const Use& use : edge_uses) {
        const bool again = std::find(met.begin(), met.end(), use.face) != met.end();
        (use_in(edge_uses, use.face, again) == TopAbs_FORWARD ? forward : other) += 1;
        if (!again) met.push_back(use.face);
      }
      if (forward != other) return BRepCheck_BadOrientationOfSubshape;
    }
  }
  return BRepCheck_NoError;
}

}  // namespace

// As BRepCheck_Shell::InContext, with the orientation found above.
void IndexedShellResult::InContext(const TopoDS_Shape& context) {
  Handle(BRepCheck_HListOfStatus) statuses;
  {
    Standard_Mutex::Sentry lock(myMutex.get());
    if (myMap.IsBound(context)) return;
    statuses = *myMap.Bound(context, new BRepCheck_HListOfStatus());
  }
  BRepCheck_ListOfStatus& list = *statuses;
  TopExp_Explorer it(context, TopAbs_SHELL);
  while (it.More() && !it.Current().IsSame(myShape)) it.Next();
  if (!it.More()) {
    BRepCheck::Add(list, BRepCheck_SubshapeNotInShape);
    return;
  }
  if (context.ShapeType() == TopAbs_SOLID) {
    const BRepCheck_Status closed = Closed();
    if (closed != BRepCheck_NoError)
      BRepCheck::Add(list, closed);
    else if (!IsUnorientable())
      BRepCheck::Add(list, orientation_of_closed_shell(myShape));
  }
  if (list.IsEmpty()) list.Append(BRepCheck_NoError);
}

}  // namespace corvalen::kernel
