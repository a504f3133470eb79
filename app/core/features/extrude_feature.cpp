/*
 * Pushes a sketch profile into a tool solid, then stores it as a new body or combines it with an
 * existing one. Inside extrude a returned text is the error and an empty one means success;
 * compute runs it through profile::run_step and turns a text into a failure. For a cut, the
 * measured overlap between tool and bodies settles the target and the tool's direction before the
 * boolean runs. Bodies are written in the last step of each path.
 */
#include "core/features/extrude_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/extrusion.h"
#include "core/kernel/guard.h"
#include "core/kernel/solid_check.h"
#include "core/model_numbers.h"

namespace corvalen {
namespace {

constexpr double kMinOverlap = 0.0001;  // mm³

// Keeps the inputs of the extrusion so that a cut can build the same profile again with the
// opposite sign.
struct Tool {
  TopoDS_Shape profile;
  gp_Dir direction;
  bool both_sides = false;

  TopoDS_Shape build(double amount) const { return kernel::extrude(profile, direction, amount, both_sides); }
};

// Volume of body ∩ tool: 0 when the intersection is empty or not valid, nullopt when it fails.
std::optional<double> overlap(const TopoDS_Shape& body, const TopoDS_Shape& tool) {
  double volume = 0;
  bool failed = kernel::run_guarded([&] {
    TopoDS_Shape common = kernel::boolean(kernel::BooleanOp::Common, body, tool);
    volume = kernel::is_valid(common) ? kernel::volume(common) : 0.0;
  }).has_value();
  // Unlike a volume of 0, nullopt keeps the body from being chosen at all.
  if (failed) return std::nullopt;
  return volume;
}

// Starting at -1 lets a body with overlap 0 become the best one, so an empty name is left only
// when no candidate could be measured.
struct Overlap {
  std::string body;
  double volume = -1;
};

// Keeps the candidate with the strictly largest overlap; the first one wins a tie.
void update_best(Overlap& best, const ModelingContext& context, const std::vector<std::string>& candidates,
                 const TopoDS_Shape& tool) {
  // Every candidate must be a key of the context's bodies, because the lookup result is
  // dereferenced directly.
  for (const std::string& name : candidates) {
    std::optional<double> volume = overlap(*context.bodies.find(name), tool);
    if (volume && *volume > best.volume) best = {name, *volume};
  }
}

// The body a cut acts on without a named target: the one the tool overlaps most. A tool that
// overlaps nothing is taken to point away from the material and is reversed when the reversed
// one overlaps.
std::string choose_cut_body(const ModelingContext& context, const std::vector<std::string>& candidates,
                            const Tool& tool, double amount, TopoDS_Shape& tool_shape) {
  Overlap best;
  update_best(best, context, candidates, tool_shape);
  // The second pass continues from the first one's best. If bodies A and B overlap the tool by 0
  // and 0, A leads with 0; if the reversed tool then gives 0 and 120, B wins and the tool is
  // swapped. If it gives 0 again, the strict comparison keeps A and the original tool.
  if (best.volume < kMinOverlap) {
    (void)kernel::run_guarded([&] {
      // An exception here is swallowed by the guard and leaves the original tool in place.
      TopoDS_Shape reversed = tool.build(-amount);
      if (!profile::is_valid_tool(reversed)) return;
      update_best(best, context, candidates, reversed);
      if (best.volume > kMinOverlap) tool_shape = reversed;
    });
  }
  return best.body;
}

}  // namespace

const FieldTable<ExtrudeParams>& ExtrudeParams::fields() {
  using P = ExtrudeParams;
  static const FieldTable<P> table = {
      fields::reference("sketch_name", &P::sketch_name, ConsumesSketch::Yes),
      fields::number("distance", &P::distance),
      fields::flag("symmetric", &P::symmetric),
      fields::text("operation", &P::operation),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

bool ExtrudeFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return extrude(context); });
  return message.empty() || fail(std::move(message));
}

std::string ExtrudeFeature::extrude(ModelingContext& context) {
  const ExtrudeParams& p = stored_params();
  const std::string& sketch_name = p.sketch_name;
  const std::string target_body = p.target_body.value_or("");

  const SketchRecord* record = profile::find_with_resync(context, sketch_name);
  if (!record) return "Referenced sketch or surface '" + sketch_name + "' not found.";
  if (!profile::has_geometry(*record)) return "Profile '" + sketch_name + "' contains no valid geometry.";
  if (std::string open = profile::open_profile_refusal(*record, "Sketch '" + sketch_name + "'"); !open.empty())
    return open;

  // Distance is the whole length: a symmetric 25 passes 12.5 together with the both-sides flag.
  const double amount = p.symmetric ? p.distance / 2 : p.distance;
  const Tool tool{record->sketch_obj, profile::extrusion_direction(*record), p.symmetric};
  TopoDS_Shape tool_shape = tool.build(amount);
  if (!profile::is_valid_tool(tool_shape)) return "Extrude generated an invalid solid.";

  // The code after this branch takes the first body without a check, so it relies on an empty
  // context being handled here.
  if (profile::makes_new_body(context, p.operation)) {
    profile::store_new_body(context, target_body, tool_shape);
    return {};
  }
  const bool named = !target_body.empty() && context.bodies.contains(target_body);
  std::optional<kernel::BooleanOp> op = profile::parse_operation(p.operation);
  if (!op) return profile::unknown_operation(p.operation);

  // A join or intersection without a known target acts on the first body; a cut does so only when
  // no overlap could be measured.
  std::string target = named ? target_body : context.bodies.front().first;
  if (*op == kernel::BooleanOp::Cut) {
    std::vector<std::string> candidates = named ? std::vector<std::string>{target_body} : context.bodies.keys();
    // Also called for a named target, because it may reverse tool_shape; the name it returns is
    // then not needed.
    std::string best = choose_cut_body(context, candidates, tool, amount, tool_shape);
    if (!named && !best.empty()) target = best;
  }
  TopoDS_Shape result = profile::checked_boolean(*op, *context.bodies.find(target), tool_shape);
  // A null shape is how checked_boolean reports failure, and returning here leaves the target body
  // untouched.
  if (result.IsNull()) {
    return *op == kernel::BooleanOp::Cut ? "Cut operation failed on body '" + target + "'."
                                         : std::string(profile::kBooleanFailed);
  }
  context.bodies.set(target, result);
  return {};
}

}  // namespace corvalen
