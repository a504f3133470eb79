#include "core/kernel/change_validity.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListIteratorOfListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <optional>
#include <unordered_map>
#include <vector>

namespace corvalen::kernel {
namespace {

// Below this many wires a changed face is cheap enough to check whole.
constexpr int kManyWires = 3;

bool no_error(const BRepCheck_ListOfStatus& statuses) {
  for (BRepCheck_ListIteratorOfListOfStatus it(statuses); it.More(); it.Next())
    if (it.Value() != BRepCheck_NoError) return false;
  return true;
}

// A solid, or compounds of solids that hold nothing but shells.
bool is_solids_only(const TopoDS_Shape& shape) {
  if (shape.ShapeType() == TopAbs_SOLID) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
      if (it.Value().ShapeType() != TopAbs_SHELL) return false;
    return true;
  }
  if (shape.ShapeType() != TopAbs_COMPOUND) return false;
  for (TopoDS_Iterator it(shape); it.More(); it.Next())
    if (!is_solids_only(it.Value())) return false;
  return true;
}

// What the full check asks of shells and solids: connected, closed and oriented shells, well
// nested in their solid.
bool shells_and_solids_valid(const TopoDS_Shape& shape) {
  for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
    const TopoDS_Solid& solid = TopoDS::Solid(solids.Current());
    Handle(BRepCheck_Solid) solid_check = new BRepCheck_Solid(solid);
    if (!no_error(solid_check->Status())) return false;
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
      Handle(BRepCheck_Shell) shell_check = new BRepCheck_Shell(TopoDS::Shell(it.Value()));
      if (!no_error(shell_check->Status())) return false;
      shell_check->InContext(solid);
      if (!no_error(shell_check->StatusOnShape(solid))) return false;
    }
  }
  return true;
}

using OrientedEdgeIndex = NCollection_DataMap<TopoDS_Shape, int, TopTools_OrientedShapeMapHasher>;

struct SurfaceKey {
  const Geom_Surface* surface;
  TopLoc_Location location;
};

SurfaceKey surface_key(const TopoDS_Face& face) {
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  return {surface.get(), location};
}

// The faces of `before` by the surface they lie on.
class FacesBySurface {
 public:
  explicit FacesBySurface(const TopoDS_Shape& before) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(before, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      const TopoDS_Face& face = TopoDS::Face(faces(i));
      faces_[surface_key(face).surface].push_back(face);
    }
  }

  // The one face of `before` on the face's surface, placed alike, with the same tolerance.
  std::optional<TopoDS_Face> predecessor(const TopoDS_Face& face) const {
    const SurfaceKey key = surface_key(face);
    auto found = faces_.find(key.surface);
    if (found == faces_.end()) return std::nullopt;
    std::optional<TopoDS_Face> match;
    for (const TopoDS_Face& old_face : found->second) {
      if (!surface_key(old_face).location.IsEqual(key.location)) continue;
      if (match) return std::nullopt;
      match = old_face;
    }
    if (match && BRep_Tool::Tolerance(*match) != BRep_Tool::Tolerance(face)) return std::nullopt;
    return match;
  }

 private:
  std::unordered_map<const Geom_Surface*, std::vector<TopoDS_Face>> faces_;
};

struct FaceWire {
  TopoDS_Wire wire;  // as met in the forward face
  Bnd_Box2d box;
  bool kept = false;  // the same oriented edges as a wire of the old face
};

// The face's wires, each marked kept when a wire of old_face has exactly its oriented edges;
// nullopt when the face meets one wire twice.
std::optional<std::vector<FaceWire>> compare_wires(const TopoDS_Face& face, const TopoDS_Face& old_face) {
  OrientedEdgeIndex edge_wire;
  std::vector<int> edge_counts;
  for (TopExp_Explorer wires(old_face.Oriented(TopAbs_FORWARD), TopAbs_WIRE); wires.More(); wires.Next()) {
    const int index = static_cast<int>(edge_counts.size());
    edge_counts.push_back(0);
    for (TopExp_Explorer edges(wires.Current(), TopAbs_EDGE); edges.More(); edges.Next()) {
      edge_wire.Bind(edges.Current(), index);
      ++edge_counts.back();
    }
  }
  std::vector<bool> matched(edge_counts.size(), false);
  std::vector<FaceWire> result;
  TopTools_MapOfShape seen;
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  for (TopExp_Explorer wires(forward, TopAbs_WIRE); wires.More(); wires.Next()) {
    FaceWire entry;
    entry.wire = TopoDS::Wire(wires.Current());
    if (!seen.Add(entry.wire)) return std::nullopt;
    BRepTools::AddUVBounds(forward, entry.wire, entry.box);
    int index = -1, count = 0;
    bool same = true;
    for (TopExp_Explorer edges(entry.wire, TopAbs_EDGE); edges.More() && same; edges.Next(), ++count) {
      const int* owner = edge_wire.Seek(edges.Current());
      same = owner && (index < 0 || *owner == index);
      if (owner) index = *owner;
    }
    entry.kept = same && index >= 0 && !matched[static_cast<std::size_t>(index)] &&
                 edge_counts[static_cast<std::size_t>(index)] == count;
    if (entry.kept) matched[static_cast<std::size_t>(index)] = true;
    result.push_back(std::move(entry));
  }
  return result;
}

// The face with its changed wires, the kept wires whose bounds touch theirs, and the kept wire
// with the largest bounds (the outer one of a valid face); nullopt when the wires cannot be
// compared.
std::optional<TopoDS_Face> reduced_face(const TopoDS_Face& face, const TopoDS_Face& old_face) {
  std::optional<std::vector<FaceWire>> wires = compare_wires(face, old_face);
  if (!wires) return std::nullopt;
  std::vector<const Bnd_Box2d*> changed;
  const FaceWire* largest = nullptr;
  for (const FaceWire& w : *wires) {
    if (!w.kept) changed.push_back(&w.box);
    else if (!largest || w.box.SquareExtent() > largest->box.SquareExtent()) largest = &w;
  }
  TopoDS_Face reduced = TopoDS::Face(face.Oriented(TopAbs_FORWARD).EmptyCopied());
  reduced.Orientation(TopAbs_FORWARD);
  BRep_Builder builder;
  for (const FaceWire& w : *wires) {
    bool take = !w.kept || &w == largest;
    for (std::size_t i = 0; !take && i < changed.size(); ++i) take = !w.box.IsOut(*changed[i]);
    if (take) builder.Add(reduced, w.wire);
  }
  return reduced;
}

// before_faces is filled on first need.
bool face_passes(const TopoDS_Face& face, const TopoDS_Shape& before, std::optional<FacesBySurface>& before_faces) {
  int wire_count = 0;
  for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More() && wire_count < kManyWires; wires.Next())
    ++wire_count;
  if (wire_count >= kManyWires) {
    if (!before_faces) before_faces.emplace(before);
    if (std::optional<TopoDS_Face> old_face = before_faces->predecessor(face))
      if (std::optional<TopoDS_Face> reduced = reduced_face(face, *old_face))
        return BRepCheck_Analyzer(*reduced).IsValid();
  }
  return BRepCheck_Analyzer(face).IsValid();
}

}  // namespace

bool passes_change_check(const TopoDS_Shape& before, const TopoDS_Shape& after) {
  if (after.IsNull() || !is_solids_only(after)) return false;
  TopTools_MapOfShape kept;
  for (TopExp_Explorer faces(before, TopAbs_FACE); faces.More(); faces.Next()) kept.Add(faces.Current());
  std::optional<FacesBySurface> before_faces;
  TopTools_MapOfShape checked;
  for (TopExp_Explorer faces(after, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (kept.Contains(face) || !checked.Add(face)) continue;
    if (!face_passes(face, before, before_faces)) return false;
  }
  return shells_and_solids_valid(after);
}

}  // namespace corvalen::kernel
