#include "core/kernel/booleans.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>

#include <memory>

#include "core/kernel/local_cut.h"
#include "core/kernel/plane_curves.h"
#include "core/kernel/recent_shapes.h"
#include "core/kernel/same_domain.h"
#include "core/kernel/solid_check.h"

namespace corvalen::kernel {
namespace {

// Shapes that hold nothing the clean-up would merge.
RecentShapes<bool>& known_clean() {
  static RecentShapes<bool> recent;
  return recent;
}

// The result of an operation on `source`: cleaned, unless `source` was clean and nothing the
// operation changed can merge.
TopoDS_Shape clean_change(const TopoDS_Shape& source, const TopoDS_Shape& result) {
  if (!known_clean().find(source).value_or(false) || may_merge_after_change(source, result)) return clean(result);
  known_clean().remember(result, true);
  return result;
}

}  // namespace

TopoDS_Shape clean(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return shape;
  ShapeUpgrade_UnifySameDomain unify(shape, true, true, true);
  unify.Build();
  TopoDS_Shape result = unify.Shape();
  if (result.IsNull()) return shape;
  known_clean().remember(result, true);
  return result;
}

namespace {

// The operation of the arguments with the tools. Throws Standard_Failure when the kernel fails.
TopoDS_Shape run_boolean(BooleanOp op, const TopTools_ListOfShape& arguments, const TopTools_ListOfShape& tools) {
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
  switch (op) {
    case BooleanOp::Fuse: algo = std::make_unique<BRepAlgoAPI_Fuse>(); break;
    case BooleanOp::Cut: algo = std::make_unique<BRepAlgoAPI_Cut>(); break;
    case BooleanOp::Common: algo = std::make_unique<BRepAlgoAPI_Common>(); break;
  }
  algo->SetArguments(arguments);
  algo->SetTools(tools);
  // Not in the kernel's parallel mode: its threads each build their own intersection context, and
  // a feature's boolean is small; on two cores the flange sample's recompute took longer with it,
  // on eight no less.
  algo->SetRunParallel(false);
  algo->Build();
  if (!algo->IsDone() || algo->HasErrors()) throw Standard_Failure("Boolean operation failed.");
  return algo->Shape();
}

}  // namespace

TopoDS_Shape boolean(BooleanOp op, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  store_plane_curves(a);
  store_plane_curves(b);
  if (op == BooleanOp::Cut)
    if (std::optional<TopoDS_Shape> local = cut_away_from_holes(a, b)) return clean_change(a, *local);
  TopTools_ListOfShape arguments, tools;
  arguments.Append(a);
  tools.Append(b);
  return clean_change(a, run_boolean(op, arguments, tools));
}

TopoDS_Shape fuse_all(const std::vector<TopoDS_Shape>& shapes) {
  if (shapes.empty()) return {};
  if (shapes.size() == 1) return shapes.front();
  TopTools_ListOfShape arguments, tools;
  arguments.Append(shapes.front());
  for (std::size_t i = 1; i < shapes.size(); ++i) tools.Append(shapes[i]);
  return clean(run_boolean(BooleanOp::Fuse, arguments, tools));
}

int solid_count(const TopoDS_Shape& shape) {
  int n = 0;
  for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
  return n;
}

namespace {

bool is_empty(const TopoDS_Shape& shape) {
  return shape.IsNull() || solid_count(shape) == 0 || volume(shape) <= 1e-9;
}

}  // namespace

bool is_empty_or_invalid(const TopoDS_Shape& shape) { return is_empty(shape) || !is_valid(shape); }

bool is_empty_or_invalid(const TopoDS_Shape& shape, const TopoDS_Shape& source) {
  return is_empty(shape) || !is_valid_change(source, shape);
}

}  // namespace corvalen::kernel
