/*
 * Turns a document into a tree of plain values and times its recompute. The report walks features,
 * bodies, sketches and construction planes in the document's own order and only reads what the
 * last recompute left there. Bodies and sketches go through a guard, so one bad shape costs one
 * entry and not the report. The timing function does change the document, since each run rebuilds
 * it.
 */
#include "core/design_report.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/kernel/bounds.h"
#include "core/kernel/guard.h"
#include "core/kernel/solid_check.h"

namespace corvalen {
namespace {

// Adding 0.0 turns a negative zero into a plain one: -0.0000001 scales to -0.1, rounds to -0.0 and
// would print with a sign, so noise around zero would change the text.
double rounded(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }

Value point_value(const gp_Pnt& p) { return Value::array({rounded(p.X()), rounded(p.Y()), rounded(p.Z())}); }

// The map keeps each distinct sub-shape once whatever its orientation, so an edge shared by two
// faces counts once: a box gives 12 edges, not 24.
int count_of(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

Value feature_entry(const BaseFeature& feature) {
  Value entry = Value::object();
  entry["name"] = feature.name;
  entry["type"] = std::string(feature_type_value(feature.feature_type));
  entry["suppressed"] = feature.suppressed;
  entry["error"] = feature.error_message.empty() ? Value() : Value(feature.error_message);
  if (!feature.notes.empty()) entry["notes"] = feature.notes;
  return entry;
}

Value body_entry(const std::string& name, const TopoDS_Shape& body, const MeshData* mesh) {
  Value entry = Value::object();
  entry["name"] = name;
  entry["volume"] = rounded(kernel::volume(body));
  kernel::Bounds bounds = kernel::bounding_box(body);
  // An empty box has no meaningful corners, so the entry is null instead of made-up points.
  entry["bounding_box"] = bounds.empty ? Value() : Value{{"min", point_value(bounds.min)}, {"max", point_value(bounds.max)}};
  entry["valid"] = kernel::is_valid(body);
  entry["solids"] = count_of(body, TopAbs_SOLID);
  entry["shells"] = count_of(body, TopAbs_SHELL);
  entry["faces"] = count_of(body, TopAbs_FACE);
  entry["edges"] = count_of(body, TopAbs_EDGE);
  // Null tells a body without a mesh, such as one whose tessellation gave nothing, from a mesh
  // with zero triangles.
  entry["mesh"] = mesh ? Value{{"triangles", mesh->triangles.size()},
                               {"face_records", mesh->faces_info.size()},
                               {"edge_records", mesh->edge_infos.size()}}
                       : Value();
  return entry;
}

Value sketch_entry(const std::string& name, const SketchRecord& record) {
  double area = 0.0;
  for (const TopoDS_Face& face : record.faces) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    // For surface properties the mass is the area, so this sums the areas of all profile faces.
    area += props.Mass();
  }
  Value entry = Value::object();
  entry["name"] = name;
  entry["visible"] = record.visible;
  entry["profile_faces"] = record.faces.size();
  entry["profile_area"] = rounded(area);
  return entry;
}

Value plane_entry(const std::string& name, const Value& record) {
  Value entry = Value::object();
  entry["name"] = name;
  // A record that is no object, or lacks the key, gives null, so both keys are present in every
  // plane entry.
  entry["origin"] = record.is_object() && record.contains("origin") ? record["origin"] : Value();
  entry["normal"] = record.is_object() && record.contains("normal") ? record["normal"] : Value();
  return entry;
}

// A kernel failure while measuring gives an entry naming the failure instead of ending the report.
Value guarded_entry(const std::string& name, const std::function<Value()>& measure) {
  Value entry;
  // The entry is assigned only when measuring returns, so a failure halfway leaves no partly
  // filled entry; the name and the error replace it.
  if (std::optional<std::string> failure = kernel::run_guarded([&] { entry = measure(); })) {
    entry = Value::object();
    entry["name"] = name;
    entry["error"] = *failure;
  }
  return entry;
}

}  // namespace

Value design_report(const Document& document) {
  Value report = Value::object();
  report["name"] = document.name;
  report["timeline_index"] = document.timeline_index;
  report["features"] = Value::array();
  for (const auto& feature : document.features) report["features"].push_back(feature_entry(*feature));
  report["bodies"] = Value::array();
  // Named loop values, not structured bindings: clang cannot capture those in a lambda.
  for (const auto& entry : document.bodies) {
    const std::string& name = entry.first;
    const TopoDS_Shape& body = entry.second;
    // The lambda captures by reference, which holds because guarded_entry() runs it before
    // returning.
    report["bodies"].push_back(
        guarded_entry(name, [&] { return body_entry(name, body, document.body_meshes.find(name)); }));
  }
  report["sketches"] = Value::array();
  for (const auto& entry : document.sketches) {
    const std::string& name = entry.first;
    const SketchRecord& record = entry.second;
    report["sketches"].push_back(guarded_entry(name, [&] { return sketch_entry(name, record); }));
  }
  report["construction_planes"] = Value::array();
  for (const auto& [name, record] : document.construction_planes)
    report["construction_planes"].push_back(plane_entry(name, record));
  return report;
}

// Every run goes through a full recompute, so the change callbacks fire each time and the document
// ends up recomputed.
double median_recompute_ms(Document& document, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    document.recompute_from_scratch();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // Zero or negative runs leave the list empty, and the middle element below would not exist.
  if (times.empty()) return 0.0;
  std::sort(times.begin(), times.end());
  std::size_t mid = times.size() / 2;
  // An even count averages the two middle times: 1, 2, 3, 4 has mid 2 and gives (2 + 3) / 2 = 2.5.
  return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

}  // namespace corvalen
