// Each shape kind's record as faces of the sketch feature's profile, in the sketch's own frame.
#include <filesystem>

#include "core/kernel/artwork.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/text_outline.h"
#include "core/sketcher/entity_record_readers.h"
#include "core/sketcher/sketch_shape_kind_parts.h"
#include "core/sketcher/text_box.h"

namespace corvalen::shape_faces {
namespace {

gp_XY center_of(double u, double v) { return {u, v}; }

// The curves keep the order of the record's segments. A line ends at p2, but an arc passes through
// p2 and ends at p3, so p2 means something different in each case.
std::vector<kernel::Curve2d> contour_curves(const ContourRecord& contour) {
  std::vector<kernel::Curve2d> curves;
  for (const ContourSegment& s : contour.segments)
    curves.push_back(s.is_arc ? kernel::three_point_arc(s.p1, s.p2, s.p3) : kernel::line_segment(s.p1, s.p2));
  return curves;
}

// An artwork record's faces, its notes added to `notes`; a null shape when its path is empty or
// names nothing.
TopoDS_Shape artwork_record_faces(const Value& record, std::vector<std::string>& notes) {
  ArtworkRecord artwork = read_artwork(record);
  std::error_code error;
  // With the error code argument, exists returns false on a file system error instead of throwing,
  // so a path that cannot be checked is treated like a missing one.
  if (artwork.file_path.empty() || !std::filesystem::exists(artwork.file_path, error)) return {};
  kernel::ArtworkFaces faces =
      kernel::artwork_faces(artwork.file_path, artwork.scale, center_of(artwork.center_x, artwork.center_y));
  // Notes are appended, so those from records handled earlier stay in the list.
  notes.insert(notes.end(), faces.notes.begin(), faces.notes.end());
  return faces.faces;
}

}  // namespace

// The functions from here to artwork share one signature, so a caller can treat every kind alike;
// the notes argument stays unnamed where a kind has nothing to report. The rectangle is described
// by its centre, size and angle, not by corners.
void rectangle(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  RectangleRecord r = read_rectangle(record);
  profile.add(kernel::rectangle_face(r.width, r.height, center_of(r.center_x, r.center_y), r.angle));
}

void circle(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  CircleRecord r = read_circle(record);
  TopoDS_Shape disc = kernel::circle_face(r.radius, center_of(r.center_x, r.center_y));
  // Circle is the one kind here that can cut from the profile; the others only add. The disc is
  // built the same way for both, and the record's flag picks the operation.
  r.subtract ? profile.subtract(disc) : profile.add(disc);
}

// No angle is read: the two centres already fix the slot's direction, and height is passed on as
// its size across.
void slot(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  SlotRecord r = read_slot(record);
  profile.add(kernel::slot_face(r.center1, r.center2, r.height));
}

void regular_polygon(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  RegularPolygonRecord r = read_regular_polygon(record);
  profile.add(kernel::regular_polygon_face(r.radius, r.sides, center_of(r.center_x, r.center_y), r.angle));
}

void ellipse(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  EllipseRecord r = read_ellipse(record);
  profile.add(kernel::ellipse_face(r.radius_x, r.radius_y, center_of(r.center_x, r.center_y), r.angle));
}

// Fewer than three points draw nothing here; the open-wire fallback may use them.
void polygon(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  PolygonRecord r = read_polygon(record);
  // The point count is checked before the face is built, so polygon_face never receives a list too
  // short to enclose an area. The record's open flag is not consulted here.
  if (r.points.size() >= 3) profile.add(kernel::polygon_face(r.points));
}

// A contour of open chains only gives no face here; the open-wire fallback draws it.
void contour(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  std::vector<kernel::Curve2d> curves = contour_curves(read_contour(record));
  // A record without segments is dropped before the kernel call. Otherwise all the curves go over
  // together, because a closed loop can only be found from the whole set.
  if (!curves.empty()) profile.add(kernel::contour_faces(curves));
}

void text(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>&) {
  TextRecord r = read_text(record);
  // The record stores a centre, while text_faces takes two opposite corners, so the box turns one
  // into the other. The font is not an input to the box, so changing it alone leaves the corners
  // where they were.
  const TextBox box = text_box(r.text, r.font_size, {r.center_x, r.center_y});
  profile.add(kernel::text_faces(r.text, r.font, r.font_size, center_of(box.min.u, box.min.v),
                                 center_of(box.max.u, box.max.v)));
}

void artwork(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes) {
  // When the file is missing this passes a null shape to add and leaves the notes unchanged, so
  // add must accept a null shape.
  profile.add(artwork_record_faces(record, notes));
}

// Reads the same curves as contour but returns wires instead of faces, so it also serves chains
// that enclose nothing. The profile is not touched.
std::vector<TopoDS_Wire> contour_paths(const Value& record) {
  return kernel::contour_path(contour_curves(read_contour(record)));
}

}  // namespace corvalen::shape_faces
