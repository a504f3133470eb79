/*
 * Reads single values from a parameter map on behalf of the field table rows. The reading mode
 * sets the strictness: a stored map can raise ParameterError where a confirmed form has the odd
 * value skipped. Where null means the same as absent, the readers go through present, which folds
 * a missing key, a null and a map that is not an object into one answer.
 */
#include "core/features/feature_fields.h"

#include <cmath>
#include <limits>

namespace corvalen::fields {

// The pointer leads into the map, so it holds only while the map is unchanged.
const Value* present(const Value& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

// The model-space reader is used only when both conditions hold; angles and form values take the
// plain one.
double read_number(const Value& map, std::string_view key, double fallback, Reading reading, bool model_space) {
  return reading == Reading::Stored && model_space ? get_model_number(map, key, fallback)
                                                   : get_double(map, key, fallback);
}

// The default serves forms only: a stored map that lacks the name gives an empty text, so a
// default name never stands in for a lost reference.
std::string read_reference(const Value& map, std::string_view key, const std::string& fallback, Reading reading) {
  return get_string(map, key, reading == Reading::Stored ? std::string_view() : std::string_view(fallback));
}

std::optional<std::string> read_optional_text(const Value& map, std::string_view key, Reading reading) {
  const Value* v = present(map, key);
  if (!v) return std::nullopt;
  if (reading == Reading::Stored) return get_string(map, key);
  // A form value of another type is kept as its JSON text, so the number 5 becomes "5".
  return v->is_string() ? v->get<std::string>() : v->dump();
}

std::optional<int> read_optional_int(const Value& map, std::string_view key, Reading reading) {
  const Value* v = present(map, key);
  if (reading == Reading::Stored) return v ? std::optional<int>(get_int(map, key, 0)) : std::nullopt;
  return v && is_number(*v) ? std::optional<int>(v->get<int>()) : std::nullopt;
}

// Does not use present, because a null must read as false here and not as unset.
std::optional<bool> read_optional_truth(const Value& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? std::nullopt : std::optional<bool>(truthy(*it));
}

std::vector<std::string> read_name_list(const Value& map, std::string_view key, Reading reading) {
  std::vector<std::string> names;
  const Value* v = present(map, key);
  if (!v) return names;
  if (!v->is_array()) {
    if (reading == Reading::Form) return names;
    throw ParameterError("Parameter '" + std::string(key) + "' must be a list of sketch names.");
  }
  for (const Value& name : *v) {
    if (name.is_string()) {
      names.push_back(name.get<std::string>());
    } else if (reading == Reading::Stored) {
      // A stored entry that is not text stays in the list as its JSON text, 7 as "7"; a form's is
      // dropped.
      names.push_back(name.dump());
    }
  }
  return names;
}

std::vector<int> read_index_list(const Value& map, std::string_view key, Reading reading) {
  std::vector<int> indices;
  const Value* v = present(map, key);
  // Anything but a list gives no indices, even from a stored map, unlike the name list above.
  if (!v || !v->is_array()) return indices;
  for (const Value& index : *v) {
    if (reading == Reading::Form) {
      if (is_number(index)) indices.push_back(index.get<int>());
      continue;
    }
    // A stored index must be whole; one beyond any count is skipped as out of range.
    const double number = is_number(index) ? index.get<double>() : NAN;
    // An entry that is not a number became NAN above, so it fails here just as 2.5 does, while 3.0
    // passes as 3.
    if (!std::isfinite(number) || number != std::trunc(number))
      throw ParameterError("Edge indices must be whole numbers.");
    // Compared before the cast, since converting a double outside int's range is undefined;
    // 3000000000 is left out.
    if (std::fabs(number) <= std::numeric_limits<int>::max()) indices.push_back(static_cast<int>(number));
  }
  return indices;
}

void add_names(std::vector<std::string>& names, const std::string& name) {
  if (!name.empty()) names.push_back(name);
}

void add_names(std::vector<std::string>& names, const std::vector<std::string>& list) {
  for (const std::string& name : list) add_names(names, name);
}

}  // namespace corvalen::fields
