#include "core/kernel/model_solids.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <vector>

#include "core/kernel/solid_check.h"

namespace corvalen::kernel {
namespace {

// What a shape holds beside its solids, counted as its tree holds it.
struct Contents {
  std::vector<TopoDS_Solid> solids;
  bool changed = false;  // a solid was made from a shell or turned to face outward
  int closed_shells = 0, open_solids = 0, open_shells = 0, faces = 0, edges = 0, vertices = 0;

  bool left_out() const { return open_solids + open_shells + faces + edges + vertices > 0; }
};

bool every_shell_closed(const TopoDS_Shape& solid) {
  for (TopoDS_Iterator it(solid); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_SHELL && !BRep_Tool::IsClosed(it.Value())) return false;
  return true;
}

// The solid facing outward: a solid read inside out encloses a negative volume.
void add_solid(TopoDS_Solid solid, Contents& contents) {
  const TopAbs_Orientation read = solid.Orientation();
  if (BRepLib::OrientClosedSolid(solid) && solid.Orientation() != read) contents.changed = true;
  contents.solids.push_back(solid);
}

void collect(const TopoDS_Shape& shape, Contents& contents) {
  switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) collect(it.Value(), contents);
      return;
    case TopAbs_SOLID:
      if (every_shell_closed(shape)) {
        add_solid(TopoDS::Solid(shape), contents);
      } else {
        ++contents.open_solids;
        contents.changed = true;
      }
      return;
    case TopAbs_SHELL:
      contents.changed = true;
      if (BRep_Tool::IsClosed(shape)) {
        TopoDS_Solid solid;
        BRep_Builder().MakeSolid(solid);
        BRep_Builder().Add(solid, shape);
        ++contents.closed_shells;
        add_solid(solid, contents);
      } else {
        ++contents.open_shells;
      }
      return;
    case TopAbs_FACE: ++contents.faces; break;
    case TopAbs_WIRE:
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) ++contents.edges;
      break;
    case TopAbs_EDGE: ++contents.edges; break;
    case TopAbs_VERTEX: ++contents.vertices; break;
    case TopAbs_SHAPE: break;
  }
  contents.changed = true;
}

std::string counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1 open shell, 3 faces outside any shell and 2 edges outside any face".
std::string left_out_list(const Contents& contents) {
  std::vector<std::string> parts;
  if (contents.open_solids > 0)
    parts.push_back(
        counted(contents.open_solids, "solid whose shell does not close", "solids whose shells do not close"));
  if (contents.open_shells > 0) parts.push_back(counted(contents.open_shells, "open shell", "open shells"));
  if (contents.faces > 0) parts.push_back(counted(contents.faces, "face outside any shell", "faces outside any shell"));
  if (contents.edges > 0) parts.push_back(counted(contents.edges, "edge outside any face", "edges outside any face"));
  if (contents.vertices > 0)
    parts.push_back(counted(contents.vertices, "vertex outside any edge", "vertices outside any edge"));
  std::string list;
  for (std::size_t i = 0; i < parts.size(); ++i)
    list += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return list;
}

// One solid, or a compound of several.
TopoDS_Shape solids_shape(const std::vector<TopoDS_Solid>& solids) {
  if (solids.size() == 1) return solids.front();
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Solid& solid : solids) builder.Add(compound, solid);
  return compound;
}

// "holds 1 solid that is not valid ...", once the body as a whole has failed the check.
std::string not_valid_note(const std::vector<TopoDS_Solid>& solids) {
  int invalid = 1;
  if (solids.size() > 1) {
    invalid = 0;
    for (const TopoDS_Solid& solid : solids) invalid += is_valid(solid) ? 0 : 1;
  }
  invalid = std::max(invalid, 1);
  const bool one = invalid == 1;
  return "holds " + counted(invalid, "solid", "solids") + (one ? " that is" : " that are") +
         " not valid by the kernel's check: the body keeps " + (one ? "it as the file has it." : "them as the file has them.");
}

}  // namespace

ShapeRead solids_only(const TopoDS_Shape& shape, const std::string& format, const std::string& path,
                      const ShapeWork& beside_check) {
  const std::string file = format + " file '" + path + "' ";
  Contents contents;
  if (!shape.IsNull()) collect(shape, contents);
  if (contents.solids.empty()) {
    if (!contents.left_out()) return ShapeRead{TopoDS_Shape(), file + "holds no shape.", {}};
    return ShapeRead{TopoDS_Shape(), file + "holds no solid, only " + left_out_list(contents) + ".", {}};
  }
  ShapeRead read{shape, {}, {}};
  if (contents.closed_shells > 0)
    read.notes.push_back(file + "holds " +
                         counted(contents.closed_shells, "closed shell", "closed shells") +
                         " outside any solid: the body holds " + (contents.closed_shells == 1 ? "it" : "each") +
                         " as a solid.");
  if (contents.left_out())
    read.notes.push_back(file + "left out " + left_out_list(contents) + ": only solids become the body.");
  if (contents.changed) read.shape = solids_shape(contents.solids);
  // The check's answer is kept for the shape, so the design report asks for it at no further cost.
  if (!is_valid_beside(read.shape, beside_check)) read.notes.push_back(file + not_valid_note(contents.solids));
  return read;
}

}  // namespace corvalen::kernel
