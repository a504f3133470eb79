#include "core/kernel/solid_check.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <optional>

#include "core/kernel/change_validity.h"
#include "core/kernel/recent_shapes.h"

namespace corvalen::kernel {
namespace {

RecentShapes<bool>& validities() {
  static RecentShapes<bool> recent;
  return recent;
}

// Each face's share of the volume of a closed shell it bounds, as its integral of x.n / 3 about the
// origin. A shape made from another keeps most faces, so only the new ones are integrated; the
// entries hold their faces, so no key is reused while it is kept.
class FaceVolumeTerms {
 public:
  std::optional<double> term(const TopoDS_Face& face) {
    if (const double* known = terms_.Seek(face)) return *known;
    TopLoc_Location location;
    if (BRep_Tool::Surface(face, location).IsNull()) return std::nullopt;
    BRepGProp_Face integrand(face);
    BRepGProp_Vinert integral;
    integral.SetLocation(gp_Pnt(0, 0, 0));
    if (TopoDS_Iterator(face).More()) {
      BRepGProp_Domain domain(face);
      integral.Perform(integrand, domain);
    } else {
      integral.Perform(integrand);
    }
    if (terms_.Extent() >= kKept) terms_.Clear();
    terms_.Bind(face, integral.Mass());
    return integral.Mass();
  }

 private:
  static constexpr int kKept = 20000;
  NCollection_DataMap<TopoDS_Shape, double, TopTools_OrientedShapeMapHasher> terms_;
};

// The sum of the face terms in the order the faces are met; nullopt for a face without a surface.
std::optional<double> volume_from_faces(const TopoDS_Shape& shape) {
  static FaceVolumeTerms terms;
  double sum = 0.0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED) continue;
    std::optional<double> term = terms.term(face);
    if (!term) return std::nullopt;
    sum += *term;
  }
  return sum;
}

}  // namespace

bool is_valid(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  if (std::optional<bool> known = validities().find(shape)) return *known;
  return validities().remember(shape, BRepCheck_Analyzer(shape).IsValid());
}

bool is_valid_change(const TopoDS_Shape& before, const TopoDS_Shape& after) {
  if (after.IsNull()) return false;
  if (std::optional<bool> known = validities().find(after)) return *known;
  if (!before.IsNull() && is_valid(before) && passes_change_check(before, after))
    return validities().remember(after, true);
  return is_valid(after);
}

double volume(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return 0.0;
  static RecentShapes<double> recent;
  if (std::optional<double> known = recent.find(shape)) return *known;
  if (std::optional<double> summed = volume_from_faces(shape)) return recent.remember(shape, *summed);
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return recent.remember(shape, props.Mass());
}

double probe_box_volume(double dx, double dy, double dz) {
  return volume(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

}  // namespace corvalen::kernel
