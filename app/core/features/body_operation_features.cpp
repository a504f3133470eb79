/*
 * Computes the features that replace, add or remove whole bodies. Each field table ties stored
 * keys to the members of a parameter struct, which compute reads through stored_params. A compute
 * then finds its source, has the kernel build a new shape and checks it; the context's bodies are
 * written only after the last check, so a failure leaves them as they were. Mirror, move and scale
 * fall back to the last body when their name is unset or unknown, while combine insists on both of
 * its names.
 */
#include "core/features/body_operation_features.h"

#include <cmath>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/transforms.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

// The match is exact, case included: "join" gives nullopt, which the caller turns into a refusal.
std::optional<kernel::BooleanOp> combine_operation(const std::string& operation) {
  if (operation == "Join") return kernel::BooleanOp::Fuse;
  if (operation == "Cut") return kernel::BooleanOp::Cut;
  if (operation == "Intersect") return kernel::BooleanOp::Common;
  return std::nullopt;
}

// Gives the axis perpendicular to the plane, so "xz" becomes "XZ" and yields Y. Any text other
// than XY and XZ ends up as the YZ plane with normal X, without an error. The cast to unsigned
// char is needed because toupper is undefined for negative char values.
gp_Dir mirror_normal(std::string plane) {
  for (char& c : plane) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (plane == "XY") return gp::DZ();
  if (plane == "XZ") return gp::DY();
  return gp::DX();
}

}  // namespace

// The table is built once and shared, and its row order is the order in which the keys are
// written. Both bodies are reference rows: a stored map without the name reads as empty, so
// compute reports a body not found and does not fall back on "Body 1".
const FieldTable<CombineParams>& CombineParams::fields() {
  using P = CombineParams;
  static const FieldTable<P> table = {
      fields::reference("target_body", &P::target_body),
      fields::reference("tool_body", &P::tool_body),
      fields::text("operation", &P::operation),
      fields::flag("keep_tools", &P::keep_tools),
  };
  return table;
}

const FieldTable<MirrorParams>& MirrorParams::fields() {
  using P = MirrorParams;
  static const FieldTable<P> table = {
      fields::optional_text("body_name", &P::body_name),
      fields::text("plane", &P::plane),
      fields::flag("join_with_original", &P::join_with_original),
  };
  return table;
}

// The offsets are number rows, held to model space when read from a stored map; the rotations are
// angle rows in degrees and have no such limit.
const FieldTable<MoveParams>& MoveParams::fields() {
  using P = MoveParams;
  static const FieldTable<P> table = {
      fields::optional_text("body_name", &P::body_name),
      fields::number("dx", &P::dx),
      fields::number("dy", &P::dy),
      fields::number("dz", &P::dz),
      fields::angle("rx", &P::rx),
      fields::angle("ry", &P::ry),
      fields::angle("rz", &P::rz),
      fields::flag("copy", &P::copy),
  };
  return table;
}

// The factor is a ratio, yet as a number row it is also subject to the model-space limit.
const FieldTable<ScaleParams>& ScaleParams::fields() {
  using P = ScaleParams;
  static const FieldTable<P> table = {
      fields::optional_text("body_name", &P::body_name),
      fields::number("factor", &P::factor),
  };
  return table;
}

bool CombineFeature::compute(ModelingContext& context) {
  const CombineParams& p = stored_params();
  const std::string& target_name = p.target_body;
  const std::string& tool_name = p.tool_body;
  const std::string& operation = p.operation;
  const TopoDS_Shape* target = context.bodies.find(target_name);
  if (!target) return fail("Target body '" + target_name + "' not found.");
  const TopoDS_Shape* tool = context.bodies.find(tool_name);
  if (!tool) return fail("Tool body '" + tool_name + "' not found.");
  // Combining a body with itself would replace it and then delete the result as the tool.
  if (target_name == tool_name) return fail("Target and tool body must differ.");
  std::optional<kernel::BooleanOp> op = combine_operation(operation);
  if (!op) return fail("Unknown operation '" + operation + "'.");

  // Both pointers lead into the body map, so they must not be used once set and erase below have
  // changed it.
  TopoDS_Shape result = kernel::boolean(*op, *target, *tool);
  if (kernel::is_empty_or_invalid(result, *target)) return fail("Boolean operation produced an empty or invalid solid.");
  context.bodies.set(target_name, result);
  if (!p.keep_tools) context.bodies.erase(tool_name);
  return true;
}

bool MirrorFeature::compute(ModelingContext& context) {
  const MirrorParams& p = stored_params();
  std::optional<std::string> body = body_or_last(context, p.body_name.value_or(""));
  if (!body) return fail("No 3D bodies available to mirror.");
  // Copying a TopoDS_Shape is cheap, as copies share the underlying geometry, and the copy does
  // not depend on the map entry.
  const TopoDS_Shape source = *context.bodies.find(*body);
  static const char* const invalid = "Mirror operation failed to produce a valid solid.";

  TopoDS_Shape image = kernel::mirrored(source, mirror_normal(p.plane));
  if (!kernel::is_valid(image)) return fail(invalid);
  if (p.join_with_original) {
    TopoDS_Shape joined = kernel::boolean(kernel::BooleanOp::Fuse, source, image);
    // The fused shape is judged against the source, whereas the image above is checked on its own.
    if (!kernel::is_valid_change(source, joined)) return fail(invalid);
    context.bodies.set(*body, joined);
  } else {
    // The name is derived, not searched for: "Body 1" gives "Body 1_Mirror", and a body already
    // stored under that name is replaced.
    context.bodies.set(*body + "_Mirror", image);
  }
  return true;
}

bool MoveFeature::compute(ModelingContext& context) {
  const MoveParams& p = stored_params();
  std::optional<std::string> body = body_or_last(context, p.body_name.value_or(""));
  if (!body) return fail("No 3D bodies available to move.");

  TopoDS_Shape result =
      kernel::moved(*context.bodies.find(*body), gp_XYZ(p.dx, p.dy, p.dz), gp_XYZ(p.rx, p.ry, p.rz));
  if (!kernel::is_valid(result)) return fail("Move/Transform produced invalid geometry.");
  // The moved shape is tested, not the offsets: an offset that is acceptable by itself can still
  // carry a distant body out of bounds.
  if (!within_model_space(result)) return fail(beyond_model_space("Move/Transform"));
  // With copy set, the source stays and "Body 1" yields "Body 1_Copy"; otherwise the moved shape
  // takes the place of the source.
  context.bodies.set(p.copy ? *body + "_Copy" : *body, result);
  return true;
}

bool ScaleFeature::compute(ModelingContext& context) {
  const ScaleParams& p = stored_params();
  // The magnitude is tested, so 0.00005 and -0.00005 are refused while a factor of -1 goes on to
  // the kernel.
  if (std::fabs(p.factor) < 0.0001) return fail("Scale factor cannot be zero.");
  std::optional<std::string> body = body_or_last(context, p.body_name.value_or(""));
  if (!body) return fail("No 3D bodies available to scale.");

  TopoDS_Shape result = kernel::scaled(*context.bodies.find(*body), p.factor);
  if (!kernel::is_valid(result)) return fail("Scale operation failed.");
  if (!within_model_space(result)) return fail(beyond_model_space("Scale"));
  context.bodies.set(*body, result);
  return true;
}

}  // namespace corvalen
