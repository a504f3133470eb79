#include "core/kernel/sweep_loft.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/kernel/bounds.h"

namespace corvalen::kernel {
namespace {

gp_Dir axis_direction(WorldAxis axis) {
  return axis == WorldAxis::X ? gp_Dir(1, 0, 0) : axis == WorldAxis::Y ? gp_Dir(0, 1, 0) : gp_Dir(0, 0, 1);
}

}  // namespace

WorldAxis parse_world_axis(const std::string& text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "X") return WorldAxis::X;
  if (upper == "Y") return WorldAxis::Y;
  return WorldAxis::Z;
}

TopoDS_Shape revolve(const TopoDS_Shape& profile, WorldAxis axis, double angle_degrees) {
  if (profile.IsNull() || std::abs(angle_degrees) < 1e-9) return {};
  const gp_Dir direction = axis_direction(axis);
  constexpr double kPi = 3.14159265358979323846;
  // The kernel wraps angles past a full turn (400 degrees would give 40); a user means a full turn.
  const double angle = std::clamp(angle_degrees, -360.0, 360.0);
  return BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(0, 0, 0), direction), angle * kPi / 180.0, true).Shape();
}

bool profile_meets_axis(const TopoDS_Shape& profile, WorldAxis axis) {
  const Bounds bounds = bounding_box(profile);
  if (bounds.empty) return false;
  // An axis segment long enough to pass the whole profile.
  const double reach = gp_Pnt(0, 0, 0).Distance(bounds.min) + gp_Pnt(0, 0, 0).Distance(bounds.max) + 1.0;
  const gp_XYZ along = axis_direction(axis).XYZ() * reach;
  const TopoDS_Edge axis_edge = BRepBuilderAPI_MakeEdge(gp_Pnt(along.Reversed()), gp_Pnt(along)).Edge();
  BRepExtrema_DistShapeShape gap(profile, axis_edge);
  return gap.IsDone() && gap.Value() < 1e-6;
}

namespace {

// One closed section swept with mitred corners and capped into a solid; an open one gives a sheet.
TopoDS_Shape sweep_section(const TopoDS_Wire& section, const TopoDS_Wire& path) {
  BRepOffsetAPI_MakePipeShell pipe(path);
  pipe.SetMode(false);
  pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
  pipe.Add(section);
  pipe.Build();
  if (!pipe.IsDone()) return {};
  if (section.Closed() || BRep_Tool::IsClosed(section)) pipe.MakeSolid();
  return pipe.Shape();
}

// A face swept as its outer wire, with the sweeps of its other wires taken out.
TopoDS_Shape sweep_face(const TopoDS_Face& face, const TopoDS_Wire& path) {
  TopoDS_Wire outer = BRepTools::OuterWire(face);
  TopoDS_Shape solid = sweep_section(outer, path);
  for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More() && !solid.IsNull(); ex.Next()) {
    if (ex.Current().IsSame(outer)) continue;
    TopoDS_Shape hole = sweep_section(TopoDS::Wire(ex.Current()), path);
    solid = hole.IsNull() ? TopoDS_Shape() : BRepAlgoAPI_Cut(solid, hole).Shape();
  }
  return solid;
}

// Same sub-shapes, or the same place and size: the bounding boxes agree within a micrometre.
bool coincident(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  if (a.IsSame(b)) return true;
  Bnd_Box box_a;
  Bnd_Box box_b;
  BRepBndLib::Add(a, box_a);
  BRepBndLib::Add(b, box_b);
  if (box_a.IsVoid() || box_b.IsVoid()) return false;
  return box_a.CornerMin().Distance(box_b.CornerMin()) < 1e-3 && box_a.CornerMax().Distance(box_b.CornerMax()) < 1e-3;
}

}  // namespace

TopoDS_Shape sweep(const TopoDS_Shape& profile, const TopoDS_Wire& path) {
  TopoDS_Compound result;
  BRep_Builder builder;
  builder.MakeCompound(result);
  bool any = false;
  TopExp_Explorer faces(profile, TopAbs_FACE);
  TopExp_Explorer pieces(profile, faces.More() ? TopAbs_FACE : TopAbs_WIRE);
  for (; pieces.More(); pieces.Next()) {
    TopoDS_Shape swept = pieces.Current().ShapeType() == TopAbs_FACE
                             ? sweep_face(TopoDS::Face(pieces.Current()), path)
                             : sweep_section(TopoDS::Wire(pieces.Current()), path);
    if (swept.IsNull()) return {};
    builder.Add(result, swept);
    any = true;
  }
  return any ? TopoDS_Shape(result) : TopoDS_Shape();
}

TopoDS_Shape loft(const std::vector<TopoDS_Shape>& sections, bool ruled) {
  // Coincident sections, in a row or further apart (a loft that comes back to a section folds onto
  // itself), leave no valid solid; the wire-compatibility step does not survive them, so they are
  // refused before it runs.
  for (std::size_t i = 1; i < sections.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (coincident(sections[j], sections[i])) return {};
  BRepOffsetAPI_ThruSections builder(true, ruled);
  for (const TopoDS_Shape& section : sections) {
    if (section.ShapeType() == TopAbs_VERTEX) builder.AddVertex(TopoDS::Vertex(section));
    else builder.AddWire(TopoDS::Wire(section));
  }
  builder.Build();
  return builder.IsDone() ? builder.Shape() : TopoDS_Shape();
}

}  // namespace corvalen::kernel
