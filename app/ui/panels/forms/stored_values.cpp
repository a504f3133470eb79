/*
 * Reads single values out of a parameter map with type checks, and converts text between QString
 * and Value. The readers go through present(), which returns a pointer into the map and no copy;
 * stored_int builds on stored_number and so also refuses infinities and NaN. to_qstring does no
 * check of its own, so callers must make sure the value is a string first, as stored_text does.
 */
#include "ui/panels/forms/stored_values.h"

#include <cmath>
#include <limits>

namespace corvalen::ui {
namespace {

const Value* present(const Value& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::optional<double> stored_number(const Value& map, std::string_view key) {
  const Value* v = present(map, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<int> stored_int(const Value& map, std::string_view key) {
  const std::optional<double> d = stored_number(map, key);
  // The range test must precede the cast, because converting an out-of-range double to int is
  // undefined. 2.9 gives 2, -2.9 gives -2 and 3e9 gives nullopt.
  if (!d || std::fabs(*d) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(std::trunc(*d));
}

std::optional<bool> stored_flag(const Value& map, std::string_view key) {
  const Value* v = present(map, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<QString> stored_text(const Value& map, std::string_view key) {
  const Value* v = present(map, key);
  if (!v || !v->is_string()) return std::nullopt;
  return to_qstring(*v);
}

bool is_seed_map(const Value& map) { return map.is_object() && !map.empty(); }

QString to_qstring(const Value& text_value) {
  return QString::fromStdString(text_value.get_ref<const std::string&>());
}

Value text_value(const QString& text) { return Value(text.toStdString()); }

}  // namespace corvalen::ui
