/*
 * Adds ribs to a body and raises or sinks sketch profiles on it. Both features look up the sketch,
 * settle the target body, extrude a tool, check it and run one boolean whose result replaces the
 * target under the same name. Each compute hands its private step to run_step, so a returned
 * sentence or a thrown exception ends in fail. Unlike a revolve, neither makes a new body: with
 * none present they stop with a message.
 */
#include "core/features/rib_emboss_features.h"

#include <cmath>

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/curve_band.h"
#include "core/kernel/extrusion.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/solid_check.h"
#include "core/model_numbers.h"

namespace corvalen {
const FieldTable<RibParams>& RibParams::fields() {
  using P = RibParams;
  static const FieldTable<P> table = {
      fields::reference("sketch_name", &P::sketch_name, ConsumesSketch::Yes),
      fields::number("thickness", &P::thickness),
      fields::number("depth", &P::depth),
      fields::truth("symmetric", &P::symmetric),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

const FieldTable<EmbossParams>& EmbossParams::fields() {
  using P = EmbossParams;
  static const FieldTable<P> table = {
      fields::reference("sketch_name", &P::sketch_name, ConsumesSketch::Yes),
      fields::number("depth", &P::depth),
      fields::text("emboss_type", &P::emboss_type),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

bool RibFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return attach_rib(context); });
  return message.empty() || fail(std::move(message));
}

std::string RibFeature::attach_rib(ModelingContext& context) {
  const RibParams& p = stored_params();
  const std::string& sketch_name = p.sketch_name;
  const std::string target_body = p.target_body.value_or("");

  // No closed-profile check follows this lookup, because a rib may be drawn as an open path.
  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Sketch '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Sketch contains no valid profile.";
  if (context.bodies.empty()) return "No solid body available to attach rib to.";
  if (!target_body.empty() && !context.bodies.contains(target_body)) return profile::target_not_found(target_body);
  // The target is either the last body or a name just confirmed, so the find further down can be
  // dereferenced. The empty-bodies test above is what makes back() legal.
  const std::string target = target_body.empty() ? context.bodies.back().first : target_body;

  // A sketch with faces is extruded as drawn and thickness plays no part. Without faces, its
  // curves are first widened in the sketch plane into a band using thickness.
  TopoDS_Shape band = kernel::has_faces(record->sketch_obj)
                          ? record->sketch_obj
                          : kernel::curve_band(record->sketch_obj, record->plane, p.thickness);
  // The null test comes first so that the validity check is not given a missing shape.
  if (band.IsNull() || !kernel::is_valid(band)) return "Failed to construct valid rib profile.";

  // Depth keeps its sign here, unlike in emboss, and the direction is the plane's own even for a
  // body surface record.
  TopoDS_Shape rib = kernel::extrude(band, record->plane.Direction(), p.depth, p.symmetric);
  if (!profile::is_valid_tool(rib)) return "Failed to construct valid rib solid.";
  TopoDS_Shape result = profile::checked_boolean(kernel::BooleanOp::Fuse, *context.bodies.find(target), rib);
  if (result.IsNull()) return "Rib attachment union failed.";
  context.bodies.set(target, result);
  return {};
}

bool EmbossFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return emboss(context); });
  return message.empty() || fail(std::move(message));
}

std::string EmbossFeature::emboss(ModelingContext& context) {
  const EmbossParams& p = stored_params();
  const std::string& sketch_name = p.sketch_name;
  const std::string& emboss_type = p.emboss_type;
  const std::string target_body = p.target_body.value_or("");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Sketch '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Sketch contains no valid geometry to emboss.";
  // Emboss has no band step to give open curves a width, so it needs faces to extrude.
  if (std::string open = profile::open_profile_refusal(*record, "Sketch '" + sketch_name + "'"); !open.empty())
    return open;
  if (context.bodies.empty()) return "No solid bodies available to emboss onto.";
  if (!target_body.empty() && !context.bodies.contains(target_body)) return profile::target_not_found(target_body);
  const std::string target = target_body.empty() ? context.bodies.back().first : target_body;

  // A raise grows out of the body along the normal; a deboss (and any other type) goes against it.
  const double amount = emboss_type == "Raise" ? std::abs(p.depth) : -std::abs(p.depth);
  // The direction follows a body surface's own normal when the record is one. With depth 2 or -2,
  // "Raise" passes +2 and "Deboss" passes -2, so the type and not the sign of depth decides the
  // side.
  TopoDS_Shape tool = kernel::extrude(record->sketch_obj, profile::extrusion_direction(*record), amount, false);
  if (!profile::is_valid_tool(tool)) return "Failed to construct valid emboss solid.";
  // A deboss tool lies against the normal and is cut away; a raised one lies along it and is fused
  // on.
  const kernel::BooleanOp op = emboss_type == "Deboss" ? kernel::BooleanOp::Cut : kernel::BooleanOp::Fuse;
  TopoDS_Shape result = profile::checked_boolean(op, *context.bodies.find(target), tool);
  if (result.IsNull()) return "Emboss " + emboss_type + " operation failed.";
  // Reached only with a checked result, so each earlier return leaves the body unchanged.
  context.bodies.set(target, result);
  return {};
}

}  // namespace corvalen
