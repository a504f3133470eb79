/*
 * Turns stored numbers into box, cylinder and sphere bodies. Each parameter struct publishes a
 * table that pairs text keys with its members, and each compute reads the stored parameters, has
 * the kernel build the shape from the sizes and origin, and puts it among the context's bodies
 * under a claimed name. No boolean runs here, so a new primitive is not merged with bodies that
 * already exist.
 */
#include "core/features/primitive_features.h"

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/primitives.h"

namespace corvalen {

const FieldTable<BoxParams>& BoxParams::fields() {
  using P = BoxParams;
  // Built on the first call and shared by later ones, so the returned reference stays good for the
  // rest of the run.
  static const FieldTable<P> table = {
      fields::number("length", &P::length),     fields::number("width", &P::width),
      fields::number("height", &P::height),     fields::number("origin_x", &P::origin_x),
      fields::number("origin_y", &P::origin_y), fields::number("origin_z", &P::origin_z),
      fields::optional_text("body_name", &P::body_name),
  };
  return table;
}

const FieldTable<CylinderParams>& CylinderParams::fields() {
  using P = CylinderParams;
  static const FieldTable<P> table = {
      fields::number("radius", &P::radius),     fields::number("height", &P::height),
      fields::number("origin_x", &P::origin_x), fields::number("origin_y", &P::origin_y),
      fields::number("origin_z", &P::origin_z), fields::optional_text("body_name", &P::body_name),
  };
  return table;
}

const FieldTable<SphereParams>& SphereParams::fields() {
  using P = SphereParams;
  static const FieldTable<P> table = {
      fields::number("radius", &P::radius),     fields::number("origin_x", &P::origin_x),
      fields::number("origin_y", &P::origin_y), fields::number("origin_z", &P::origin_z),
      fields::optional_text("body_name", &P::body_name),
  };
  return table;
}

bool BoxFeature::compute(ModelingContext& context) {
  const BoxParams& p = stored_params();
  // The shape is built before a name is claimed: if make_box throws, no name has been taken and
  // nothing is stored.
  TopoDS_Shape box = kernel::make_box(p.length, p.width, p.height, gp_XYZ(p.origin_x, p.origin_y, p.origin_z));
  context.bodies.set(claim_body_name(*this, context, "Body"), box);
  return true;
}

bool CylinderFeature::compute(ModelingContext& context) {
  const CylinderParams& p = stored_params();
  TopoDS_Shape cylinder = kernel::make_cylinder(p.radius, p.height, gp_XYZ(p.origin_x, p.origin_y, p.origin_z));
  context.bodies.set(claim_body_name(*this, context, "Body"), cylinder);
  return true;
}

bool SphereFeature::compute(ModelingContext& context) {
  const SphereParams& p = stored_params();
  TopoDS_Shape sphere = kernel::make_sphere(p.radius, gp_XYZ(p.origin_x, p.origin_y, p.origin_z));
  context.bodies.set(claim_body_name(*this, context, "Body"), sphere);
  return true;
}

}  // namespace corvalen
