#include "core/kernel/sweep_loft.h"

#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopoDS.hxx>
#include <gp_Ax1.hxx>

#include <cctype>
#include <string>

namespace corvalen::kernel {

WorldAxis parse_world_axis(const std::string& text) {
  std::string upper;
  for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "X") return WorldAxis::X;
  if (upper == "Y") return WorldAxis::Y;
  return WorldAxis::Z;
}

TopoDS_Shape revolve(const TopoDS_Shape& profile, WorldAxis axis, double angle_degrees) {
  gp_Dir direction = axis == WorldAxis::X ? gp_Dir(1, 0, 0) : axis == WorldAxis::Y ? gp_Dir(0, 1, 0) : gp_Dir(0, 0, 1);
  constexpr double kPi = 3.14159265358979323846;
  return BRepPrimAPI_MakeRevol(profile, gp_Ax1(gp_Pnt(0, 0, 0), direction), angle_degrees * kPi / 180.0, true).Shape();
}

TopoDS_Shape sweep(const TopoDS_Shape& profile, const TopoDS_Wire& path) {
  BRepOffsetAPI_MakePipe pipe(path, profile);
  pipe.Build();
  return pipe.IsDone() ? pipe.Shape() : TopoDS_Shape();
}

TopoDS_Shape loft(const std::vector<TopoDS_Shape>& sections, bool ruled) {
  BRepOffsetAPI_ThruSections builder(true, ruled);
  for (const TopoDS_Shape& section : sections) {
    if (section.ShapeType() == TopAbs_VERTEX) builder.AddVertex(TopoDS::Vertex(section));
    else builder.AddWire(TopoDS::Wire(section));
  }
  builder.Build();
  return builder.IsDone() ? builder.Shape() : TopoDS_Shape();
}

}  // namespace corvalen::kernel
