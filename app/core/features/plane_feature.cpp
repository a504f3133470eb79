/*
 * Builds a construction plane from a reference and stores it under the feature's name.
 * reference_frame finds the starting frame from stored data, an earlier construction plane, a face
 * text or a standard plane, and constructed_frame then shifts or tilts it. The result is checked
 * and turned into a kernel plane before the context changes. The file also writes the face
 * reference texts that it later reads back, so the two formats must stay in step.
 */
#include "core/features/plane_feature.h"

#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gp_Ax3.hxx>

#include "core/features/modeling_context.h"
#include "core/kernel/guard.h"
#include "core/kernel/planes.h"
#include "core/kernel/topology.h"
#include "core/model_numbers.h"
#include "core/number_format.h"
#include "core/records.h"

namespace corvalen {
namespace {

// The defaults are the XY plane, which is also the answer for a reference that cannot be resolved.
// Directions read from stored data may have any length until constructed_frame scales them.
struct Frame {
  gp_XYZ origin{0, 0, 0};
  gp_XYZ normal{0, 0, 1};
  gp_XYZ x{1, 0, 0};
  gp_XYZ y{0, 1, 0};
};

// Unit length; a zero vector stays zero so that building the kernel plane reports it.
gp_XYZ unit(const gp_XYZ& v) {
  double length = v.Modulus();
  return length > 0 ? v / length : v;
}

// Text of nothing but white space gives an empty string.
std::string trimmed(const std::string& s) {
  std::size_t begin = s.find_first_not_of(" \t\n\r\f\v");
  if (begin == std::string::npos) return {};
  std::size_t end = s.find_last_not_of(" \t\n\r\f\v");
  return s.substr(begin, end - begin + 1);
}

// The exception leaves through the guard in compute and becomes the feature's error text.
gp_XYZ required_vec3(const Value& record, const std::string& plane_name, const char* key) {
  if (std::optional<gp_XYZ> v = get_vec3(record, key)) return *v;
  throw std::runtime_error("Construction plane '" + plane_name + "' has no valid '" + key + "'.");
}

}  // namespace

namespace {

// Whole millimetres, halves to even; a value that rounds to zero prints "0", never "-0".
std::string whole_millimetres(double value) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. A value of -0.4 rounds to negative
  // zero, which equals 0.0 and is therefore replaced by plain zero.
  const double rounded = std::nearbyint(value);
  return format_fixed(rounded == 0.0 ? 0.0 : rounded, 0);
}

}  // namespace

// face_number counts from 1. Reading the text back uses only the body name and the number; the
// centre is there for people and is not compared, so a face that has moved still resolves by its
// number.
std::string face_reference_name(const std::string& body_name, int face_number, const gp_XYZ& center) {
  return body_name + ": Face " + std::to_string(face_number) + " (" + whole_millimetres(center.X()) + ", " +
         whole_millimetres(center.Y()) + ", " + whole_millimetres(center.Z()) + ")";
}

std::vector<std::string> face_reference_names(const std::string& body_name, const TopoDS_Shape& body) {
  std::vector<std::string> names;
  const auto failure = kernel::run_guarded([&] {
    const std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
    for (std::size_t i = 0; i < faces.size(); ++i) {
      if (!kernel::is_planar(faces[i])) continue;
      // The number is the position among all faces, so skipped curved faces leave gaps: planar
      // faces at positions 0 and 2 become Face 1 and Face 3.
      names.push_back(face_reference_name(body_name, static_cast<int>(i) + 1, kernel::face_center(faces[i]).XYZ()));
    }
  });
  // A kernel failure part way gives an empty list, not a partial one.
  if (failure) names.clear();
  return names;
}

namespace {

// "Body 1: Face 3 (20, 0, 10)": the face's centre and normal, x = n x reference axis; nullopt when the
// text cannot be read or names no face.
std::optional<Frame> face_reference_frame(const ModelingContext& context, const std::string& reference) {
  const std::string marker = ": Face ";
  // The caller has already found the marker in the text; without it, at would be npos and the
  // substr for the rest would start at a wrong place.
  const std::size_t at = reference.find(marker);
  const TopoDS_Shape* body = context.bodies.find(trimmed(reference.substr(0, at)));
  if (!body) return std::nullopt;

  const std::string rest = reference.substr(at + marker.size());
  const std::size_t word_begin = rest.find_first_not_of(" \t\n\r\f\v");
  if (word_begin == std::string::npos) return std::nullopt;
  // When no white space follows the number, the search returns npos and min brings it back to the
  // end of the text.
  const std::size_t word_end = std::min(rest.find_first_of(" \t\n\r\f\v", word_begin), rest.size());
  const char* first = rest.data() + word_begin;
  const char* last = rest.data() + word_end;
  long long number = 0;
  // from_chars takes no leading plus sign, so it is stepped over. The number must fill the whole
  // word: "3" and "+3" are read, "3a" is refused.
  auto [end, ec] = std::from_chars(first + (*first == '+' ? 1 : 0), last, number);
  if (ec != std::errc() || end != last) return std::nullopt;

  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(*body);
  // The range is tested on the wide integer, before the cast to an index.
  if (number < 1 || number > static_cast<long long>(faces.size())) return std::nullopt;
  const TopoDS_Face& face = faces[static_cast<std::size_t>(number - 1)];
  Frame frame;
  const gp_Pnt center = kernel::face_center(face);
  frame.origin = center.XYZ();
  frame.normal = kernel::face_normal_at(face, center).XYZ();
  // Crossing the normal with a nearly parallel axis would give almost zero, so a normal close to Z
  // uses the X axis instead. For normal (0, 0, 1) this gives x = (0, 1, 0) and y = (-1, 0, 0).
  const gp_XYZ reference_axis = std::fabs(frame.normal.Z()) < 0.9 ? gp_XYZ(0, 0, 1) : gp_XYZ(1, 0, 0);
  frame.x = unit(frame.normal.Crossed(reference_axis));
  frame.y = unit(frame.normal.Crossed(frame.x));
  return frame;
}

// The reference frame by the first rule that applies; unresolved references give the XY frame.
Frame reference_frame(const ModelingContext& context, const PlaneParams& p) {
  Frame frame;
  const Value* data = &p.reference_data;
  if (data->is_object() && !data->empty()) {
    std::optional<gp_XYZ> origin = get_vec3(*data, "origin"), normal = get_vec3(*data, "normal");
    // Both origin and normal are needed for this rule, while a missing x_dir or y_dir takes its
    // default. With either of the first two absent, the reference name decides.
    if (origin && normal) {
      frame.origin = *origin;
      frame.normal = *normal;
      frame.x = get_vec3(*data, "x_dir", {1, 0, 0});
      frame.y = get_vec3(*data, "y_dir", {0, 1, 0});
      return frame;
    }
  }
  const std::string& reference = p.reference_plane;
  // An exact name comes before the text searches below, so a construction plane called "XZ copy"
  // is found as itself and not taken for the XZ plane.
  if (const Value* record = context.construction_planes.find(reference)) {
    frame.origin = required_vec3(*record, reference, "origin");
    frame.normal = required_vec3(*record, reference, "normal");
    frame.x = required_vec3(*record, reference, "x_dir");
    frame.y = required_vec3(*record, reference, "y_dir");
    return frame;
  }
  // Tested before the plane names, since a body name may itself contain "XZ" or "YZ".
  if (reference.find(": Face ") != std::string::npos) return face_reference_frame(context, reference).value_or(frame);
  // The normal is -Y because x cross y, (1, 0, 0) with (0, 0, 1), is (0, -1, 0), which keeps the
  // frame right-handed.
  if (reference.find("XZ") != std::string::npos) return {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  if (reference.find("YZ") != std::string::npos) return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  return frame;
}

Frame constructed_frame(Frame f, const std::string& plane_type, double distance, double angle_degrees) {
  // Unit lengths make distance a true length along the normal and let the rotation below work with
  // plain sine and cosine.
  f.normal = unit(f.normal);
  f.x = unit(f.x);
  f.y = unit(f.y);
  if (plane_type == "angle") {
    const double theta = angle_degrees * M_PI / 180.0;
    // Turns the normal about the x direction, which stays fixed along with the origin; distance
    // plays no part. From the XY frame, 90 degrees gives normal (0, -1, 0) and y (0, 0, 1), the
    // same directions as the XZ plane.
    f.normal = unit(f.normal * std::cos(theta) + f.x.Crossed(f.normal) * std::sin(theta));
    f.y = unit(f.normal.Crossed(f.x));
  } else if (plane_type == "midplane") {
    // Half the distance along the normal: 10 moves the origin by 5. Every type other than "angle"
    // and "midplane" moves it by the full distance.
    f.origin += f.normal * (distance / 2);
  } else {
    f.origin += f.normal * distance;
  }
  return f;
}

std::string vector_text(const gp_XYZ& v) {
  return "(" + format_number(v.X()) + ", " + format_number(v.Y()) + ", " + format_number(v.Z()) + ")";
}

// A zero normal or an x direction along the normal gives no plane; say so instead of the kernel.
void check_directions(const Frame& f, const std::string& plane_name) {
  // The cross product's length is the sine of the angle between the directions times both lengths,
  // so the limit is scaled by them. A zero x direction gives 0 and is refused as well.
  const double normal_length = f.normal.Modulus();
  if (normal_length > 1e-12 && f.x.Crossed(f.normal).Modulus() > 1e-9 * normal_length * std::max(1.0, f.x.Modulus()))
    return;
  throw std::runtime_error("Construction plane '" + plane_name + "' has a degenerate direction: normal " +
                           vector_text(f.normal) + ", x direction " + vector_text(f.x) + ".");
}

}  // namespace

std::string construction_plane_display_name(const std::string& feature_name, const std::string& plane_type,
                                            double distance) {
  // Only the first letter is upper case, and a plus sign is added when there is no minus: type
  // "offset" with distance 5 ends in "(Offset: +5.0 mm)", and -2.5 keeps its own sign.
  std::string type = plane_type;
  for (std::size_t i = 0; i < type.size(); ++i) {
    auto c = static_cast<unsigned char>(type[i]);
    type[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  std::string amount = format_fixed(distance, 1);
  if (amount.front() != '-') amount = "+" + amount;
  return "\U0001F4D0 " + feature_name + " (" + type + ": " + amount + " mm)";
}

const FieldTable<PlaneParams>& PlaneParams::fields() {
  using P = PlaneParams;
  static const FieldTable<P> table = {
      fields::text("plane_type", &P::plane_type),
      fields::text("reference_plane", &P::reference_plane),
      fields::number("distance", &P::distance),
      fields::angle("angle", &P::angle),
      fields::optional_text("second_reference", &P::second_reference),
      fields::record("reference_data", &P::reference_data),
  };
  return table;
}

bool PlaneFeature::compute(ModelingContext& context) {
  auto failure = kernel::run_guarded([&] {
    const PlaneParams& p = stored_params();
    const Frame f = constructed_frame(reference_frame(context, p), p.plane_type, p.distance, p.angle);

    // The kernel plane first: a degenerate frame fails before the context changes.
    check_directions(f, name);
    const gp_Ax3 plane = kernel::make_plane(f.origin, f.x, f.normal);
    const std::string display_name = construction_plane_display_name(name, p.plane_type, p.distance);
    // The record is complete before either map changes. Both maps use the feature's name as key,
    // and reference_frame finds the plane by it when a later plane refers to this one.
    Value record = construction_plane_record(name, display_name, plane);
    context.construction_planes.set(name, std::move(record));
    context.planes.set(name, plane);
  });
  if (failure) return fail(*failure);
  return true;
}

}  // namespace corvalen
