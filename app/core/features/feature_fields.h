#pragma once
// One field table per feature kind: each row names a stored key, the Params member it holds (whose
// initializer is the one default) and whether it names a sketch the feature consumes. A confirmed form
// is read into the Params once; the feature writes them to its map in table order and keeps them, and
// reads a map back only when it was loaded or changed.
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
  // The member the row holds, within the given Params.
  std::function<const void*(const Params&)> member;
  // A row naming sketches the feature consumes: appends the non-empty names the member holds.
  std::function<void(const Params&, std::vector<std::string>&)> consumed{};
  // Why a stored map could not hold the member's value (a size beyond model space), or empty.
  std::function<std::string(const Params&)> refusal{};
  // A row the map holds only once it was set: true while the member is unset, and the key is left out.
  std::function<bool(const Params&)> omitted{};
};

template <class Params>
using FieldTable = std::vector<Field<Params>>;

// The map of some values in table order, and why a stored map could not hold them: the refusal of the
// first row that has one, the sentence reading that map back would raise; empty when it could.
struct WrittenFields {
  Value map;
  std::string refusal;
};

template <class Params>
WrittenFields written_fields(const FieldTable<Params>& table, const Params& params) {
  WrittenFields written{Value::object(), {}};
  for (const Field<Params>& field : table) {
    if (field.omitted && field.omitted(params)) continue;
    written.map[std::string(field.key)] = field.write(params);
    if (written.refusal.empty() && field.refusal) written.refusal = field.refusal(params);
  }
  return written;
}

template <class Params>
Value write_fields(const FieldTable<Params>& table, const Params& params) {
  return written_fields(table, params).map;
}

// The map's values over `start` (the Params defaults unless a reader has defaults of its own).
template <class Params>
Params read_fields(const FieldTable<Params>& table, const Value& map, Reading reading, Params start = {}) {
  for (const Field<Params>& field : table) field.read(start, map, reading);
  return start;
}

// The non-empty sketch names the consuming rows of these values hold, in table order.
template <class Params>
std::vector<std::string> consumed_sketches(const FieldTable<Params>& table, const Params& params) {
  std::vector<std::string> names;
  for (const Field<Params>& field : table)
    if (field.consumed) field.consumed(params, names);
  return names;
}

// The same of a map that cannot be read into the Params: the non-empty texts the consuming rows' keys
// hold (a list gives each text in it).
template <class Params>
std::vector<std::string> consumed_sketches(const FieldTable<Params>& table, const Value& parameters) {
  std::vector<std::string> names;
  const auto add = [&](const Value& v) {
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) names.push_back(v.get<std::string>());
  };
  for (const Field<Params>& field : table) {
    if (!field.consumed || !parameters.is_object()) continue;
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
// The truth of the stored value (null is false), or nullopt when the map lacks the key.
std::optional<bool> read_optional_truth(const Value& map, std::string_view key);
std::vector<std::string> read_name_list(const Value& map, std::string_view key, Reading reading);
std::vector<int> read_index_list(const Value& map, std::string_view key, Reading reading);
// Appends a name when it is not empty, or each non-empty name of a list.
void add_names(std::vector<std::string>& names, const std::string& name);
void add_names(std::vector<std::string>& names, const std::vector<std::string>& list);

template <class Params, class T>
Field<Params> row(std::string_view key, T Params::*member,
                  std::function<void(T&, const Value& map, std::string_view key, Reading)> read,
                  std::function<Value(const T&)> write = [](const T& v) { return Value(v); }) {
  return {key, [member, write](const Params& p) { return write(p.*member); },
          [member, read, key](Params& p, const Value& map, Reading reading) { read(p.*member, map, key, reading); },
          [member](const Params& p) -> const void* { return &(p.*member); }};
}

// The row's names as consumed sketches when it consumes them.
template <class Params, class T>
Field<Params> consuming(Field<Params> field, T Params::*member, ConsumesSketch consumes) {
  if (consumes == ConsumesSketch::Yes)
    field.consumed = [member](const Params& p, std::vector<std::string>& names) { add_names(names, p.*member); };
  return field;
}

// A size or position within model space when stored.
template <class Params>
Field<Params> number(std::string_view key, double Params::*member) {
  Field<Params> field =
      row<Params, double>(key, member, [](double& v, const Value& map, std::string_view k, Reading r) {
        v = read_number(map, k, v, r, true);
      });
  field.refusal = [member, key](const Params& p) { return model_number_refusal(key, p.*member); };
  return field;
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
    if (r == Reading::Stored) v = read_optional_truth(map, k).value_or(v);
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
  return consuming(row<Params, std::string>(key, member,
                                             [](std::string& v, const Value& map, std::string_view k, Reading r) {
                                               v = read_reference(map, k, v, r);
                                             }),
                   member, consumes);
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

// An optional flag the map holds by its truth; unset, the key is left out of the map.
template <class Params>
Field<Params> optional_truth(std::string_view key, std::optional<bool> Params::*member) {
  Field<Params> field = row<Params, std::optional<bool>>(
      key, member,
      [](std::optional<bool>& v, const Value& map, std::string_view k, Reading) { v = read_optional_truth(map, k); },
      [](const std::optional<bool>& v) { return v ? Value(*v) : Value(); });
  field.omitted = [member](const Params& p) { return !(p.*member); };
  return field;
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
  return consuming(row<Params, std::vector<std::string>>(
                       key, member,
                       [](std::vector<std::string>& v, const Value& map, std::string_view k, Reading r) {
                         v = read_name_list(map, k, r);
                       }),
                   member, consumes);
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
