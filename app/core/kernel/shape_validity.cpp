#include "core/kernel/shape_validity.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_IndexedDataMapOfShapeResult.hxx>
#include <BRepCheck_ListIteratorOfListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_ListIteratorOfListOfPointRepresentation.hxx>
#include <BRep_PointRepresentation.hxx>
#include <BRep_TVertex.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/kernel/face_edge_check.h"
#include "core/kernel/parallel.h"
#include "core/kernel/shell_orientation_check.h"
#include "core/kernel/wire_crossing_check.h"

namespace corvalen::kernel {
namespace {

using Results = BRepCheck_IndexedDataMapOfShapeResult;

// Every sub-shape of the shape (each orientation and place its own), in the analyzer's order.
void add_shapes(const TopoDS_Shape& shape, Results& results) {
  if (results.Contains(shape)) return;
  results.Add(shape, Handle(BRepCheck_Result)());
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) add_shapes(it.Value(), results);
}

// The shape's result, made by its minimum check, as the analyzer makes it; null for a compound.
Handle(BRepCheck_Result) new_result(const TopoDS_Shape& shape) {
  Handle(BRepCheck_Result) result;
  switch (shape.ShapeType()) {
    case TopAbs_VERTEX: result = new BRepCheck_Vertex(TopoDS::Vertex(shape)); break;
    case TopAbs_EDGE: {
      Handle(BRepCheck_Edge) edge = new FaceEdgeResult(TopoDS::Edge(shape));
      edge->GeometricControls(Standard_True);
      result = edge;
      break;
    }
    case TopAbs_WIRE: {
      // Its crossings on a face are found by a WireCrossingCheck.
      Handle(BRepCheck_Wire) wire = new BRepCheck_Wire(TopoDS::Wire(shape));
      wire->GeometricControls(Standard_False);
      result = wire;
      break;
    }
    case TopAbs_FACE: {
      Handle(BRepCheck_Face) face = new BRepCheck_Face(TopoDS::Face(shape));
      face->GeometricControls(Standard_True);
      result = face;
      break;
    }
    case TopAbs_SHELL: result = new IndexedShellResult(TopoDS::Shell(shape)); break;
    case TopAbs_SOLID: result = new BRepCheck_Solid(TopoDS::Solid(shape)); break;
    default: break;
  }
  if (!result.IsNull()) result->SetParallel(Standard_True);
  return result;
}

// One check of a sub-shape in a context shape; with a null `part`, an edge's check of its polygons
// on triangulations.
struct ContextCheck {
  Handle(BRepCheck_Result) part;
  TopoDS_Shape part_shape;
  Handle(BRepCheck_Result) whole;
  TopoDS_Shape whole_shape;
};

void run(const ContextCheck& check) {
  if (check.part.IsNull()) {
    try {
      const Handle(BRepCheck_Edge) edge = Handle(BRepCheck_Edge)::DownCast(check.whole);
      const BRepCheck_Status status = edge->CheckPolygonOnTriangulation(TopoDS::Edge(check.whole_shape));
      if (status != BRepCheck_NoError) edge->SetStatus(status);
    } catch (const Standard_Failure&) {
      check.whole->SetFailStatus(check.whole_shape);
    }
    return;
  }
  try {
    OCC_CATCH_SIGNALS
    const Handle(FaceEdgeResult) edge = Handle(FaceEdgeResult)::DownCast(check.part);
    if (!edge.IsNull() && check.whole_shape.ShapeType() == TopAbs_FACE)
      edge->check_on_face(TopoDS::Face(check.whole_shape));
    else
      check.part->InContext(check.whole_shape);
  } catch (const Standard_Failure&) {
    if (!check.whole.IsNull()) check.whole->SetFailStatus(check.whole_shape);
    check.part->SetFailStatus(check.part_shape);
    check.part->SetFailStatus(check.whole_shape);
  }
}

// Whether the kernel's check of this vertex on a face could find anything: only a point given on a
// surface is compared there.
bool holds_point_on_surface(const TopoDS_Shape& vertex) {
  const Handle(BRep_TVertex) tvertex = Handle(BRep_TVertex)::DownCast(vertex.TShape());
  if (tvertex.IsNull()) return true;
  for (BRep_ListIteratorOfListOfPointRepresentation it(tvertex->Points()); it.More(); it.Next())
    if (it.Value()->IsPointOnSurface()) return true;
  return false;
}

// Faces on which a vertex result was not checked, its status there being no error.
using VerticesLeftOut = std::unordered_map<const BRepCheck_Result*, std::vector<TopoDS_Shape>>;

class Validity {
 public:
  // The results are made side by side, each into its own entry.
  explicit Validity(const TopoDS_Shape& shape) {
    add_shapes(shape, results_);
    for_each_index(static_cast<std::size_t>(results_.Extent()), [this](std::size_t i) {
      const int index = static_cast<int>(i) + 1;
      results_.ChangeFromIndex(index) = new_result(results_.FindKey(index));
    });
  }

  // The results let go side by side too.
  ~Validity() {
    for_each_index(static_cast<std::size_t>(results_.Extent()),
                   [this](std::size_t i) { results_.ChangeFromIndex(static_cast<int>(i) + 1).Nullify(); });
  }

  Validity(const Validity&) = delete;
  Validity& operator=(const Validity&) = delete;

  bool passes(const TopoDS_Shape& shape) {
    std::vector<ContextCheck> checks;
    std::vector<int> faces;
    for (int i = 1; i <= results_.Extent(); ++i) {
      const TopoDS_Shape& whole = results_.FindKey(i);
      switch (whole.ShapeType()) {
        case TopAbs_EDGE:
          checks.push_back({Handle(BRepCheck_Result)(), TopoDS_Shape(), results_(i), whole});
          add_checks(whole, TopAbs_VERTEX, true, checks, nullptr);
          break;
        case TopAbs_FACE:
          faces.push_back(i);
          add_checks(whole, TopAbs_VERTEX, true, checks, &left_out_);
          add_checks(whole, TopAbs_EDGE, true, checks, nullptr);
          add_checks(whole, TopAbs_WIRE, false, checks, nullptr);
          for (TopExp_Explorer it(whole, TopAbs_WIRE); it.More(); it.Next())
            crossings_.emplace_back(TopoDS::Wire(it.Current()), TopoDS::Face(whole));
          break;
        case TopAbs_SOLID: add_checks(whole, TopAbs_SHELL, false, checks, nullptr); break;
        default: break;
      }
    }
    // Each check writes only into its part's result, under that result's lock (the wires' crossings,
    // planned first as the longest, are checked on wires of their own), and a face's wires are
    // oriented once every check in it is done. A wire that crosses itself is written into its result
    // at the end: the face's wires are oriented as if it did not, which changes no answer, as the wire
    // then fails the check.
    for_each_index(crossings_.size() + checks.size(), [this, &checks](std::size_t i) {
      if (i < crossings_.size())
        crossings_[i].plan();
      else
        run(checks[i - crossings_.size()]);
    });
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    for (std::size_t c = 0; c < crossings_.size(); ++c)
      for (std::size_t part = 0; part < crossings_[c].parts(); ++part) parts.emplace_back(c, part);
    for_each_index(faces.size() + parts.size(), [this, &faces, &parts](std::size_t i) {
      if (i < faces.size())
        orient_wires(faces[i]);
      else
        crossings_[parts[i - faces.size()].first].check_part(parts[i - faces.size()].second);
    });
    for (const WireCrossingCheck& crossing : crossings_)
      if (crossing.crosses())
        Handle(BRepCheck_Wire)::DownCast(results_.FindFromKey(crossing.wire()))->SetStatus(BRepCheck_SelfIntersectingWire);
    known_valid_.assign(static_cast<std::size_t>(results_.Extent()) + 1, kUnknown);
    return valid(shape);
  }

 private:
  // The checks of each distinct (or, with `distinct` false, each) sub-shape of the kind in `whole`;
  // with `left_out`, vertices that hold no point on a surface are recorded there instead.
  void add_checks(const TopoDS_Shape& whole, TopAbs_ShapeEnum kind, bool distinct, std::vector<ContextCheck>& checks,
                  VerticesLeftOut* left_out) {
    const Handle(BRepCheck_Result)& whole_result = results_.FindFromKey(whole);
    TopTools_MapOfShape seen;
    for (TopExp_Explorer it(whole, kind); it.More(); it.Next()) {
      const TopoDS_Shape& part = it.Current();
      if (distinct && !seen.Add(part)) continue;
      const Handle(BRepCheck_Result)& part_result = results_.FindFromKey(part);
      if (left_out && !holds_point_on_surface(part))
        (*left_out)[part_result.get()].push_back(whole);
      else
        checks.push_back({part_result, part, whole_result, whole});
    }
  }

  static bool holds_only_no_error(const BRepCheck_ListOfStatus& statuses) {
    for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next())
      if (it.Value() != BRepCheck_NoError) return false;
    return true;
  }

  // The face's wires oriented, or the face marked unorientable when one of its edges lacks a usable
  // curve on it or one of its wires failed on it.
  void orient_wires(int index) {
    const TopoDS_Shape& face = results_.FindKey(index);
    const Handle(BRepCheck_Face) face_result = Handle(BRepCheck_Face)::DownCast(results_(index));
    bool orientable = true;
    TopTools_MapOfShape seen;
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More() && orientable; it.Next()) {
      if (!seen.Add(it.Current())) continue;
      const Handle(BRepCheck_Result)& edge = results_.FindFromKey(it.Current());
      if (!edge->IsStatusOnShape(face)) continue;
      for (BRepCheck_ListIteratorOfListOfStatus status(edge->StatusOnShape(face)); status.More(); status.Next()) {
        const BRepCheck_Status s = status.Value();
        if (s == BRepCheck_NoCurveOnSurface || s == BRepCheck_InvalidCurveOnSurface || s == BRepCheck_InvalidRange ||
            s == BRepCheck_InvalidCurveOnClosedSurface)
          orientable = false;
      }
    }
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More() && orientable; it.Next()) {
      const Handle(BRepCheck_Result)& wire = results_.FindFromKey(it.Current());
      if (wire->IsStatusOnShape(face) && !holds_only_no_error(wire->StatusOnShape(face))) orientable = false;
    }
    try {
      OCC_CATCH_SIGNALS
      if (orientable)
        face_result->OrientationOfWires(Standard_True);
      else
        face_result->SetUnorientable();
    } catch (const Standard_Failure&) {
      face_result->SetFailStatus(face);
      for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) {
        const Handle(BRepCheck_Result)& wire = results_.FindFromKey(it.Current());
        wire->SetFailStatus(it.Current());
        wire->SetFailStatus(face);
        face_result->SetFailStatus(it.Current());
      }
    }
  }

  // The analyzer's reading: the shape's own status, each sub-shape's, then the statuses of its
  // sub-shapes of one kind in its context, read up to the first that holds none for it. Each shape's
  // answer is read once and kept, as the reading of a shape shared by several others is the same.
  bool valid(const TopoDS_Shape& shape) {
    signed char& known = known_valid_[static_cast<std::size_t>(results_.FindIndex(shape))];
    if (known == kUnknown) known = valid_unknown(shape) ? 1 : 0;
    return known == 1;
  }

  bool valid_unknown(const TopoDS_Shape& shape) {
    const Handle(BRepCheck_Result)& result = results_.FindFromKey(shape);
    if (!result.IsNull()) {
      BRepCheck_ListIteratorOfListOfStatus first(result->Status());
      if (first.Value() != BRepCheck_NoError) return false;
    }
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
      if (!valid(it.Value())) return false;
    switch (shape.ShapeType()) {
      case TopAbs_EDGE: return valid_in(shape, TopAbs_VERTEX);
      case TopAbs_FACE:
        return valid_in(shape, TopAbs_WIRE) && valid_in(shape, TopAbs_EDGE) && valid_in(shape, TopAbs_VERTEX);
      case TopAbs_SOLID: return valid_in(shape, TopAbs_SHELL);
      default: return true;
    }
  }

  bool valid_in(const TopoDS_Shape& whole, TopAbs_ShapeEnum kind) {
    for (TopExp_Explorer it(whole, kind); it.More(); it.Next()) {
      const Handle(BRepCheck_Result)& part = results_.FindFromKey(it.Current());
      part->InitContextIterator();
      while (part->MoreShapeInContext() && !part->ContextualShape().IsSame(whole)) part->NextShapeInContext();
      if (part->MoreShapeInContext()) {
        if (!holds_only_no_error(part->StatusOnShape())) return false;
      } else if (!left_out_on(part, whole)) {
        break;
      }
    }
    return true;
  }

  bool left_out_on(const Handle(BRepCheck_Result)& part, const TopoDS_Shape& whole) const {
    const auto found = left_out_.find(part.get());
    if (found == left_out_.end()) return false;
    for (const TopoDS_Shape& face : found->second)
      if (face.IsSame(whole)) return true;
    return false;
  }

  Results results_;
  VerticesLeftOut left_out_;
  std::vector<WireCrossingCheck> crossings_;
  static constexpr signed char kUnknown = -1;
  std::vector<signed char> known_valid_;  // by the shape's index in results_
};

// Below this many edges on every face, the analyzer's own searches cost less than spreading its
// checks over the pool (the flange sample's recompute took longer that way on two cores).
constexpr int kManyEdges = 200;

bool has_face_of_many_edges(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    int edges = 0;
    for (TopExp_Explorer it(faces.Current(), TopAbs_EDGE); it.More(); it.Next())
      if (++edges >= kManyEdges) return true;
  }
  return false;
}

bool passes_alone(const TopoDS_Shape& shape) {
  if (!has_face_of_many_edges(shape)) return BRepCheck_Analyzer(shape, Standard_True, worth_parallel(shape)).IsValid();
  return Validity(shape).passes(shape);
}

// The members of a compound, through the compounds in it, as its iterator meets them.
void add_members(const TopoDS_Shape& shape, std::vector<TopoDS_Shape>& members) {
  for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
    if (it.Value().ShapeType() == TopAbs_COMPOUND)
      add_members(it.Value(), members);
    else
      members.push_back(it.Value());
  }
}

// A copy placed by a move alone (no scaling, no mirroring) is checked as the first such copy of its
// part: the checks measure distances against tolerances, which a move keeps.
bool moved_only(const TopoDS_Shape& shape) {
  const gp_Trsf& placement = shape.Location().Transformation();
  return placement.ScaleFactor() == 1.0 && !placement.IsNegative();
}

bool same_part(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  return a.TShape() == b.TShape() && a.Orientation() == b.Orientation();
}

}  // namespace

// The analyzer never checks a shape in the context of a compound, so a compound passes when each of
// its members does; members that are copies of one part are checked once, and the others side by side.
bool passes_kernel_check(const TopoDS_Shape& shape) {
  if (shape.ShapeType() != TopAbs_COMPOUND) return passes_alone(shape);
  std::vector<TopoDS_Shape> members;
  add_members(shape, members);
  std::vector<TopoDS_Shape> checked;
  for (const TopoDS_Shape& member : members) {
    const bool copy = moved_only(member) && std::any_of(checked.begin(), checked.end(), [&member](const TopoDS_Shape& c) {
                        return moved_only(c) && same_part(c, member);
                      });
    if (!copy) checked.push_back(member);
  }
  std::vector<char> passed(checked.size(), 0);
  for_each_index(checked.size(), [&checked, &passed](std::size_t i) { passed[i] = passes_alone(checked[i]) ? 1 : 0; });
  return std::find(passed.begin(), passed.end(), 0) == passed.end();
}

}  // namespace corvalen::kernel
