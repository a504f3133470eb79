/*
 * Reads typed settings out of JSON values. The scalar readers go through one lookup that treats a
 * missing key, a null and a map that is not an object alike, giving the fallback; a present value
 * of an unsuitable type raises ParameterError. The vector readers are lenient instead and never
 * raise it.
 */
#include "core/value.h"

#include <cmath>
#include <limits>

namespace corvalen {
namespace {

// The pointer refers into `map`, so it is good only while the map lives unchanged.
const Value* lookup(const Value& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void wrong_type(std::string_view key, std::string_view what) {
  throw ParameterError("Parameter '" + std::string(key) + "' must be " + std::string(what) + ".");
}

}  // namespace

bool is_number(const Value& v) { return v.is_number(); }

double get_double(const Value& map, std::string_view key, double fallback) {
  const Value* v = lookup(map, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>() ? 1.0 : 0.0;
  if (!v->is_number()) wrong_type(key, "a number");
  return v->get<double>();
}

int get_int(const Value& map, std::string_view key, int fallback) {
  const Value* v = lookup(map, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (!v->is_number()) wrong_type(key, "a whole number");
  if (v->is_number_float()) {
    double d = v->get<double>();
    // Checked before the cast, because converting a NaN or an out-of-range double to int is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<int>::max()) wrong_type(key, "a whole number");
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::trunc(d));
  }
  // Handled apart from signed values, since a large unsigned number read as int64 could turn
  // negative and pass the range check.
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) wrong_type(key, "a whole number");
    return static_cast<int>(u);
  }
  auto i = v->get<std::int64_t>();
  if (i > std::numeric_limits<int>::max() || i < std::numeric_limits<int>::min()) wrong_type(key, "a whole number");
  return static_cast<int>(i);
}

bool get_bool(const Value& map, std::string_view key, bool fallback) {
  const Value* v = lookup(map, key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0.0;
  // A text counts as true when it is not empty, whatever it says.
  if (v->is_string()) return !v->get_ref<const std::string&>().empty();
  wrong_type(key, "true or false");
}

std::string get_string(const Value& map, std::string_view key, std::string_view fallback) {
  const Value* v = lookup(map, key);
  if (!v) return std::string(fallback);
  if (!v->is_string()) wrong_type(key, "a text");
  return v->get<std::string>();
}

std::optional<gp_XYZ> get_vec3(const Value& map, std::string_view key) {
  const Value* v = lookup(map, key);
  if (!v || !v->is_array() || v->size() != 3) return std::nullopt;
  for (const auto& c : *v)
    if (!c.is_number()) return std::nullopt;
  return gp_XYZ((*v)[0].get<double>(), (*v)[1].get<double>(), (*v)[2].get<double>());
}

// The fallback also covers a value that is present but is not three numbers.
gp_XYZ get_vec3(const Value& map, std::string_view key, const gp_XYZ& fallback) {
  return get_vec3(map, key).value_or(fallback);
}

Value vec3_value(const gp_XYZ& v) { return Value::array({v.X(), v.Y(), v.Z()}); }

bool truthy(const Value& v) {
  if (v.is_null()) return false;
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0.0;
  if (v.is_string()) return !v.get_ref<const std::string&>().empty();
  // What remains is a list or an object, true when it has entries.
  return !v.empty();
}

}  // namespace corvalen
