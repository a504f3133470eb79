/*
 * Draws random feature histories from one seeded engine, weighted so that many references resolve.
 * next() fills the slots of a history, puts profile sketches ahead of features that need them and
 * builds the slots' dictionaries through feature_dict. That walks the default parameters of the
 * kind and asks parameter_value for replacements, which looks at the key first and at the type of
 * the default last. Sketch and plane names made so far sit in members that next() resets, so a
 * slot can refer to earlier ones. Adding, removing or reordering a draw shifts the histories that
 * follow it.
 */
#include "soak_history.h"

#include <cmath>
#include <functional>

#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/feature_registry.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/import_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"

namespace corvalen::testing {
namespace {

// Default-constructs the feature and takes its parameter map, so the template follows the feature
// class when keys or defaults change there.
template <class Feature>
Value parameters_of() {
  return Feature().parameters;
}

// Holds functions rather than finished maps, so a feature is constructed when its kind is looked
// up and not while the table is built. A newly registered kind needs an entry here, or the
// SoakGenerator test fails.
const std::map<std::string, std::function<Value()>>& templates() {
  static const std::map<std::string, std::function<Value()>> table = {
      {"sketch", parameters_of<SketchFeature>},     {"extrude", parameters_of<ExtrudeFeature>},
      {"revolve", parameters_of<RevolveFeature>},   {"sweep", parameters_of<SweepFeature>},
      {"loft", parameters_of<LoftFeature>},         {"rib", parameters_of<RibFeature>},
      {"emboss", parameters_of<EmbossFeature>},     {"fillet", parameters_of<FilletFeature>},
      {"chamfer", parameters_of<ChamferFeature>},   {"hole", parameters_of<HoleFeature>},
      {"plane", parameters_of<PlaneFeature>},       {"box", parameters_of<BoxFeature>},
      {"cylinder", parameters_of<CylinderFeature>}, {"sphere", parameters_of<SphereFeature>},
      {"combine", parameters_of<CombineFeature>},   {"shell", parameters_of<ShellFeature>},
      {"mirror", parameters_of<MirrorFeature>},     {"move", parameters_of<MoveFeature>},
      {"scale", parameters_of<ScaleFeature>},       {"import", parameters_of<ImportFeature>},
  };
  return table;
}

// Keys whose text names something elsewhere in the design.
enum class Reference { None, Sketch, Body, Plane, File };

// Matches whole keys. The list key "sketch_names" is handled earlier, in parameter_value, and
// would come out as None here.
Reference reference_kind(const std::string& key) {
  if (key == "sketch_name" || key == "profile_sketch" || key == "path_sketch") return Reference::Sketch;
  if (key == "body_name" || key == "target_body" || key == "tool_body") return Reference::Body;
  if (key == "plane_name" || key == "reference_plane" || key == "second_reference") return Reference::Plane;
  if (key == "filepath") return Reference::File;
  return Reference::None;
}

// Texts with a fixed set of meanings: the meaningful ones and one that means nothing.
const std::map<std::string, std::vector<std::string>>& choices() {
  // Order matters: parameter_value takes the last text of a list as the meaningless one, so a new
  // valid text goes in front of it. The lists must not be empty.
  static const std::map<std::string, std::vector<std::string>> table = {
      {"operation", {"New Body", "Join", "Cut", "Intersect", "Merge"}},
      {"axis", {"X", "Y", "Z", "-X", "+Y", "-Z", "W", ""}},
      {"plane", {"XY", "XZ", "YZ", "UV"}},
      {"selection_type", {"all", "vertical", "horizontal", "selected", "outer"}},
      {"hole_type", {"Simple", "Counterbore", "Countersink", "Tapped"}},
      {"thread_size", {"M3x0.5", "M6x1.0", "M10x1.5", "M20x2.5", "M7x0.9"}},
      {"plane_type", {"offset", "angle", "midplane", "tilted"}},
      {"emboss_type", {"Raise", "Deboss", "Engrave"}},
  };
  return table;
}

// entity_record has no branch for "spline", so such a record holds its type alone.
constexpr const char* kRecordTypes[] = {"rectangle", "circle", "polygon", "slot",     "regular_polygon",
                                        "ellipse",   "contour", "text",   "line",     "polyline",
                                        "svg_logo",  "spline"};

// 12.3456 becomes 1235 / 100 = 12.35. Inputs closer to zero than 0.005 come out as zero, which
// matters for ranges that cross it.
double two_decimals(double value) { return std::nearbyint(value * 100.0) / 100.0; }

}  // namespace

Value default_parameters(const std::string& kind) {
  auto entry = templates().find(kind);
  return entry == templates().end() ? Value::object() : entry->second();
}

// The kinds are listed in the map's iteration order and picked by position, so registering a kind
// changes the histories a seed gives. The standard fixes the engine's sequence but not that of the
// distributions, so another standard library may also give other histories.
HistoryGenerator::HistoryGenerator(unsigned seed, SoakFiles files) : random_(seed), files_(std::move(files)) {
  for (const auto& entry : FEATURE_TYPE_MAP) kinds_.push_back(entry.first);
}

// Both ends are included, and low must not exceed high.
int HistoryGenerator::integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
double HistoryGenerator::uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}
// The draw lies in [0, 1), so a probability of 0 never holds. One number is consumed whatever the
// answer.
bool HistoryGenerator::chance(double probability) { return uniform(0.0, 1.0) < probability; }
// The options must not be empty, since the upper bound would then be -1. Callers repeat an option
// to give it more weight.
std::string HistoryGenerator::pick(const std::vector<std::string>& options) {
  return options[static_cast<std::size_t>(integer(0, static_cast<int>(options.size()) - 1))];
}

SoakHistory HistoryGenerator::next() {
  // Names from the history before would not exist in this one. The engine is not reset, so
  // successive calls go on along the same sequence.
  sketch_names_.clear();
  plane_names_ = {"XY Plane", "XZ Plane", "YZ Plane"};
  SoakHistory history;
  // Counts the slots in total, the profile sketches put in below included.
  const int count = integer(1, 9);
  for (int i = 0; i < count; ++i) {
    // Profiles and bodies early make later references resolve more often than not.
    std::string kind = pick(kinds_);
    // For the first two slots, 60% of the draws are replaced by a kind that can supply a profile
    // or a body.
    if (i < 2 && chance(0.6)) kind = pick({"sketch", "box", "cylinder", "sphere", "import"});
    // The list above is fixed text, so a kind in it may not be registered. A second draw from
    // kinds_ is sure to be.
    if (!FEATURE_TYPE_MAP.count(kind)) kind = pick(kinds_);
    // Most profile features get the sketches they need, so that their own computes run too.
    const std::size_t needed = kind == "loft" || kind == "sweep" ? 2 : 1;
    const bool uses_sketch = kind == "extrude" || kind == "revolve" || kind == "rib" || kind == "emboss" ||
                             kind == "sweep" || kind == "loft";
    // Each sketch takes a slot of its own, and i < count - 1 keeps the last one for the feature
    // itself. With count 3 and a sweep drawn at i = 1 with no sketch so far, one sketch may go in
    // at 1, then the sweep takes 2. The list of names grows inside profile_sketch, which is what
    // ends the loop once enough exist.
    while (uses_sketch && FEATURE_TYPE_MAP.count("sketch") && sketch_names_.size() < needed && i < count - 1 &&
           chance(0.8)) {
      // The size is read before the call adds a name, so it is 0 for the first sketch of the
      // history and 1 for the second.
      history.features.push_back(profile_sketch(i, sketch_names_.size(), kind == "sweep"));
      ++i;
    }
    history.features.push_back(feature_dict(kind, i));
  }
  // One history in five stops at a random position, from 0 (nothing computed) to the end.
  history.timeline_index = chance(0.8) ? count : integer(0, count);
  return history;
}

// The index must be unique within a history, as both the name and the id are made from it. For
// index 0 a box is named "box 1" with the id "soak0".
Value HistoryGenerator::feature_dict(const std::string& kind, int index) {
  std::string name = kind + " " + std::to_string(index + 1);
  Value parameters = Value::object();
  const Value defaults = default_parameters(kind);
  for (const auto& [key, fallback] : defaults.items()) {
    if (chance(0.05)) continue;  // a missing key: the compute default applies
    parameters[key] = parameter_value(key, fallback);
  }
  // Replaces whatever the loop stored under this key. The list may be empty and may hold
  // duplicates, negative numbers or indices past the last edge.
  if ((kind == "fillet" || kind == "chamfer") && chance(0.5)) {
    Value indices = Value::array();
    for (int n = integer(0, 4); n > 0; --n) indices.push_back(integer(-2, 30));
    parameters["edge_indices"] = indices;
  }
  // Recorded after the parameters are drawn, so that a plane cannot name itself as its reference.
  // The name is listed whether or not the feature later computes.
  if (kind == "sketch") sketch_names_.push_back(name);
  if (kind == "plane") plane_names_.push_back(name);

  Value dict = Value::object();
  dict["feature_id"] = "soak" + std::to_string(index);
  dict["name"] = name;
  dict["feature_type"] = kind;
  dict["parameters"] = parameters;
  dict["suppressed"] = false;
  return dict;
}

// A sketch that gives a profile: shapes in range on the XY plane; the second one lifted for a loft,
// or an open line on the XZ plane as a sweep's path.
Value HistoryGenerator::profile_sketch(int index, std::size_t order, bool sweep_path) {
  // Starts from a fully random sketch, which also records its name, then overwrites the parts that
  // matter. Parameters not assigned below keep their random draw.
  Value dict = feature_dict("sketch", index);
  Value& parameters = dict["parameters"];
  Value shape = Value::object();
  if (sweep_path && order == 1) {
    parameters["plane_name"] = "XZ Plane";
    shape["type"] = "line";
    shape["p1"] = Value::array({0.0, 0.0});
    // The second coordinate is at least 5, so the path never shrinks to a point.
    shape["p2"] = Value::array({two_decimals(uniform(-20, 20)), two_decimals(uniform(5, 40))});
  } else {
    shape["type"] = pick({"rectangle", "circle"});
    shape["center_x"] = two_decimals(uniform(5, 30));
    shape["center_y"] = two_decimals(uniform(-10, 10));
    // One size goes under all three keys, so the record is complete whichever type was picked: a
    // rectangle has its width and height, a circle its radius.
    shape["width"] = shape["height"] = shape["radius"] = two_decimals(uniform(2, 15));
    if (order == 1) parameters["plane_data"] = plane_record();
  }
  parameters["entities"] = Value::array({shape});
  return dict;
}

// The tests run from specific to general, and the first match decides. A key with a rule of its
// own must therefore stand before the type checks at the end, where booleans and numbers are
// redrawn and other defaults pass through unchanged.
Value HistoryGenerator::parameter_value(const std::string& key, const Value& fallback) {
  if (key == "entities") return entities();
  if (key == "plane_data" || key == "reference_data") return chance(0.6) ? Value() : plane_record();
  if (key == "face_origin" || key == "face_normal")
    return chance(0.6) ? Value() : vec3_value(gp_XYZ(uniform(-30, 30), uniform(-30, 30), uniform(-30, 30)));
  if (key == "sketch_names") {
    Value names = Value::array();
    for (int n = integer(0, 4); n > 0; --n) names.push_back(sketch_reference());
    return names;
  }
  // Null, or an index that may be negative or beyond the body's faces.
  if (key == "open_face_index" || key == "face_index") return chance(0.4) ? Value() : Value(integer(-2, 12));
  switch (reference_kind(key)) {
    case Reference::Sketch: return sketch_reference();
    case Reference::Body:
      // A null default marks the reference as optional, so half the draws leave it out.
      if (fallback.is_null() && chance(0.5)) return Value();
      return body_reference();
    case Reference::Plane:
      if (fallback.is_null() && chance(0.5)) return Value();
      return plane_reference();
    case Reference::File:
      // The model path stands three times among six options, so half the imports name the readable
      // file.
      return pick({files_.model_path, files_.model_path, files_.model_path, files_.missing_path, files_.folder_path, ""});
    case Reference::None: break;
  }
  if (auto options = choices().find(key); options != choices().end()) {
    // The last choice is the text that means nothing; it comes up more often than the others.
    return chance(0.85) ? Value(pick(options->second)) : Value(options->second.back());
  }
  if (fallback.is_boolean()) return chance(0.5);
  if (fallback.is_number()) return number(key);
  return fallback;
}

// Lengths, positions, angles and factors: mostly in range, sometimes zero, negative, tiny or huge.
Value HistoryGenerator::number(const std::string& key) {
  // Any key that contains "angle" counts, while positions go by prefix. A new key that fits
  // neither is drawn as a length.
  const bool angle = key.find("angle") != std::string::npos || key == "rx" || key == "ry" || key == "rz";
  const bool position = key.rfind("origin_", 0) == 0 || key.rfind("center_", 0) == 0 || key == "dx" ||
                        key == "dy" || key == "dz";
  // Applies to positions and factors as well, which share the list of lengths. The index bounds
  // below must follow the sizes of the two arrays.
  if (chance(0.2)) {
    static const double lengths[] = {0.0, -5.0, -0.001, 1e-7, 1e5};
    static const double turns[] = {0.0, 360.0, -720.0, 1e5};
    return angle ? turns[integer(0, 3)] : lengths[integer(0, 4)];
  }
  if (angle) return two_decimals(uniform(-400.0, 400.0));
  if (position) return two_decimals(uniform(-40.0, 40.0));
  if (key == "factor") return two_decimals(uniform(0.2, 3.0));
  if (chance(0.1)) return integer(1, 40);  // a whole number stored as an integer
  return two_decimals(uniform(0.5, 40.0));
}

Value HistoryGenerator::entities() {
  Value list = Value::array();
  // One list in ten is empty, the case of a sketch without shapes.
  for (int n = chance(0.1) ? 0 : integer(1, 4); n > 0; --n) list.push_back(entity_record());
  return list;
}

Value HistoryGenerator::pair(double low, double high) {
  return Value::array({two_decimals(uniform(low, high)), two_decimals(uniform(low, high))});
}

Value HistoryGenerator::entity_record() {
  const std::string type = kRecordTypes[integer(0, static_cast<int>(std::size(kRecordTypes)) - 1)];
  Value r = Value::object();
  r["type"] = type;
  // About one size in seven is zero, negative or tiny, so that degenerate shapes turn up
  // regularly.
  auto size = [&] {
    static const double outliers[] = {0.0, -3.0, 1e-4};
    return chance(0.15) ? outliers[integer(0, 2)] : two_decimals(uniform(1.0, 40.0));
  };
  if (type == "rectangle" || type == "ellipse" || type == "regular_polygon" || type == "circle" || type == "text") {
    r["center_x"] = two_decimals(uniform(-30, 30));
    r["center_y"] = two_decimals(uniform(-30, 30));
  }
  if (type == "rectangle") {
    r["width"] = size();
    r["height"] = size();
    r["angle"] = two_decimals(uniform(-90, 90));
  } else if (type == "circle") {
    r["radius"] = size();
    // The key is left out rather than stored as false, so its absence is covered too.
    if (chance(0.3)) r["subtract"] = true;
  } else if (type == "regular_polygon") {
    r["radius"] = size();
    // Includes 1 and 2, too few sides for a polygon.
    r["sides"] = integer(1, 12);
  } else if (type == "ellipse") {
    r["radius_x"] = size();
    r["radius_y"] = size();
  } else if (type == "slot") {
    r["center1"] = pair(-20, 20);
    r["center2"] = pair(-20, 20);
    r["height"] = size();
  } else if (type == "polygon" || type == "polyline") {
    Value points = Value::array();
    for (int n = integer(0, 6); n > 0; --n) points.push_back(pair(-30, 30));
    r["points"] = points;
  } else if (type == "line") {
    r["p1"] = pair(-30, 30);
    r["p2"] = pair(-30, 30);
  } else if (type == "contour") {
    // A closed square of lines, sometimes with one corner replaced by an arc or a gap.
    const double s = two_decimals(uniform(2, 30));
    std::vector<Value> corners = {Value::array({0.0, 0.0}), Value::array({s, 0.0}), Value::array({s, s}),
                                  Value::array({0.0, s})};
    Value segments = Value::array();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      // Leaves out the side from (0, s) back to the origin, so the contour stays open.
      if (i == 3 && chance(0.2)) continue;
      Value segment = Value::object();
      segment["type"] = "line";
      segment["p1"] = corners[i];
      // The modulo leads the fourth side back to the first corner.
      segment["p2"] = corners[(i + 1) % corners.size()];
      if (i == 1 && chance(0.3)) {
        segment["type"] = "arc";
        // The end point must move to p3 before p2 is overwritten. For s = 10 the arc starts at
        // (10, 0), passes its p2 at (12, 5) outside the square and ends at (10, 10).
        segment["p3"] = segment["p2"];
        segment["p2"] = Value::array({s * 1.2, s * 0.5});
      }
      segments.push_back(segment);
    }
    r["segments"] = segments;
  } else if (type == "text") {
    r["text"] = pick({"A", "Hi", "", "x y"});
    r["font_size"] = size();
  } else if (type == "svg_logo") {
    r["file_path"] = pick({files_.artwork_path, files_.missing_path, ""});
    r["scale"] = chance(0.8) ? two_decimals(uniform(0.1, 2.0)) : 0.0;
  }
  return r;
}

Value HistoryGenerator::plane_record() {
  Value record = Value::object();
  record["origin"] = vec3_value(gp_XYZ(uniform(-20, 20), uniform(-20, 20), uniform(-20, 20)));
  // One normal in ten has no direction. The others have z = 1, so they are never zero nor parallel
  // to the x direction below, though seldom perpendicular to it: (0.5, 0, 1) is not.
  record["normal"] = chance(0.1) ? vec3_value(gp_XYZ(0, 0, 0)) : vec3_value(gp_XYZ(uniform(-1, 1), uniform(-1, 1), 1));
  record["x_dir"] = vec3_value(gp_XYZ(1, 0, 0));
  return record;
}

std::string HistoryGenerator::sketch_reference() {
  // Without an earlier sketch the fallback texts are the sole source, as pick needs a non-empty
  // list.
  if (!sketch_names_.empty() && chance(0.75)) return pick(sketch_names_);
  return pick({"Missing Sketch", "Missing Sketch", "Body 1: Top Face (+Z = 20.0 mm)", ""});
}

// Body names are fixed guesses, not tracked like those of sketches and planes, so whether one
// resolves depends on what the earlier features produced.
std::string HistoryGenerator::body_reference() { return pick({"Body 1", "Body 1", "Body 2", "Body 3", "Missing Body", ""}); }

std::string HistoryGenerator::plane_reference() {
  // The list is never empty here, since next() puts the three base planes in first.
  if (chance(0.85)) return pick(plane_names_);
  return pick({"Missing Plane", "Body 1: Face 2", ""});
}

}  // namespace corvalen::testing
