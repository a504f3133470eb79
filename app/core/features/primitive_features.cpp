#include "core/features/primitive_features.h"

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/primitives.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

gp_XYZ origin_of(const Value& p) {
  return gp_XYZ(get_model_number(p, "origin_x", 0.0), get_model_number(p, "origin_y", 0.0),
                get_model_number(p, "origin_z", 0.0));
}

void store_origin(Value& p, double x, double y, double z) {
  p["origin_x"] = x;
  p["origin_y"] = y;
  p["origin_z"] = z;
}

}  // namespace

BoxFeature::BoxFeature(std::string name_, BoxParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::BOX, Value::object(), std::move(id)) {
  parameters["length"] = params.length;
  parameters["width"] = params.width;
  parameters["height"] = params.height;
  store_origin(parameters, params.origin_x, params.origin_y, params.origin_z);
  parameters["body_name"] = optional_name_value(params.body_name);
}

BoxFeature::BoxFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::BOX, std::move(parameters_), std::move(id)) {}

bool BoxFeature::compute(ModelingContext& context) {
  double length = get_model_number(parameters, "length", BoxParams{}.length);
  double width = get_model_number(parameters, "width", BoxParams{}.width);
  double height = get_model_number(parameters, "height", BoxParams{}.height);
  TopoDS_Shape box = kernel::make_box(length, width, height, origin_of(parameters));
  context.bodies.set(claim_body_name(*this, context, "Body"), box);
  return true;
}

CylinderFeature::CylinderFeature(std::string name_, CylinderParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::CYLINDER, Value::object(), std::move(id)) {
  parameters["radius"] = params.radius;
  parameters["height"] = params.height;
  store_origin(parameters, params.origin_x, params.origin_y, params.origin_z);
  parameters["body_name"] = optional_name_value(params.body_name);
}

CylinderFeature::CylinderFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::CYLINDER, std::move(parameters_), std::move(id)) {}

bool CylinderFeature::compute(ModelingContext& context) {
  double radius = get_model_number(parameters, "radius", CylinderParams{}.radius);
  double height = get_model_number(parameters, "height", CylinderParams{}.height);
  TopoDS_Shape cylinder = kernel::make_cylinder(radius, height, origin_of(parameters));
  context.bodies.set(claim_body_name(*this, context, "Body"), cylinder);
  return true;
}

SphereFeature::SphereFeature(std::string name_, SphereParams params, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SPHERE, Value::object(), std::move(id)) {
  parameters["radius"] = params.radius;
  store_origin(parameters, params.origin_x, params.origin_y, params.origin_z);
  parameters["body_name"] = optional_name_value(params.body_name);
}

SphereFeature::SphereFeature(std::string name_, Value parameters_, std::string id)
    : BaseFeature(std::move(name_), FeatureType::SPHERE, std::move(parameters_), std::move(id)) {}

bool SphereFeature::compute(ModelingContext& context) {
  double radius = get_model_number(parameters, "radius", SphereParams{}.radius);
  TopoDS_Shape sphere = kernel::make_sphere(radius, origin_of(parameters));
  context.bodies.set(claim_body_name(*this, context, "Body"), sphere);
  return true;
}

}  // namespace corvalen
