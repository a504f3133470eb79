#pragma once
// Each shape kind's own functions, as the rows of the shape kind table name them; each group is defined
// beside the code of its part.
#include <string>
#include <vector>

#include <TopoDS_Wire.hxx>

#include "core/sketcher/sketch_lists.h"
#include "core/value.h"

namespace corvalen {

namespace kernel {
class SketchProfile;
}
class SketchManager;

// The record's faces in the sketch feature's profile (sketch_record_faces.cpp).
namespace shape_faces {
void rectangle(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void circle(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void slot(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void regular_polygon(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void ellipse(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void polygon(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void contour(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void text(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
void artwork(kernel::SketchProfile& profile, const Value& record, std::vector<std::string>& notes);
std::vector<TopoDS_Wire> contour_paths(const Value& record);
}  // namespace shape_faces

// The record rebuilt into the manager (sketch_record_rebuild.cpp).
namespace shape_rebuild {
bool rectangle(SketchManager& manager, const Value& record);
bool circle(SketchManager& manager, const Value& record);
bool slot(SketchManager& manager, const Value& record);
bool regular_polygon(SketchManager& manager, const Value& record);
bool ellipse(SketchManager& manager, const Value& record);
bool polygon(SketchManager& manager, const Value& record);
bool contour(SketchManager& manager, const Value& record);
bool line(SketchManager& manager, const Value& record);
bool text(SketchManager& manager, const Value& record);
bool artwork(SketchManager& manager, const Value& record);
}  // namespace shape_rebuild

// A creator's history entry taken back (sketch_manager_history.cpp).
namespace shape_history {
bool rect(SketchLists& sketch, const SketchEntity& shape);
bool center_rect(SketchLists& sketch, const SketchEntity& shape);
bool circle(SketchLists& sketch, const SketchEntity& shape);
bool slot(SketchLists& sketch, const SketchEntity& shape);
bool polygon(SketchLists& sketch, const SketchEntity& shape);
bool ellipse(SketchLists& sketch, const SketchEntity& shape);
bool line(SketchLists& sketch, const SketchEntity& shape);
bool arc(SketchLists& sketch, const SketchEntity& shape);
}  // namespace shape_history

// The sketch's shapes as records (sketch_export.cpp).
namespace shape_export {
void rectangles(const SketchLists& sketch, Value& records);
void circles(const SketchLists& sketch, Value& records);
void slots(const SketchLists& sketch, Value& records);
void regular_polygons(const SketchLists& sketch, Value& records);
void ellipses(const SketchLists& sketch, Value& records);
void closed_polygons(const SketchLists& sketch, Value& records);
// Each connected outline of free lines and arcs: a contour, or a polygon when it has no arc.
void free_outlines(const SketchLists& sketch, Value& records);
void texts(const SketchLists& sketch, Value& records);
void artwork(const SketchLists& sketch, Value& records);
}  // namespace shape_export

}  // namespace corvalen
