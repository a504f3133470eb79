#include "core/kernel/solid_check.h"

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

#include <mutex>
#include <optional>
#include <string>

#include "core/kernel/change_validity.h"
#include "core/kernel/recent_shapes.h"
#include "core/kernel/shape_validity.h"

namespace corvalen::kernel {
namespace {

RecentShapes<bool>& validities() {
  static RecentShapes<bool> recent;
  return recent;
}

// Each face's share of the volume of a closed shell, as the kernel's whole-body figure integrates
// it: a third of the face's Gauss sum of (x - p).n dA about the body's reference point p. That sum
// is affine in p: a face keeps its value about the point of the first body it was met in, and for
// another body's point adds (anchor - p) . (its quadrature's sum of n dA) / 3, that sum found from
// three more integrals when first needed. A shape made from another keeps most faces, so only the
// new ones are integrated; the entries hold their faces, so no key is reused while it is kept.
class FaceVolumeTerms {
 public:
  std::optional<double> term(const TopoDS_Face& face, const gp_XYZ& point) {
    Term* known = terms_.ChangeSeek(face);
    if (!known) {
      TopLoc_Location location;
      if (BRep_Tool::Surface(face, location).IsNull()) return std::nullopt;
      if (terms_.Extent() >= kKept) terms_.Clear();
      known = terms_.Bound(face, Term{point, integral_about(face, point), std::nullopt});
    }
    if (known->anchor.IsEqual(point, 0.0)) return known->at_anchor;
    if (!known->normal_sum) {
      // A step long against any face keeps the differences' rounding small against the sum.
      constexpr double kStep = 1024.0;
      gp_XYZ sum;
      for (int axis = 1; axis <= 3; ++axis) {
        gp_XYZ moved = known->anchor;
        moved.SetCoord(axis, moved.Coord(axis) + kStep);
        sum.SetCoord(axis, 3.0 * (known->at_anchor - integral_about(face, moved)) / kStep);
      }
      known->normal_sum = sum;
    }
    return known->at_anchor + (known->anchor - point).Dot(*known->normal_sum) / 3.0;
  }

 private:
  struct Term {
    gp_XYZ anchor;
    double at_anchor = 0.0;
    std::optional<gp_XYZ> normal_sum;
  };

  static double integral_about(const TopoDS_Face& face, const gp_XYZ& point) {
    BRepGProp_Face integrand(face);
    BRepGProp_Vinert integral;
    integral.SetLocation(gp_Pnt(point));
    if (face.NbChildren() > 0) {
      BRepGProp_Domain domain(face);
      integral.Perform(integrand, domain);
    } else {
      integral.Perform(integrand);
    }
    return integral.Mass();
  }

  static constexpr int kKept = 20000;
  NCollection_DataMap<TopoDS_Shape, Term, TopTools_OrientedShapeMapHasher> terms_;
};

// The kernel's reference point for a whole-body figure: the mean of the shape's vertices as its
// explorer meets them.
std::optional<gp_XYZ> vertex_mean(const TopoDS_Shape& shape) {
  gp_XYZ sum(0, 0, 0);
  int count = 0;
  for (TopExp_Explorer vertices(shape, TopAbs_VERTEX); vertices.More(); vertices.Next(), ++count)
    sum += BRep_Tool::Pnt(TopoDS::Vertex(vertices.Current())).XYZ();
  if (count == 0) return std::nullopt;
  return sum / count;
}

// The sum of the face terms about the shape's reference point, in the order the faces are met;
// nullopt for a shape without vertices or with a face without a surface.
std::optional<double> volume_from_faces(const TopoDS_Shape& shape) {
  static FaceVolumeTerms terms;
  const std::optional<gp_XYZ> point = vertex_mean(shape);
  if (!point) return std::nullopt;
  double sum = 0.0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED) continue;
    std::optional<double> term = terms.term(face, *point);
    if (!term) return std::nullopt;
    sum += *term;
  }
  return sum;
}

class MeshVolumes {
 public:
  std::optional<double> find(const TopoDS_Shape& shape) {
    const std::lock_guard lock(mutex_);
    return volumes_.find(shape);
  }
  void remember(const TopoDS_Shape& shape, double volume) {
    const std::lock_guard lock(mutex_);
    volumes_.remember(shape, volume);
  }

 private:
  std::mutex mutex_;
  RecentShapes<double> volumes_;
};

MeshVolumes& mesh_volumes() {
  static MeshVolumes volumes;
  return volumes;
}

}  // namespace

bool is_valid(const TopoDS_Shape& shape) {
  if (shape.IsNull()) return false;
  if (std::optional<bool> known = validities().find(shape)) return *known;
  // A solid built from a mesh that its read found closed, manifold and facing one way is valid as
  // built: the kernel's check of its faces, one per facet, would cost gigabytes at a million facets.
  if (mesh_volumes().find(shape)) return true;
  return validities().remember(shape, passes_kernel_check(shape));
}

bool keep_validity(const TopoDS_Shape& shape, bool valid) { return validities().remember(shape, valid); }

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
  if (std::optional<double> meshed = mesh_volumes().find(shape)) return *meshed;
  if (std::optional<double> summed = volume_from_faces(shape)) return recent.remember(shape, *summed);
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return recent.remember(shape, props.Mass());
}

void remember_mesh_volume(const TopoDS_Shape& solid, double volume) { mesh_volumes().remember(solid, volume); }

double probe_box_volume(double dx, double dy, double dz) {
  return volume(BRepPrimAPI_MakeBox(dx, dy, dz).Shape());
}

}  // namespace corvalen::kernel
