#include "core/features/shell_feature.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/offset.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

// The stored face index when in range, else the highest face along Z when open_top is set.
std::optional<TopoDS_Face> opening_face(const TopoDS_Shape& body, const Value& parameters) {
  std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
  std::optional<int> index;
  if (parameters.contains("open_face_index") && !parameters["open_face_index"].is_null())
    index = get_int(parameters, "open_face_index", 0);
  if (index && *index >= 0 && *index < static_cast<int>(faces.size()))
    return faces[static_cast<std::size_t>(*index)];
  if (!get_bool(parameters, "open_top", ShellParams{}.open_top) || faces.empty()) return std::nullopt;
  std::vector<double> heights;
  for (const TopoDS_Face& face : faces) heights.push_back(kernel::face_center(face).Z());
  std::vector<std::size_t> order(faces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return heights[a] < heights[b]; });
  return faces[order.back()];
}

}  // namespace

ShellFeature::ShellFeature(std::string name_, ShellParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SHELL, Value::object(), std::move(id)) {
  parameters["body_name"] = optional_name_value(params.body_name);
  parameters["thickness"] = params.thickness;
  parameters["open_face_index"] = params.open_face_index ? Value(*params.open_face_index) : Value();
  parameters["open_top"] = params.open_top;
}

ShellFeature::ShellFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SHELL, std::move(parameters_), std::move(id)) {}

bool ShellFeature::compute(ModelingContext& context) {
  double thickness = std::fabs(get_model_number(parameters, "thickness", ShellParams{}.thickness));
  std::optional<std::string> body = body_or_last(context, get_string(parameters, "body_name"));
  if (!body) return fail("No 3D bodies available to shell.");
  const TopoDS_Shape& source = *context.bodies.find(*body);

  kernel::BoundedShape hollowed = kernel::hollow(source, thickness, opening_face(source, parameters));
  if (hollowed.out_of_time)
    return fail("Shell failed: the modelling kernel did not finish the walls within " +
                std::to_string(kernel::kHollowTimeLimit.count()) + " seconds.");
  const TopoDS_Shape& result = hollowed.shape;
  double walls = kernel::is_valid(result) ? kernel::volume(result) : 0.0;
  if (walls <= 1e-9 || walls >= kernel::volume(source))
    return fail("Shell failed: wall thickness may be too large for this geometry.");
  context.bodies.set(*body, result);
  return true;
}

}  // namespace corvalen
