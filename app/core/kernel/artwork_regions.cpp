#include "core/kernel/artwork_regions.h"

#include <BOPTools_AlgoTools.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <IntTools_Context.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <deque>
#include <optional>


namespace corvalen::kernel {
namespace {

// A face on the XY plane (normal +Z) around every outline with room to spare, so that its
// boundary touches none of them.
TopoDS_Face base_face(const TopTools_ListOfShape& edges) {
  Bnd_Box box;
  for (const TopoDS_Shape& edge : edges) BRepBndLib::Add(edge, box);
  double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  box.Get(x0, y0, z0, x1, y1, z1);
  const double margin = 1 + 0.1 * std::max(x1 - x0, y1 - y0);
  return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), x0 - margin, x1 + margin, y0 - margin, y1 + margin).Face();
}

// The face without the edges that lie inside it (a spike or a sliver drawn into a filled piece), which
// would become walls inside an extruded solid.
TopoDS_Face without_inner_edges(const TopoDS_Face& face) {
  BRep_Builder builder;
  TopoDS_Face copy = TopoDS::Face(face.EmptyCopied());
  for (TopoDS_Iterator wires(face, false); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
    TopoDS_Wire wire = TopoDS::Wire(wires.Value().EmptyCopied());
    bool empty = true;
    for (TopoDS_Iterator edges(wires.Value(), false); edges.More(); edges.Next()) {
      const TopAbs_Orientation orientation = edges.Value().Orientation();
      if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED) continue;
      builder.Add(wire, edges.Value());
      empty = false;
    }
    if (!empty) builder.Add(copy, wire);
  }
  return copy;
}

// One side of a piece edge: the piece it bounds, and whether that piece lies on the edge's left.
struct Side {
  int face;
  bool left;
};

}  // namespace

TopoDS_Shape filled_regions(const std::vector<std::vector<TopoDS_Edge>>& outlines, FillRule rule) {
  TopoDS_Compound result;
  BRep_Builder builder;
  builder.MakeCompound(result);
  TopTools_ListOfShape tools;
  for (const auto& outline : outlines)
    for (const TopoDS_Edge& edge : outline) tools.Append(edge);
  if (tools.IsEmpty()) return result;

  TopTools_ListOfShape arguments;
  arguments.Append(base_face(tools));
  BRepAlgoAPI_Splitter splitter;
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.SetRunParallel(false);
  splitter.Build();
  if (!splitter.IsDone() || splitter.HasErrors()) throw Standard_Failure("The outlines could not be cut into regions.");
  const TopoDS_Shape& pieces = splitter.Shape();
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(pieces, TopAbs_FACE, faces);
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(pieces, TopAbs_EDGE, edges);

  // How often the outlines run along each piece edge, counted in the edge's own direction: the
  // winding number on its left exceeds the one on its right by that much.
  std::vector<int> runs(static_cast<std::size_t>(edges.Extent()) + 1, 0);
  Handle(IntTools_Context) context = new IntTools_Context;
  for (const TopoDS_Shape& drawn : tools) {
    const TopoDS_Edge original = TopoDS::Edge(drawn.Oriented(TopAbs_FORWARD));
    const int sense = drawn.Orientation() == TopAbs_REVERSED ? -1 : 1;
    auto count = [&](const TopoDS_Shape& piece) {
      const int index = edges.FindIndex(piece);
      if (index == 0) return;
      const TopoDS_Edge forward = TopoDS::Edge(edges(index).Oriented(TopAbs_FORWARD));
      runs[static_cast<std::size_t>(index)] +=
          BOPTools_AlgoTools::IsSplitToReverse(forward, original, context) ? -sense : sense;
    };
    const TopTools_ListOfShape& images = splitter.Modified(drawn);
    if (images.IsEmpty()) {
      if (!splitter.IsDeleted(drawn)) count(drawn);
    } else {
      for (const TopoDS_Shape& image : images) count(image);
    }
  }

  std::vector<std::vector<Side>> sides(static_cast<std::size_t>(edges.Extent()) + 1);
  for (int f = 1; f <= faces.Extent(); ++f) {
    const TopoDS_Shape face = faces(f).Oriented(TopAbs_FORWARD);
    for (TopExp_Explorer ex(face, TopAbs_EDGE); ex.More(); ex.Next()) {
      const TopAbs_Orientation orientation = ex.Current().Orientation();
      if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED) continue;
      sides[static_cast<std::size_t>(edges.FindIndex(ex.Current()))].push_back({f, orientation == TopAbs_FORWARD});
    }
  }

  // Winding numbers spread from the pieces along the base face's boundary, which lie outside
  // every outline.
  std::vector<std::optional<int>> winding(static_cast<std::size_t>(faces.Extent()) + 1);
  std::vector<std::vector<int>> edges_of(static_cast<std::size_t>(faces.Extent()) + 1);
  std::deque<int> queue;
  for (int e = 1; e <= edges.Extent(); ++e) {
    const auto& s = sides[static_cast<std::size_t>(e)];
    for (const Side& side : s) edges_of[static_cast<std::size_t>(side.face)].push_back(e);
    if (s.size() == 1 && runs[static_cast<std::size_t>(e)] == 0 && !winding[static_cast<std::size_t>(s[0].face)]) {
      winding[static_cast<std::size_t>(s[0].face)] = 0;
      queue.push_back(s[0].face);
    }
  }
  auto inconsistent = [] { throw Standard_Failure("The outlines could not be cut into consistent regions."); };
  while (!queue.empty()) {
    const int f = queue.front();
    queue.pop_front();
    for (int e : edges_of[static_cast<std::size_t>(f)]) {
      const auto& s = sides[static_cast<std::size_t>(e)];
      if (s.size() != 2) continue;
      if (s[0].left == s[1].left) inconsistent();
      const Side& left = s[0].left ? s[0] : s[1];
      const Side& right = s[0].left ? s[1] : s[0];
      const int run = runs[static_cast<std::size_t>(e)];
      auto& wl = winding[static_cast<std::size_t>(left.face)];
      auto& wr = winding[static_cast<std::size_t>(right.face)];
      if (wl && !wr) {
        wr = *wl - run;
        queue.push_back(right.face);
      } else if (wr && !wl) {
        wl = *wr + run;
        queue.push_back(left.face);
      } else if (wl && wr && *wl - *wr != run) {
        inconsistent();
      }
    }
  }

  int filled = 0;
  for (int f = 1; f <= faces.Extent(); ++f) {
    const auto& w = winding[static_cast<std::size_t>(f)];
    if (!w) inconsistent();
    if (rule == FillRule::EvenOdd ? *w % 2 != 0 : *w != 0) {
      builder.Add(result, without_inner_edges(TopoDS::Face(faces(f).Oriented(TopAbs_FORWARD))));
      ++filled;
    }
  }
  if (filled == 0) return result;
  // Neighbouring pieces merged and the edges they split joined again; curves are kept as drawn.
  ShapeUpgrade_UnifySameDomain unify(result, true, true, false);
  unify.Build();
  return unify.Shape();
}

}  // namespace corvalen::kernel
