/*
 * Subtracts a tool from a solid while the kernel's cut reads only the part of the body near the
 * tool. HoleSplit finds the flat faces with many wires, the hosts, and floods outwards from their
 * inner wires to collect the faces of each hole. The hosts are then copied without those wires,
 * the body without those holes is cut, and put_back returns the wires and hole faces to the
 * result. This rests on shared topology: the wires put back hold the same edges that the hole
 * faces still use, so nothing has to be sewn. A case that does not fit ends in nullopt, not in a
 * partial result.
 */
#include "core/kernel/local_cut.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_Curve.hxx>
#include <NCollection_DataMap.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>
#include <utility>
#include <vector>

#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"

namespace corvalen::kernel {
namespace {

// The outer wire counts too, so a face needs seven inner wires to become a host.
constexpr int kHostWires = 8;        // a flat face with this many wires hosts holes
// Compared with a count of wires: a through hole between two hosts adds two, so two such holes
// already reach 4.
constexpr int kFewestSetAside = 4;   // fewer holes set aside do not repay putting them back
constexpr int kMostHoleFaces = 64;   // a hole with more faces is left in the cut
constexpr double kClearance = 0.01;  // mm between the tool's box and a hole set aside

// The one solid of a shape that holds nothing else, with one shell.
std::optional<TopoDS_Solid> only_solid(TopoDS_Shape shape) {
  // Compounds may be nested, but each level must hold exactly one child. The iterator passes the
  // compound's location and orientation on to the child, so the solid keeps its place.
  while (shape.ShapeType() == TopAbs_COMPOUND) {
    TopoDS_Iterator it(shape);
    if (!it.More()) return std::nullopt;
    TopoDS_Shape child = it.Value();
    it.Next();
    if (it.More()) return std::nullopt;
    shape = child;
  }
  if (shape.ShapeType() != TopAbs_SOLID) return std::nullopt;
  int shells = 0;
  // A second shell would be a cavity, which solid_of could not rebuild, as it makes a solid of one
  // shell.
  for (TopoDS_Iterator it(shape); it.More(); it.Next())
    if (it.Value().ShapeType() != TopAbs_SHELL || ++shells > 1) return std::nullopt;
  if (shells != 1) return std::nullopt;
  return TopoDS::Solid(shape);
}

// Call it only on a solid that only_solid has returned: it takes the first child without a test.
TopoDS_Shell only_shell(const TopoDS_Solid& solid) { return TopoDS::Shell(TopoDS_Iterator(solid).Value()); }

Bnd_Box box_of(const TopoDS_Shape& shape) {
  Bnd_Box box;
  // With false the box comes from the geometry, not from a stored triangulation, which can lie
  // inside a curved surface.
  BRepBndLib::Add(shape, box, false);
  return box;
}

// Kept is an outer wire or one near the tool. A Candidate whose flood fails stays a Candidate, and
// reduced_host keeps it in the face like a Kept one.
enum class WireUse { Kept, Candidate, SetAside };

// A flat face of the body with many wires, and which of its inner wires bound holes set aside.
struct Host {
  int face_index = 0;
  TopoDS_Face face;                // as in the body's shell
  std::vector<TopoDS_Wire> wires;  // as met in the forward face
  // Runs parallel to wires: uses[w] says what becomes of wires[w].
  std::vector<WireUse> uses;
  // Filled only for hosts that lose wires, after split() and before the cut. put_back asks the cut
  // for the images of this face, so it must be the very one that was cut.
  TopoDS_Face reduced;             // the face without the wires set aside
  bool has_set_aside() const {
    for (WireUse use : uses)
      if (use == WireUse::SetAside) return true;
    return false;
  }
};

// The constructor finds the hosts and their candidate wires; split() must run before
// is_set_aside() and Host::uses give the outcome. Faces go by their index in faces_, which ignores
// orientation, so a face is found whichever way round it is passed.
class HoleSplit {
 public:
  HoleSplit(const TopoDS_Solid& solid, const Bnd_Box& tool_box) : tool_box_(tool_box) {
    TopExp::MapShapes(solid, TopAbs_FACE, faces_);
    TopExp::MapShapesAndAncestors(solid, TopAbs_EDGE, TopAbs_FACE, edge_faces_);
    // Map indices start at 1, so slot 0 stays unused.
    host_of_face_.assign(static_cast<std::size_t>(faces_.Extent()) + 1, -1);
    set_aside_.assign(host_of_face_.size(), false);
    for (int i = 1; i <= faces_.Extent(); ++i) add_host(i);
  }

  // Floods the faces behind each candidate wire; a hole that meets nothing but candidate wires of
  // hosts, stays clear of the tool and is small is set aside. Returns the number of wires set aside.
  int split() {
    std::vector<int> component(host_of_face_.size(), -1);
    int set_aside = 0;
    // A wire that an earlier flood has claimed is not started again, even if that flood failed: it
    // would only walk the same faces.
    for (std::size_t h = 0; h < hosts_.size(); ++h)
      for (std::size_t w = 0; w < hosts_[h].wires.size(); ++w)
        if (hosts_[h].uses[w] == WireUse::Candidate && !claimed_.IsBound(hosts_[h].wires[w]))
          set_aside += flood(static_cast<int>(h), static_cast<int>(w), component);
    return set_aside;
  }

  std::vector<Host>& hosts() { return hosts_; }
  bool is_set_aside(const TopoDS_Shape& face) const {
    const int index = faces_.FindIndex(face);
    return index > 0 && set_aside_[static_cast<std::size_t>(index)];
  }
  const Host* host(const TopoDS_Shape& face) const {
    const int index = faces_.FindIndex(face);
    if (index <= 0 || host_of_face_[static_cast<std::size_t>(index)] < 0) return nullptr;
    return &hosts_[static_cast<std::size_t>(host_of_face_[static_cast<std::size_t>(index)])];
  }

 private:
  void add_host(int index) {
    const TopoDS_Face& face = TopoDS::Face(faces_(index));
    int count = 0;
    // Counting stops at kHostWires, so a face with thousands of wires costs no more here than one
    // with eight.
    for (TopoDS_Iterator it(face); it.More() && count < kHostWires; it.Next()) ++count;
    if (count < kHostWires) return;
    if (!is_planar(face)) return;
    Host host;
    host.face_index = index;
    host.face = face;
    // From the forward face the wires come with the orientation stored in it. They are later added
    // to forward copies, so those of a reversed host do not end up flipped.
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const TopoDS_Wire outer = BRepTools::OuterWire(forward);
    const int host_index = static_cast<int>(hosts_.size());
    for (TopExp_Explorer wires(forward, TopAbs_WIRE); wires.More(); wires.Next()) {
      const TopoDS_Wire& wire = TopoDS::Wire(wires.Current());
      const bool candidate = !wire.IsSame(outer) && box_of(wire).IsOut(tool_box_);
      const int wire_index = static_cast<int>(host.wires.size());
      host.wires.push_back(wire);
      host.uses.push_back(candidate ? WireUse::Candidate : WireUse::Kept);
      if (!candidate) continue;
      // An edge met twice belongs to no single wire. The pair -1, -1 matches no host in cross, so
      // a flood that reaches a host over such an edge is not clear.
      for (TopExp_Explorer edges(wire, TopAbs_EDGE); edges.More(); edges.Next())
        if (!edge_wire_.Bind(edges.Current(), {host_index, wire_index})) edge_wire_.ChangeFind(edges.Current()) = {-1, -1};
    }
    host_of_face_[static_cast<std::size_t>(index)] = host_index;
    hosts_.push_back(std::move(host));
  }

  // The faces behind a candidate wire, through edges between faces that are not hosts.
  int flood(int host, int wire, std::vector<int>& component) {
    // Wires and faces are two work lists that grow while they are walked. For a plain through hole
    // between two hosts, the top wire leads to the cylinder, whose other rim claims the bottom
    // wire: one face, two wires, and the result is 2.
    const int id = next_component_++;
    // Once false it stays false, but the walk goes on, so that the whole region is claimed and its
    // other wires start no flood of their own.
    bool clear = true;
    std::vector<std::pair<int, int>> wires{{host, wire}};
    std::vector<int> faces;
    claimed_.Bind(hosts_[static_cast<std::size_t>(host)].wires[static_cast<std::size_t>(wire)], id);
    auto reach_face = [&](int face) {
      if (component[static_cast<std::size_t>(face)] == id) return;
      if (component[static_cast<std::size_t>(face)] >= 0) clear = false;
      component[static_cast<std::size_t>(face)] = id;
      faces.push_back(face);
    };
    // Everything met across one edge from `from` (a face index, or 0 for a host wire).
    auto cross = [&](const TopoDS_Shape& edge, int from) {
      const TopTools_ListOfShape& neighbours = edge_faces_.FindFromKey(edge);
      for (TopTools_ListIteratorOfListOfShape it(neighbours); it.More(); it.Next()) {
        const int face = faces_.FindIndex(it.Value());
        // This also skips an edge that a face shares with itself, such as a cylinder's seam.
        if (face == from) continue;
        if (host_of_face_[static_cast<std::size_t>(face)] < 0) {
          reach_face(face);
          continue;
        }
        // A host may be met only through one of its own candidate wires. Its outer wire and the
        // wires near the tool have no entry here, so a pocket open to the side of a plate stays in
        // the cut.
        const std::pair<int, int>* owner = edge_wire_.Seek(edge);
        if (!owner || owner->first != host_of_face_[static_cast<std::size_t>(face)]) {
          clear = false;
          continue;
        }
        const TopoDS_Wire& met = hosts_[static_cast<std::size_t>(owner->first)].wires[static_cast<std::size_t>(owner->second)];
        if (!claimed_.IsBound(met)) {
          claimed_.Bind(met, id);
          wires.push_back(*owner);
        } else if (claimed_.Find(met) != id) {
          clear = false;
        }
      }
    };
    std::size_t next_wire = 0, next_face = 0;
    while (next_wire < wires.size() || next_face < faces.size()) {
      if (next_wire < wires.size()) {
        // Copied, not referenced: cross may append to wires and move its storage.
        const auto [h, w] = wires[next_wire++];
        const Host& owner = hosts_[static_cast<std::size_t>(h)];
        for (TopExp_Explorer edges(owner.wires[static_cast<std::size_t>(w)], TopAbs_EDGE); edges.More(); edges.Next())
          cross(edges.Current(), owner.face_index);
        continue;
      }
      const int face = faces[next_face++];
      // A hole whose rim is clear of the tool may still reach it below the surface, so each face
      // is tested as well as the wire.
      if (static_cast<int>(faces.size()) > kMostHoleFaces || !box_of(faces_(face)).IsOut(tool_box_)) clear = false;
      for (TopExp_Explorer edges(faces_(face), TopAbs_EDGE); edges.More(); edges.Next()) cross(edges.Current(), face);
    }
    // Nothing has been marked up to here, so a failed flood leaves its faces and wires in the cut.
    // Without faces the wire bounds no hole that could be taken out.
    if (!clear || faces.empty()) return 0;
    for (int face : faces) set_aside_[static_cast<std::size_t>(face)] = true;
    for (const auto& [h, w] : wires) hosts_[static_cast<std::size_t>(h)].uses[static_cast<std::size_t>(w)] = WireUse::SetAside;
    return static_cast<int>(wires.size());
  }

  Bnd_Box tool_box_;
  TopTools_IndexedMapOfShape faces_;
  TopTools_IndexedDataMapOfShapeListOfShape edge_faces_;
  std::vector<int> host_of_face_;  // by face index: the host's index, or -1
  std::vector<bool> set_aside_;    // by face index
  std::vector<Host> hosts_;
  // Edges of candidate wires: (host, wire), or (-1, -1) for an edge two of them share.
  NCollection_DataMap<TopoDS_Shape, std::pair<int, int>, TopTools_ShapeMapHasher> edge_wire_;
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> claimed_;  // wire -> component
  int next_component_ = 0;
};

TopoDS_Face with_wires(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& extra, TopAbs_Orientation orientation) {
  const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
  // The copy has the same surface but no wires, and adding to it leaves the original face alone.
  TopoDS_Face copy = TopoDS::Face(forward.EmptyCopied());
  BRep_Builder builder;
  for (TopoDS_Iterator it(forward); it.More(); it.Next()) builder.Add(copy, it.Value());
  for (const TopoDS_Wire& wire : extra) builder.Add(copy, wire);
  // Set last: the builder reverses what it adds to a reversed shape, which would flip the wires.
  copy.Orientation(orientation);
  return copy;
}

TopoDS_Face reduced_host(const Host& host) {
  const TopoDS_Face forward = TopoDS::Face(host.face.Oriented(TopAbs_FORWARD));
  TopoDS_Face reduced = TopoDS::Face(forward.EmptyCopied());
  BRep_Builder builder;
  for (std::size_t w = 0; w < host.wires.size(); ++w)
    if (host.uses[w] != WireUse::SetAside) builder.Add(reduced, host.wires[w]);
  reduced.Orientation(host.face.Orientation());
  return reduced;
}

TopoDS_Solid solid_of(const std::vector<TopoDS_Shape>& faces) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const TopoDS_Shape& face : faces) builder.Add(shell, face);
  // The flag is worked out from the edges, as adding faces does not set it. A hole leaves together
  // with its wires, so each edge that remains still has the faces it had.
  shell.Closed(BRep_Tool::IsClosed(shell));
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

bool same_surface(const TopoDS_Face& a, const TopoDS_Face& b) {
  TopLoc_Location la, lb;
  const Handle(Geom_Surface)& sa = BRep_Tool::Surface(a, la);
  const Handle(Geom_Surface)& sb = BRep_Tool::Surface(b, lb);
  // The same surface object and place, not merely equal geometry: only then do the host's
  // parameters, and the curves its edges hold on that surface, also hold for the image.
  return sa == sb && la.IsEqual(lb);
}

// A point inside the hole a wire bounds, in the host's parameters: its first edge's middle.
std::optional<gp_Pnt2d> point_on(const TopoDS_Wire& wire, const TopoDS_Face& host) {
  TopExp_Explorer edges(wire, TopAbs_EDGE);
  if (!edges.More()) return std::nullopt;
  double first = 0, last = 0;
  Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(TopoDS::Edge(edges.Current()), host, first, last);
  if (curve.IsNull()) return std::nullopt;
  // The rim will do as a probe: with the wire gone from the reduced face, it lies within the
  // material there.
  return curve->Value(0.5 * (first + last));
}

// The set-aside wires of each host put back into the one image of the host that holds them.
std::optional<TopoDS_Shape> put_back(const TopoDS_Solid& body, HoleSplit& split, BRepAlgoAPI_Cut& cut) {
  // A tool that splits the body, or leaves a closed cavity in it, gives more than one solid or
  // shell and ends here.
  std::optional<TopoDS_Solid> cut_solid = only_solid(cut.Shape());
  if (!cut_solid) return std::nullopt;
  TopTools_IndexedMapOfShape cut_faces;
  TopExp::MapShapes(*cut_solid, TopAbs_FACE, cut_faces);
  NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher> replaced;
  for (const Host& host : split.hosts()) {
    if (!host.has_set_aside()) continue;
    TopTools_ListOfShape images = cut.Modified(host.reduced);
    // An empty list means either that the cut removed the face or that it left it as it was; in
    // the second case the face is its own image.
    if (images.IsEmpty()) {
      if (cut.IsDeleted(host.reduced)) return std::nullopt;
      images.Append(host.reduced);
    }
    std::vector<TopoDS_Face> targets;
    // The classifier owns raw polygons and must not be copied.
    std::vector<std::unique_ptr<BRepTopAdaptor_FClass2d>> classifiers;
    targets.reserve(static_cast<std::size_t>(images.Extent()));
    for (TopTools_ListIteratorOfListOfShape it(images); it.More(); it.Next()) {
      const int index = cut_faces.FindIndex(it.Value());
      if (index == 0) return std::nullopt;
      // Taken from the map and not from the list, so that it has the orientation it has in the
      // result.
      const TopoDS_Face& image = TopoDS::Face(cut_faces(index));
      if (!same_surface(image, host.face) || image.Orientation() != host.face.Orientation()) return std::nullopt;
      targets.push_back(image);
    }
    for (const TopoDS_Face& image : targets)
      classifiers.push_back(std::make_unique<BRepTopAdaptor_FClass2d>(TopoDS::Face(image.Oriented(TopAbs_FORWARD)),
                                                                      BRep_Tool::Tolerance(image)));
    std::vector<std::vector<TopoDS_Wire>> received(targets.size());
    const TopoDS_Face forward = TopoDS::Face(host.face.Oriented(TopAbs_FORWARD));
    for (std::size_t w = 0; w < host.wires.size(); ++w) {
      if (host.uses[w] != WireUse::SetAside) continue;
      std::optional<gp_Pnt2d> point = point_on(host.wires[w], forward);
      if (!point) return std::nullopt;
      std::optional<std::size_t> into;
      // A slot may cut a host into two images. Each wire must then fall inside exactly one of
      // them: none means the tool took the material around the hole, and two would leave the
      // choice open.
      for (std::size_t i = 0; i < targets.size(); ++i) {
        if (classifiers[i]->Perform(*point) != TopAbs_IN) continue;
        if (into) return std::nullopt;
        into = i;
      }
      if (!into) return std::nullopt;
      received[*into].push_back(host.wires[w]);
    }
    // All the wires of an image go in at once, as each image has one replacement. Images that
    // receive none pass through unchanged.
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (!received[i].empty()) replaced.Bind(targets[i], with_wires(targets[i], received[i], targets[i].Orientation()));
  }
  std::vector<TopoDS_Shape> faces;
  for (TopoDS_Iterator it(only_shell(*cut_solid)); it.More(); it.Next()) {
    const TopoDS_Shape* replacement = replaced.Seek(it.Value());
    faces.push_back(replacement ? replacement->Oriented(it.Value().Orientation()) : it.Value());
  }
  // These faces come from the body, not from the cut, and close the shell again along the edges of
  // the wires put back.
  for (TopoDS_Iterator it(only_shell(body)); it.More(); it.Next())
    if (split.is_set_aside(it.Value())) faces.push_back(it.Value());
  return TopoDS_Shape(solid_of(faces));
}

}  // namespace

std::optional<TopoDS_Shape> cut_away_from_holes(const TopoDS_Shape& body, const TopoDS_Shape& tool) {
  if (body.IsNull() || tool.IsNull()) return std::nullopt;
  try {
    std::optional<TopoDS_Solid> solid = only_solid(body);
    if (!solid) return std::nullopt;
    Bnd_Box tool_box = box_of(tool);
    if (tool_box.IsVoid()) return std::nullopt;
    // Must come before HoleSplit, which takes its own copy of the box.
    tool_box.Enlarge(kClearance);
    HoleSplit split(*solid, tool_box);
    if (split.hosts().empty() || split.split() < kFewestSetAside) return std::nullopt;

    std::vector<TopoDS_Shape> kept;
    // The reduced faces must exist before the loop below collects them.
    for (Host& host : split.hosts())
      if (host.has_set_aside()) host.reduced = reduced_host(host);
    for (TopoDS_Iterator it(only_shell(*solid)); it.More(); it.Next()) {
      if (split.is_set_aside(it.Value())) continue;
      const Host* host = split.host(it.Value());
      kept.push_back(host && host->has_set_aside() ? host->reduced.Oriented(it.Value().Orientation()) : it.Value());
    }
    // The holes set aside are simply filled in here, so the cut sees a closed solid with fewer
    // faces and wires.
    BRepAlgoAPI_Cut cut(solid_of(kept), tool);
    if (!cut.IsDone() || cut.HasErrors()) return std::nullopt;
    std::optional<TopoDS_Shape> result = put_back(*solid, split, cut);
    // The shell was put together by hand, outside the kernel's cut, so IsDone says nothing about
    // it.
    if (!result || !is_valid_change(body, *result)) return std::nullopt;
    return result;
  } catch (const Standard_Failure&) {
    // A kernel exception gives the same answer as a case that does not apply, so the caller needs
    // only one fallback.
    return std::nullopt;
  }
}

}  // namespace corvalen::kernel
