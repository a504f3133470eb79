/*
 * Builds a solid through the profiles named in the parameters and hands it to the shared profile
 * code, which places it as a body or combines it with one. Every name is resolved and checked in
 * list order before the kernel sees the sections. Errors travel as text, with an empty string for
 * success.
 */
#include "core/features/loft_feature.h"

#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/profile_shapes.h"
#include "core/kernel/sweep_loft.h"

namespace corvalen {
const FieldTable<LoftParams>& LoftParams::fields() {
  using P = LoftParams;
  static const FieldTable<P> table = {
      fields::name_list("sketch_names", &P::sketch_names, ConsumesSketch::Yes),
      fields::flag("ruled", &P::ruled),
      fields::text("operation", &P::operation),
      fields::optional_text("target_body", &P::target_body),
  };
  return table;
}

bool LoftFeature::compute(ModelingContext& context) {
  std::string message = profile::run_step([&] { return loft(context); });
  // fail is reached only with a non-empty message, and its result is then the result of compute.
  return message.empty() || fail(std::move(message));
}

std::string LoftFeature::loft(ModelingContext& context) {
  const LoftParams& p = stored_params();
  const std::vector<std::string>& names = p.sketch_names;

  if (names.size() < 2) return "Loft requires at least two sketch profiles.";
  // A name may stand for a planar face of a body, and those records are current only after this
  // sync, so it must come before the first lookup.
  context.sync_body_surfaces();
  std::vector<TopoDS_Shape> sections;
  // Only neighbours are compared: A, A, B stops at the second A, while A, B, A passes this loop.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const SketchRecord* record = context.sketches.find(name);
    if (!record) return "Referenced sketch '" + name + "' not found.";
    // The kernel cannot loft a section onto itself (and may read a null pointer trying).
    if (i > 0 && name == names[i - 1])
      return "Loft sections must differ from the one before: '" + name + "' follows itself.";
    TopoDS_Shape section = profile::has_geometry(*record) ? kernel::loft_section(record->sketch_obj) : TopoDS_Shape();
    if (section.IsNull()) return "Sketch '" + name + "' contains no valid geometry.";
    sections.push_back(section);
  }

  TopoDS_Shape tool = kernel::loft(sections, p.ruled);
  if (!profile::is_valid_tool(tool)) return "Loft generation produced an invalid solid.";
  return profile::place_or_combine_with_last(context, tool, p.operation, p.target_body.value_or(""), "Loft");
}

}  // namespace corvalen
