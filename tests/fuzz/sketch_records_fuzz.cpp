// Entity records derived from the bytes, computed as a sketch feature with an extrude of it. A
// failure with a message is fine; a crash, a failure without a message, or a success that stored
// no profile or no body is a finding. The features refuse an invalid profile or solid themselves
// (a large part of their time), so the harness does not check them a second time.
// Inputs are capped at kMaxInputBytes: six records with their keys take a few hundred bytes, and
// longer inputs only slow the search.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/features/extrude_feature.h"
#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "fuzz_features.h"

namespace {

using corvalen::Value;

constexpr std::size_t kMaxInputBytes = 1024;
// A text is a few characters: every glyph becomes faces that the extrude builds and checks, and the
// record's default eight-letter text alone takes a third of a second under the sanitizers.
constexpr std::size_t kMaxTextLength = 3;

constexpr const char* kTypes[] = {"rectangle", "circle", "polygon", "slot",  "regular_polygon", "ellipse", "contour",
                                  "text",      "line",   "polyline", "path", "wire",            "svg_logo", "unknown"};
constexpr const char* kKeys[] = {"width",    "height",   "center_x", "center_y", "angle",   "radius",
                                 "subtract", "points",   "center1",  "center2",  "sides",   "radius_x",
                                 "radius_y", "segments", "text",     "font_size", "font",   "file_path",
                                 "scale",    "p1",       "p2",       "p3",       "type"};

[[noreturn]] void finding(const std::string& what) {
  std::cerr << "sketch_records_fuzz: " << what << std::endl;
  std::abort();
}

// Mostly modest coordinates in tenths, sometimes any double at all.
double number(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeFloatingPoint<double>();
  return in.ConsumeIntegralInRange(-2000, 2000) / 10.0;
}

Value pair(FuzzedDataProvider& in) { return Value::array({number(in), number(in)}); }

Value pairs(FuzzedDataProvider& in) {
  Value list = Value::array();
  for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n) list.push_back(pair(in));
  return list;
}

Value segment(FuzzedDataProvider& in) {
  Value s = Value::object();
  s["type"] = in.ConsumeBool() ? "line" : "arc";
  s["p1"] = pair(in);
  s["p2"] = pair(in);
  if (in.ConsumeBool()) s["p3"] = pair(in);
  return s;
}

Value any_value(FuzzedDataProvider& in, const std::string& key) {
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return Value();
    case 1: return in.ConsumeBool();
    case 2: return in.ConsumeRandomLengthString(key == "text" ? kMaxTextLength : 12);
    case 3: return in.ConsumeIntegralInRange(-20, 20);
    case 4: return pairs(in);
    default: break;
  }
  if (key == "points") return pairs(in);
  if (key == "center1" || key == "center2" || key == "p1" || key == "p2" || key == "p3") return pair(in);
  if (key == "segments") {
    Value list = Value::array();
    for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) list.push_back(segment(in));
    return list;
  }
  if (key == "sides") return in.ConsumeIntegralInRange(-3, 40);
  if (key == "text") return in.ConsumeRandomLengthString(kMaxTextLength);
  if (key == "font" || key == "file_path" || key == "type") return in.ConsumeRandomLengthString(12);
  return number(in);
}

Value record(FuzzedDataProvider& in) {
  Value r = Value::object();
  r["type"] = kTypes[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
  if (r["type"] == "text") r["text"] = in.ConsumeRandomLengthString(kMaxTextLength);
  for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    std::string key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
    r[key] = any_value(in, key);
  }
  return r;
}

Value plane_data(FuzzedDataProvider& in) {
  Value p = Value::object();
  p["origin"] = Value::array({number(in), number(in), number(in)});
  p["normal"] = Value::array({number(in), number(in), number(in)});
  p["x_dir"] = Value::array({number(in), number(in), number(in)});
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInputBytes) return 0;
  FuzzedDataProvider in(data, size);
  corvalen::SketchParams params;
  params.entities = Value::array();
  for (int n = in.ConsumeIntegralInRange(1, 6); n > 0; --n) params.entities.push_back(record(in));
  if (in.ConsumeIntegralInRange(0, 3) == 0) params.plane_data = plane_data(in);
  // CORVALEN_FUZZ_DUMP=1 shows the records an input stands for, to turn a finding into a unit test.
  if (std::getenv("CORVALEN_FUZZ_DUMP")) std::cerr << params.entities.dump(-1, ' ', true, Value::error_handler_t::replace) << ' '
                                               << params.plane_data.dump() << std::endl;

  std::vector<std::unique_ptr<corvalen::BaseFeature>> features;
  features.push_back(std::make_unique<corvalen::SketchFeature>("Sketch 1", std::move(params)));
  corvalen::ExtrudeParams extrude;
  extrude.distance = in.ConsumeIntegralInRange(-50, 50);
  features.push_back(std::make_unique<corvalen::ExtrudeFeature>("Extrude", extrude));
  corvalen::ModelingContext context;
  const std::vector<corvalen::fuzz::Outcome> outcomes = corvalen::fuzz::compute_features(context, features);

  for (std::size_t i = 0; i < outcomes.size(); ++i)
    if (!outcomes[i].ok && outcomes[i].message.empty()) finding(features[i]->name + " failed without a message");
  if (outcomes[0].ok) {
    const corvalen::SketchRecord* stored = context.sketches.find("Sketch 1");
    if (!stored) finding("a sketch without error stored no sketch record");
    if (stored->sketch_obj.IsNull()) finding("a sketch without error stored no profile");
  }
  if (outcomes[1].ok && (context.bodies.empty() || context.bodies.front().second.IsNull()))
    finding("an extrude without error stored no body");
  return 0;
}
