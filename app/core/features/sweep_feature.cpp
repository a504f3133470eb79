/*
 * Sweeps one sketch's shape along the first curve of another and places the result or combines it
 * with a body. compute() runs sweep() as a guarded step in which an empty string means success and
 * any other text is the failure sentence. sweep() checks from cheap to costly: both sketches
 * exist, differ and have geometry, the profile is closed, the path has a curve, and only then is
 * the solid built. propose_sweep_sketches() stands apart and only picks starting names for a new
 * sweep.
 */
#include "core/features/sweep_feature.h"

#include <algorithm>

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/sweep_loft.h"
#include "core/sketcher/entity_record_readers.h"

namespace corvalen {

const FieldTable<SweepParams>& SweepParams::fields() {
  using P = SweepParams;
  static const FieldTable<P> table = {
      fields::reference("profile_sketch", &P::profile_sketch, ConsumesSketch::Yes),
      fields::reference("path_sketch", &P::path_sketch, ConsumesSketch::Yes),
      fields::text("operation", &P::operation),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

namespace {

// A sketch whose records are all open chains was drawn as a path, even where its closing builds a face.
bool drawn_as_path(const SketchRecord& record) {
  const Value& entities = record.entities;
  // The empty test is needed because all_of is true for an empty list, which would make a sketch
  // without records a path.
  return entities.is_array() && !entities.empty() &&
         std::all_of(entities.begin(), entities.end(), [](const Value& e) { return is_open_chain_record(e); });
}

}  // namespace

SweepProposal propose_sweep_sketches(const OrderedMap<SketchRecord>& sketches) {
  SweepProposal proposal;
  for (const auto& [name, record] : sketches) {
    if (!record.is_body_surface && kernel::has_faces(record.sketch_obj) && !drawn_as_path(record)) {
      proposal.profile_sketch = name;
      break;
    }
  }
  // An empty name stands for "none found"; without a profile no path is proposed either.
  if (proposal.profile_sketch.empty()) return proposal;
  std::string other;
  // Starts again from the first sketch, so the path may precede the profile. With A open, B closed
  // and C open, the profile is B and the path A; with B and C both closed, no open path exists and
  // C is taken through `other`.
  for (const auto& [name, record] : sketches) {
    if (record.is_body_surface || name == proposal.profile_sketch) continue;
    if (other.empty()) other = name;
    if (!kernel::is_null_or_empty(record.sketch_obj) &&
        (!kernel::has_faces(record.sketch_obj) || drawn_as_path(record))) {
      proposal.path_sketch = name;
      break;
    }
  }
  if (proposal.path_sketch.empty()) proposal.path_sketch = other;
  return proposal;
}

bool SweepFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return sweep(context); });
  // fail() gives false, so the expression is true only for an empty message.
  return message.empty() || fail(std::move(message));
}

std::string SweepFeature::sweep(ModelingContext& context) {
  const SweepParams& p = stored_params();
  const std::string& profile_sketch = p.profile_sketch;
  const std::string& path_sketch = p.path_sketch;

  // Comes before the lookups, which keep pointers into context.sketches while the records are
  // used.
  context.sync_body_surfaces();
  const SketchRecord* profile_record = context.sketches.find(profile_sketch);
  if (!profile_record) return "Profile sketch '" + profile_sketch + "' not found.";
  const SketchRecord* path_record = context.sketches.find(path_sketch);
  if (!path_record) return "Path sketch '" + path_sketch + "' not found.";
  // Both pointers come from the same map, so equal addresses mean the same sketch.
  if (path_record == profile_record)
    return "Sketch '" + path_sketch + "' cannot be swept along itself: choose a different sketch for the path.";
  if (!profile::has_geometry(*profile_record) || !profile::has_geometry(*path_record)) {
    return "Profile or path sketch geometry is invalid.";
  }
  // Only the profile has to be closed, hence the hint added to the refusal.
  if (std::string open = profile::open_profile_refusal(*profile_record, "The profile sketch '" + profile_sketch + "'");
      !open.empty())
    return open + " An open sketch can be the path instead.";
  std::optional<TopoDS_Wire> path = kernel::first_curve(path_record->sketch_obj);
  if (!path) return "Path sketch contains no valid guide wire or edges.";

  TopoDS_Shape tool = kernel::sweep(profile_record->sketch_obj, *path);
  if (!profile::is_valid_tool(tool)) return "Sweep generated an invalid solid body.";
  return profile::place_or_combine_with_last(context, tool, p.operation, p.target_body.value_or(""), "Sweep");
}

}  // namespace corvalen
