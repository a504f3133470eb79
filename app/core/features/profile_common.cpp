/*
 * Supplies the steps that sketch-based features chain together: find the sketch record, refuse
 * unusable profiles, check the tool solid, then store it or combine it with a body. Failures
 * travel as sentences, where an empty string means success, or as null shapes from the boolean
 * helper. Bodies are written only after a boolean result has passed its check, so a failed
 * combination leaves the target as it was.
 */
#include "core/features/profile_common.h"

#include "core/kernel/guard.h"
#include "core/kernel/profile_shapes.h"

namespace corvalen::profile {

const SketchRecord* find_with_resync(ModelingContext& context, const std::string& name) {
  context.sync_body_surfaces();
  return context.sketches.find(name);
}

bool has_geometry(const SketchRecord& record) { return !kernel::is_null_or_empty(record.sketch_obj); }

std::string open_profile_refusal(const SketchRecord& record, const std::string& subject) {
  if (kernel::has_faces(record.sketch_obj)) return {};
  return subject + " holds no closed profile: its lines and arcs leave an open path. Join its ends into one closed "
                   "outline.";
}

gp_Dir extrusion_direction(const SketchRecord& record) {
  return record.is_body_surface ? gp_Dir(record.normal) : record.plane.Direction();
}

bool is_valid_tool(const TopoDS_Shape& tool) { return !kernel::is_empty_or_invalid(tool); }

TopoDS_Shape checked_boolean(kernel::BooleanOp op, const TopoDS_Shape& a, const TopoDS_Shape& b) {
  TopoDS_Shape result;
  // A value from run_guarded means the lambda failed. Its text is dropped here, so callers see
  // just a null shape and word the failure themselves.
  if (kernel::run_guarded([&] { result = kernel::boolean(op, a, b); })) return {};
  return kernel::is_empty_or_invalid(result, a) ? TopoDS_Shape() : result;
}

bool makes_new_body(const ModelingContext& context, const std::string& operation) {
  // With no bodies, even "Cut" makes a new one. Callers that get false can therefore rely on
  // bodies.back() existing.
  return operation == "New Body" || context.bodies.empty();
}

void store_new_body(ModelingContext& context, const std::string& target_body, const TopoDS_Shape& tool) {
  context.bodies.set(target_body.empty() ? context.get_or_create_body_name() : target_body, tool);
}

std::optional<kernel::BooleanOp> parse_operation(const std::string& operation) {
  if (operation == "Join") return kernel::BooleanOp::Fuse;
  if (operation == "Cut") return kernel::BooleanOp::Cut;
  if (operation == "Intersect") return kernel::BooleanOp::Common;
  return std::nullopt;
}

std::string unknown_operation(const std::string& operation) {
  return "Unknown operation '" + operation + "'.";
}

std::string target_not_found(const std::string& target_body) {
  return "Target body '" + target_body + "' not found.";
}

std::string place_or_combine_with_last(ModelingContext& context, const TopoDS_Shape& tool,
                                       const std::string& operation, const std::string& target_body,
                                       const std::string& kind_word) {
  if (makes_new_body(context, operation)) {
    store_new_body(context, target_body, tool);
    return {};
  }
  // Must precede the lookup below, whose result is dereferenced without a null test.
  if (!target_body.empty() && !context.bodies.contains(target_body)) return target_not_found(target_body);
  std::optional<kernel::BooleanOp> op = parse_operation(operation);
  if (!op) return unknown_operation(operation);
  // With bodies A then B and no target given, "Cut" subtracts the tool from B and stores the
  // result under B's name.
  const std::string target = target_body.empty() ? context.bodies.back().first : target_body;
  TopoDS_Shape result = checked_boolean(*op, *context.bodies.find(target), tool);
  if (result.IsNull()) return kind_word + " boolean " + operation + " failed.";
  context.bodies.set(target, result);
  return {};
}

std::string run_step(const std::function<std::string()>& step) {
  std::string message;
  // On an exception the message may never have been assigned, so the guard's own text is returned
  // in its place.
  if (std::optional<std::string> failure = kernel::run_guarded([&] { message = step(); })) return *failure;
  return message;
}

}  // namespace corvalen::profile
