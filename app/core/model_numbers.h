#pragma once
// Feature sizes, positions and factors held within model space.
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>
#include <gp_XYZ.hxx>

#include "core/value.h"

namespace corvalen {

// Read as get_double reads it; a value that is not finite or lies past the model-space limit raises
// ParameterError naming the key and the value.
double get_model_number(const Value& map, std::string_view key, double fallback);
// That sentence for a value of the key that is not finite or lies past the limit; empty otherwise.
std::string model_number_refusal(std::string_view key, double value);

bool within_model_space(const gp_XYZ& point);

// Whether the shape's bounding box lies within model space (an empty shape does).
bool within_model_space(const TopoDS_Shape& shape);

// "{what} would take the body beyond model space (1000000 mm from the origin)."
std::string beyond_model_space(std::string_view what);

}  // namespace corvalen
