#pragma once
// One field table per feature kind: each row names a stored key, the Params member it holds (whose
// initializer is the one default) and whether it names a sketch the feature consumes. The constructor
// writes the map in table order; compute and the form builders read the Params back from a map.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gp_XYZ.hxx>

#include "core/model_numbers.h"
#include "core/value.h"

namespace corvalen {

// Where a map comes from: a stored feature (model-space numbers, wrong types raise ParameterError) or a
// confirmed form (plain numbers, lenient about types).
enum class Reading { Stored, Form };

// Whether a row names sketches the feature uses up as its profiles.
enum class ConsumesSketch { No, Yes };

template <class Params>
struct Field {
  std::string_view key;
  std::function<Value(const Params&)> write;
  // Replaces the member with the map's value; leaves the default when the map has none.
  std::function<void(Params&, const Value& map, Reading)> read;
  ConsumesSketch consumes = ConsumesSketch::No;
  // The member the row holds, within the given Params.
  std::function<const void*(const Params&)> member;
};

template <class Params>
using FieldTable = std::vector<Field<Params>>;

template <class Params>
Value write_fields(const FieldTable<Params>& table, const Params& params) {
  Value map = Value::object();
  for (const Field<Params>& field : table) map[std::string(field.key)] = field.write(params);
  return map;
}

// The map's values over `start` (the Params defaults unless a reader has defaults of its own).
template <class Params>
Params read_fields(const FieldTable<Params>& table, const Value& map, Reading reading, Params start = {}) {
  for (const Field<Params>& field : table) field.read(start, map, reading);
  return start;
}

// The non-empty sketch names the consuming rows hold, in table order (a list row gives each text in it).
template <class Params>
std::vector<std::string> consumed_sketches(const FieldTable<Params>& table, const Value& parameters) {
  std::vector<std::string> names;
  const auto add = [&](const Value& v) {
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) names.push_back(v.get<std::string>());
  };
  for (const Field<Params>& field : table) {
    if (field.consumes == ConsumesSketch::No || !parameters.is_object()) continue;
    auto it = parameters.find(field.key);
    if (it == parameters.end()) continue;
    if (it->is_array()) {
      for (const Value& name : *it) add(name);
    } else {
      add(*it);
    }
  }
  return names;
}

// The key of the row that holds `member`: how code outside the table names a parameter.
template <class Params, class T>
std::string_view key_of(T Params::*member) {
  const Params probe{};
  const void* target = &(probe.*member);
  for (const Field<Params>& field : Params::fields())
    if (field.member(probe) == target) return field.key;
  throw std::logic_error("No field row holds this member.");
}

namespace fields {

// The stored value, or nullptr when the key is missing or null.
const Value* present(const Value& map, std::string_view key);

// Readers behind the rows; each takes the member's current value as its default.
double read_number(const Value& map, std::string_view key, double fallback, Reading reading, bool model_space);
std::string read_reference(const Value& map, std::string_view key, const std::string& fallback, Reading reading);
std::optional<std::string> read_optional_text(const Value& map, std::string_view key, Reading reading);
std::optional<int> read_optional_int(const Value& map, std::string_view key, Reading reading);
std::vector<std::string> read_name_list(const Value& map, std::string_view key, Reading reading);
std::vector<int> read_index_list(const Value& map, std::string_view key, Reading reading);

template <class Params, class T>
Field<Params> row(std::string_view key, T Params::*member,
                  std::function<void(T&, const Value& map, std::string_view key, Reading)> read,
                  std::function<Value(const T&)> write = [](const T& v) { return Value(v); },
                  ConsumesSketch consumes = ConsumesSketch::No) {
  return {key, [member, write](const Params& p) { return write(p.*member); },
          [member, read, key](Params& p, const Value& map, Reading reading) { read(p.*member, map, key, reading); },
          consumes, [member](const Params& p) -> const void* { return &(p.*member); }};
}

// A size or position within model space when stored.
template <class Params>
Field<Params> number(std::string_view key, double Params::*member) {
  return row<Params, double>(key, member, [](double& v, const Value& map, std::string_view k, Reading r) {
    v = read_number(map, k, v, r, true);
  });
}

// A number without the model-space limit (angles in degrees).
template <class Params>
Field<Params> angle(std::string_view key, double Params::*member) {
  return row<Params, double>(key, member, [](double& v, const Value& map, std::string_view k, Reading r) {
    v = read_number(map, k, v, r, false);
  });
}

// A whole number (a count).
template <class Params>
Field<Params> whole(std::string_view key, int Params::*member) {
  return row<Params, int>(key, member,
                          [](int& v, const Value& map, std::string_view k, Reading) { v = get_int(map, k, v); });
}

template <class Params>
Field<Params> flag(std::string_view key, bool Params::*member) {
  return row<Params, bool>(key, member,
                           [](bool& v, const Value& map, std::string_view k, Reading) { v = get_bool(map, k, v); });
}

// A flag a stored map holds by its truth (null is false); missing keeps the default.
template <class Params>
Field<Params> truth(std::string_view key, bool Params::*member) {
  return row<Params, bool>(key, member, [](bool& v, const Value& map, std::string_view k, Reading r) {
    auto it = map.find(k);
    if (r == Reading::Stored && it != map.end()) v = truthy(*it);
    if (r == Reading::Form) v = get_bool(map, k, v);
  });
}

// A choice among texts ("Join", "Z"): missing or null keeps the default.
template <class Params>
Field<Params> text(std::string_view key, std::string Params::*member) {
  return row<Params, std::string>(
      key, member, [](std::string& v, const Value& map, std::string_view k, Reading) { v = get_string(map, k, v); });
}

// The name of something elsewhere in the design: a stored null names nothing (reads as empty).
template <class Params>
Field<Params> reference(std::string_view key, std::string Params::*member,
                        ConsumesSketch consumes = ConsumesSketch::No) {
  return row<Params, std::string>(
      key, member,
      [](std::string& v, const Value& map, std::string_view k, Reading r) { v = read_reference(map, k, v, r); },
      [](const std::string& v) { return Value(v); }, consumes);
}

// An optional name: null when absent.
template <class Params>
Field<Params> optional_text(std::string_view key, std::optional<std::string> Params::*member) {
  return row<Params, std::optional<std::string>>(
      key, member,
      [](std::optional<std::string>& v, const Value& map, std::string_view k, Reading r) {
        v = read_optional_text(map, k, r);
      },
      [](const std::optional<std::string>& v) { return v ? Value(*v) : Value(); });
}

template <class Params>
Field<Params> optional_int(std::string_view key, std::optional<int> Params::*member) {
  return row<Params, std::optional<int>>(
      key, member,
      [](std::optional<int>& v, const Value& map, std::string_view k, Reading r) { v = read_optional_int(map, k, r); },
      [](const std::optional<int>& v) { return v ? Value(*v) : Value(); });
}

template <class Params>
Field<Params> optional_vec3(std::string_view key, std::optional<gp_XYZ> Params::*member) {
  return row<Params, std::optional<gp_XYZ>>(
      key, member,
      [](std::optional<gp_XYZ>& v, const Value& map, std::string_view k, Reading) { v = get_vec3(map, k); },
      [](const std::optional<gp_XYZ>& v) { return v ? vec3_value(*v) : Value(); });
}

// An ordered list of names (loft sections).
template <class Params>
Field<Params> name_list(std::string_view key, std::vector<std::string> Params::*member,
                        ConsumesSketch consumes = ConsumesSketch::No) {
  return row<Params, std::vector<std::string>>(
      key, member,
      [](std::vector<std::string>& v, const Value& map, std::string_view k, Reading r) {
        v = read_name_list(map, k, r);
      },
      [](const std::vector<std::string>& v) { return Value(v); }, consumes);
}

// Picked indices: an empty list is stored as null.
template <class Params>
Field<Params> index_list(std::string_view key, std::vector<int> Params::*member) {
  return row<Params, std::vector<int>>(
      key, member,
      [](std::vector<int>& v, const Value& map, std::string_view k, Reading r) { v = read_index_list(map, k, r); },
      [](const std::vector<int>& v) { return v.empty() ? Value() : Value(v); });
}

// A record kept as stored (entities, a picked plane): a stored map gives its value or null.
template <class Params>
Field<Params> record(std::string_view key, Value Params::*member) {
  return row<Params, Value>(key, member, [](Value& v, const Value& map, std::string_view k, Reading) {
    auto it = map.find(k);
    v = it == map.end() ? Value() : *it;
  });
}

}  // namespace fields
}  // namespace corvalen
