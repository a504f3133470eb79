/*
 * Turns stored hole parameters into the plane, points and cutter sizes of the holes to drill.
 * resolve_hole picks the body first, because the cut depth, the face index rule and the
 * bounding-box rule all measure it. Each placement rule that cannot be applied falls through to
 * the next, and the bounding-box side ends the chain, so a body is enough to get a placement
 * unless the kernel or a parameter read throws.
 */
#include "core/features/hole_placement.h"

#include <algorithm>
#include <cctype>

#include "core/features/body_selection.h"
#include "core/features/hole_feature.h"
#include "core/kernel/bounds.h"
#include "core/kernel/planes.h"
#include "core/kernel/topology.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

HoleParams stored_hole(const Value& parameters) {
  return read_fields(HoleParams::fields(), parameters, Reading::Stored);
}

// A stored depth of 0.2, zero or less becomes 0.5, so the cutter keeps a positive length.
double stored_depth(const HoleParams& h) { return std::max(0.5, h.depth); }

// These entity types are read by their center_x and center_y; entities of other types in the
// sketch are passed over and drill nothing.
bool gives_hole_point(const Value& entity) {
  if (!entity.is_object()) return false;
  std::string type = get_string(entity, "type");
  return type == "circle" || type == "rectangle" || type == "polygon" || type == "ellipse";
}

// The `axis` text upper-cased; "Z" when missing or empty.
std::string hole_axis(const HoleParams& h) {
  std::string axis = h.axis;
  if (axis.empty()) return "Z";
  std::transform(axis.begin(), axis.end(), axis.begin(), [](unsigned char c) { return std::toupper(c); });
  return axis;
}

// The first letter picks the axis and a '-' the minimum side: "X-" gives a plane at the smallest x
// with normal (-1, 0, 0). Text that starts with neither X nor Y is handled as Z. The other two
// origin coordinates stay 0, so hole positions count from the global axes and not from the middle
// of the side.
gp_Ax3 bounding_box_side(const TopoDS_Shape& body, const std::string& axis) {
  const kernel::Bounds box = kernel::bounding_box(body);
  const bool minimum = axis.find('-') != std::string::npos;
  const double sign = minimum ? -1.0 : 1.0;
  if (axis.rfind('X', 0) == 0)
    return kernel::make_plane({minimum ? box.min.X() : box.max.X(), 0, 0}, {0, 1, 0}, {sign, 0, 0});
  if (axis.rfind('Y', 0) == 0)
    return kernel::make_plane({0, minimum ? box.min.Y() : box.max.Y(), 0}, {1, 0, 0}, {0, sign, 0});
  return kernel::make_plane({0, 0, minimum ? box.min.Z() : box.max.Z()}, {1, 0, 0}, {0, 0, sign});
}

// The first placement rule that applies: sketch, stored face, face index, bounding-box side.
void place(HolePlacement& out, const OrderedMap<SketchRecord>& sketches, const TopoDS_Shape& body,
           const HoleParams& h) {
  // One hole at the stored centre is the default; only a sketch with usable entities replaces it.
  out.points = {gp_XY(h.center_x, h.center_y)};

  const std::string sketch_name = h.sketch_name.value_or("");
  // An empty or unknown sketch name is no error here; the face rules get their turn.
  const SketchRecord* sketch = sketch_name.empty() ? nullptr : sketches.find(sketch_name);
  // Records of body faces live in the same map, but are refused here and leave the placement to
  // the later rules.
  if (sketch && !sketch->is_body_surface) {
    out.work_plane = sketch->plane;
    std::vector<gp_XY> points;
    if (sketch->entities.is_array())
      for (const Value& entity : sketch->entities)
        if (gives_hole_point(entity))
          points.emplace_back(get_model_number(entity, "center_x", 0.0), get_model_number(entity, "center_y", 0.0));
    // A sketch without usable entities still gives its plane, with the single hole at center_x,
    // center_y.
    if (!points.empty()) out.points = std::move(points);
    return;
  }

  const std::optional<gp_XYZ>& face_origin = h.face_origin;
  const std::optional<gp_XYZ>& face_normal = h.face_normal;
  // The length test keeps the division below away from a zero normal; a shorter one counts as no
  // stored face.
  if (face_origin && face_normal && face_normal->Modulus() > 1e-4) {
    gp_XYZ n = *face_normal / face_normal->Modulus();
    out.work_plane = kernel::make_plane(*face_origin, kernel::face_frame(n).x_dir, n);
    return;
  }

  if (h.face_index) {
    const int index = *h.face_index;
    const std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
    // The index is zero-based over all faces of the body. One that is out of range, perhaps
    // because the body now has fewer faces, falls through to the bounding-box side.
    if (index >= 0 && index < static_cast<int>(faces.size())) {
      const TopoDS_Face& face = faces[static_cast<std::size_t>(index)];
      const gp_Pnt center = kernel::face_center(face);
      // The face centre becomes the plane's origin, so center_x and center_y are offsets from it.
      out.work_plane = kernel::make_plane(center.XYZ(), kernel::face_normal_at(face, center).XYZ());
      return;
    }
  }

  out.work_plane = bounding_box_side(body, hole_axis(h));
}

double cut_depth(const TopoDS_Shape& body, const HoleParams& h) {
  // Through all only needs a cutter longer than the body: a box holding it serves.
  const kernel::Bounds box = kernel::enclosing_box(body);
  // The longest side of the box plus 20: a box of 100 by 60 by 20 gives a cutter 120 long.
  const gp_XYZ extent = box.max.XYZ() - box.min.XYZ();
  const double span = std::max({extent.X(), extent.Y(), extent.Z()}) + 20.0;
  return h.through_all ? span : stored_depth(h);
}

// A map without counterbore or countersink sizes sizes them from the diameter.
kernel::HoleCutterParams cutter_params(const Value& p, const HoleParams& h) {
  // The raw map is needed beside h, because h already holds the defaults and cannot tell a missing
  // size from a stored one. With diameter 10 the missing sizes become 16 wide and 5 deep; with
  // diameter 3 they become 4.8 wide and 2 deep, as half the diameter would fall below the floor of
  // 2.
  kernel::HoleCutterParams params;
  const double d = h.diameter;
  params.major_dia = d;
  params.hole_type = h.hole_type;
  params.cbore_dia = fields::present(p, "cbore_diameter") ? h.cbore_diameter : 1.6 * d;
  params.cbore_depth = fields::present(p, "cbore_depth") ? h.cbore_depth : std::max(2.0, 0.5 * d);
  params.csink_dia = fields::present(p, "csink_diameter") ? h.csink_diameter : 1.6 * d;
  params.csink_angle = h.csink_angle;
  params.is_threaded = h.is_threaded;
  params.pitch = h.thread_pitch;
  params.thread_modeled = h.thread_modeled;
  if (params.is_threaded) {
    // A size name that is not in the table keeps the stored diameter and pitch.
    if (const ThreadSize* size = find_iso_metric_thread(h.thread_size)) {
      params.major_dia = size->major_diameter;
      params.pitch = size->pitch;
    }
  }
  params.hole_depth = stored_depth(h);
  return params;
}

}  // namespace

kernel::HoleCutterParams read_hole_cutter_params(const Value& p) { return cutter_params(p, stored_hole(p)); }

std::optional<HolePlacement> resolve_hole(const Value& parameters, const OrderedMap<TopoDS_Shape>& bodies,
                                          const OrderedMap<SketchRecord>& sketches) {
  const HoleParams h = stored_hole(parameters);
  HolePlacement out;
  out.cutter = cutter_params(parameters, h);
  const std::optional<std::string> chosen = body_or_last(bodies, h.body_name.value_or(""));
  if (!chosen) return std::nullopt;
  out.body_name = *chosen;
  const TopoDS_Shape& body = *bodies.find(out.body_name);
  // Replaces the depth set by cutter_params, which knows no body and so cannot work out the span
  // for a through hole.
  out.cutter.hole_depth = cut_depth(body, h);
  place(out, sketches, body, h);
  // The type text is compared exactly, and the radius is taken from the finished cutter sizes.
  if (out.cutter.hole_type == "Counterbore") out.counterbore_radius = kernel::counterbore_radius(out.cutter);
  if (out.cutter.hole_type == "Countersink") out.countersink_radius = kernel::countersink_radius(out.cutter);
  return out;
}

}  // namespace corvalen
