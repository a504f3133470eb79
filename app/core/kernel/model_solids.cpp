#include "core/kernel/model_solids.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>

#include <Standard_Failure.hxx>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/kernel/guard.h"
#include "core/kernel/parallel.h"
#include "core/kernel/shape_validity.h"
#include "core/kernel/solid_check.h"

namespace corvalen::kernel {
namespace {

// What a shape holds beside its solids, counted as its tree holds it.
struct Contents {
  std::vector<TopoDS_Solid> solids;  // as read: some may face inward
  bool changed = false;              // a solid was made from a shell, or something was left out
  int closed_shells = 0, open_solids = 0, open_shells = 0, faces = 0, edges = 0, vertices = 0;

  bool left_out() const { return open_solids + open_shells + faces + edges + vertices > 0; }
};

bool every_shell_closed(const TopoDS_Shape& solid) {
  for (TopoDS_Iterator it(solid); it.More(); it.Next())
    if (it.Value().ShapeType() == TopAbs_SHELL && !BRep_Tool::IsClosed(it.Value())) return false;
  return true;
}

void collect(const TopoDS_Shape& shape, Contents& contents) {
  switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
      for (TopoDS_Iterator it(shape); it.More(); it.Next()) collect(it.Value(), contents);
      return;
    case TopAbs_SOLID:
      if (every_shell_closed(shape)) {
        contents.solids.push_back(TopoDS::Solid(shape));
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
        contents.solids.push_back(solid);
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

// Which solids face inward (a solid read inside out encloses a negative volume), each classified on
// its own, side by side.
std::vector<char> facing_inward(const std::vector<TopoDS_Solid>& solids) {
  std::vector<char> inward(solids.size(), 0);
  std::vector<std::optional<std::string>> failures(solids.size());
  for_each_index(solids.size(), [&](std::size_t i) {
    failures[i] = run_guarded([&] {
      TopoDS_Solid solid = solids[i];
      inward[i] = BRepLib::OrientClosedSolid(solid) && solid.Orientation() != solids[i].Orientation() ? 1 : 0;
    });
  });
  for (const std::optional<std::string>& failure : failures)
    if (failure) throw Standard_Failure(failure->c_str());
  return inward;
}

// What becomes the body: `kept` (the shape read, or its solids gathered) when every solid faces
// outward, else the solids, those facing inward turned.
struct Body {
  TopoDS_Shape shape;
  std::vector<TopoDS_Solid> solids;
};

Body outward_body(const TopoDS_Shape& kept, std::vector<TopoDS_Solid> solids, const std::vector<char>& inward) {
  if (std::find(inward.begin(), inward.end(), 1) == inward.end()) return Body{kept, std::move(solids)};
  for (std::size_t i = 0; i < solids.size(); ++i)
    if (inward[i]) solids[i].Reverse();
  TopoDS_Shape shape = solids_shape(solids);
  return Body{shape, std::move(solids)};
}

// The body and the kernel's check of it. With work to do on the shape and `read_copy` to give a
// detached copy of the shape read, the copy is made and its solids classified and checked side by side
// with the work on `kept`, which is then done on the body too when it differs (the work found done: a
// mesh is only recorded again). The work's failures are dropped (it is done again when needed); the
// classification's and check's propagate.
Body checked_body(const TopoDS_Shape& kept, const Contents& contents, const ShapeWork& work,
                  const std::function<TopoDS_Shape()>& read_copy, bool& valid) {
  const auto checked_here = [&] {
    Body body = outward_body(kept, contents.solids, facing_inward(contents.solids));
    valid = is_valid(body.shape);
    return body;
  };
  if (!work || !read_copy) return checked_here();
  std::vector<char> inward;
  bool copy_valid = false, same_solids = false;
  std::optional<std::string> failure;
  for_each_index(2, [&](std::size_t i) {
    if (i == 0)
      failure = run_guarded([&] {
        const TopoDS_Shape copy = read_copy();
        Contents copied;
        collect(copy, copied);
        same_solids = copied.solids.size() == contents.solids.size();
        if (!same_solids) return;
        inward = facing_inward(copied.solids);
        const TopoDS_Shape copied_kept = contents.changed ? solids_shape(copied.solids) : copy;
        copy_valid = passes_kernel_check(outward_body(copied_kept, copied.solids, inward).shape);
      });
    else
      (void)run_guarded([&] { work(kept); });
  });
  if (failure) throw Standard_Failure(failure->c_str());
  if (!same_solids) return checked_here();  // the copy keeps every sub-shape: not expected
  Body body = outward_body(kept, contents.solids, inward);
  valid = keep_validity(body.shape, copy_valid);
  if (!body.shape.IsEqual(kept)) (void)run_guarded([&] { work(body.shape); });
  return body;
}

}  // namespace

ShapeRead solids_only(const TopoDS_Shape& shape, const std::string& format, const std::string& path,
                      const ShapeWork& beside_check, const std::function<TopoDS_Shape()>& read_copy) {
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
  // The check's answer is kept for the shape, so the design report asks for it at no further cost.
  bool valid = false;
  const Body body =
      checked_body(contents.changed ? solids_shape(contents.solids) : shape, contents, beside_check, read_copy, valid);
  read.shape = body.shape;
  if (!valid) read.notes.push_back(file + not_valid_note(body.solids));
  return read;
}

}  // namespace corvalen::kernel
