#pragma once
// Plain parameter values as a project file holds them, and typed readers with defaults.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gp_XYZ.hxx>

namespace corvalen {

using Value = nlohmann::ordered_json;

// Raised by the readers when a present value has the wrong type; its text is a user-facing sentence.
class ParameterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Missing keys and null values give the default; other types raise ParameterError.
double get_double(const Value& map, std::string_view key, double fallback);
int get_int(const Value& map, std::string_view key, int fallback);
bool get_bool(const Value& map, std::string_view key, bool fallback);
std::string get_string(const Value& map, std::string_view key, std::string_view fallback = {});

// Reads a three-number sequence; nullopt when the key is missing, null or not a triple of numbers.
std::optional<gp_XYZ> get_vec3(const Value& map, std::string_view key);
gp_XYZ get_vec3(const Value& map, std::string_view key, const gp_XYZ& fallback);

// Whether the value is a number (integer or floating point, not a boolean).
bool is_number(const Value& v);

Value vec3_value(const gp_XYZ& v);

// Truth of a plain value as a script reads it: null, false, 0, "" and empty lists are false.
bool truthy(const Value& v);

}  // namespace corvalen
