/*
 * Holds numbers, points and shapes to the model-space limit. The scalar test from model_limits.h
 * underlies every check here; points apply it per coordinate and shapes to the corners of their
 * box. Refusals are built as sentences, which only the reading function turns into an exception.
 */
#include "core/model_numbers.h"

#include <string>

#include "core/kernel/bounds.h"
#include "core/model_limits.h"
#include "core/number_format.h"

namespace corvalen {
double get_model_number(const Value& map, std::string_view key, double fallback) {
  const double value = get_double(map, key, fallback);
  if (std::string refusal = model_number_refusal(key, value); !refusal.empty()) throw ParameterError(refusal);
  return value;
}

std::string model_number_refusal(std::string_view key, double value) {
  // NaN fails this test too. A value of 2000000 for key 'd' reads "Parameter 'd' is 2e+06; ...".
  if (within_model_space(value)) return {};
  return "Parameter '" + std::string(key) + "' is " + format_number(value) + "; it must lie between -" +
         kMaxModelCoordinateText + " and " + kMaxModelCoordinateText + ".";
}

// The limit is a cube, not a sphere: a point with all three coordinates at 1000000 passes.
bool within_model_space(const gp_XYZ& p) {
  return within_model_space(p.X()) && within_model_space(p.Y()) && within_model_space(p.Z());
}

namespace {

bool inside_model_space(const kernel::Bounds& bounds) {
  return bounds.empty || (within_model_space(bounds.min.XYZ()) && within_model_space(bounds.max.XYZ()));
}

}  // namespace

bool within_model_space(const TopoDS_Shape& shape) {
  // The cheap box decides unless it reaches past the limit; then the tight one does.
  return inside_model_space(kernel::enclosing_box(shape)) || inside_model_space(kernel::bounding_box(shape));
}

std::string beyond_model_space(std::string_view what) {
  return std::string(what) + " would take the body beyond model space (" + kMaxModelCoordinateText +
         " mm from the origin).";
}

}  // namespace corvalen
