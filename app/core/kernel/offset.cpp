#include "core/kernel/offset.h"

#include <BRepClass3d.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

namespace corvalen::kernel {
namespace {

constexpr double kTolerance = 1.0e-3;

TopoDS_Shape open_shell(const TopoDS_Shape& solid, double thickness, const TopoDS_Face& opening) {
  TopTools_ListOfShape removed;
  removed.Append(opening);
  BRepOffsetAPI_MakeThickSolid maker;
  maker.MakeThickSolidByJoin(solid, removed, -thickness, kTolerance);
  return maker.IsDone() ? maker.Shape() : TopoDS_Shape();
}

std::optional<TopoDS_Shell> first_shell(const TopoDS_Shape& shape) {
  TopExp_Explorer ex(shape, TopAbs_SHELL);
  if (!ex.More()) return std::nullopt;
  return TopoDS::Shell(ex.Current());
}

// The inner wall is the offset's one shell, and it is closed. Where the offset leaves a piece of a
// face beside the wall (a countersink's cone in a drilled sphere), the order of the pieces varies
// from run to run, so taking the first would give a different answer each time.
std::optional<TopoDS_Shell> only_closed_shell(const TopoDS_Shape& shape) {
  TopExp_Explorer ex(shape, TopAbs_SHELL);
  if (!ex.More()) return std::nullopt;
  const TopoDS_Shell shell = TopoDS::Shell(ex.Current());
  ex.Next();
  if (ex.More() || !BRep_Tool::IsClosed(shell)) return std::nullopt;
  return shell;
}

std::optional<TopoDS_Shell> outer_shell(const TopoDS_Shape& shape) {
  TopExp_Explorer solids(shape, TopAbs_SOLID);
  if (!solids.More()) return first_shell(shape);
  TopoDS_Shell shell = BRepClass3d::OuterShell(TopoDS::Solid(solids.Current()));
  if (shell.IsNull()) return std::nullopt;
  return shell;
}

TopoDS_Shape closed_shell(const TopoDS_Shape& solid, double thickness) {
  std::optional<TopoDS_Shell> outer = outer_shell(solid);
  if (!outer) return {};
  // The walls follow the outer skin alone: a cavity the body already has would give the offset a
  // second shell.
  BRep_Builder builder;
  TopoDS_Solid skin;
  builder.MakeSolid(skin);
  builder.Add(skin, *outer);
  BRepOffsetAPI_MakeOffsetShape offset;
  offset.PerformByJoin(skin, -thickness, kTolerance);
  if (!offset.IsDone()) return {};
  std::optional<TopoDS_Shell> inner = only_closed_shell(offset.Shape());
  if (!inner) return {};
  // Where the thickness swallows a feature of the body (a hole, a thread) the offset is left to the
  // kernel's face intersection, whose outcome varies from run to run and may look valid while it
  // ignores the feature. A wall is a wall only where the inner shell keeps its distance.
  BRepExtrema_DistShapeShape gap(*outer, *inner);
  if (!gap.IsDone() || gap.Value() < 0.99 * thickness) return {};

  TopoDS_Solid hollow_solid;
  builder.MakeSolid(hollow_solid);
  builder.Add(hollow_solid, *outer);
  builder.Add(hollow_solid, inner->Reversed());
  return hollow_solid;
}

}  // namespace

BoundedShape hollow(const TopoDS_Shape& solid, double thickness, const std::optional<TopoDS_Face>& opening) {
  // The offset algorithms change tolerances and curves of the shape they are given, also when they
  // fail; in the child process that runs them the body's changes stay there.
  return run_bounded(
      [&] { return opening ? open_shell(solid, thickness, *opening) : closed_shell(solid, thickness); },
      kHollowTimeLimit);
}

}  // namespace corvalen::kernel
