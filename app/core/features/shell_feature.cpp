/*
 * Hollows one body in place. It picks the body, chooses a face to leave open, runs the
 * time-limited kernel operation and replaces the body only if the result is a valid solid with
 * less volume than the source.
 */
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

namespace corvalen {
namespace {

// The stored face index when in range, else the highest face along Z when open_top is set.
std::optional<TopoDS_Face> opening_face(const TopoDS_Shape& body, const ShellParams& p) {
  std::vector<TopoDS_Face> faces = kernel::indexed_faces(body);
  const std::optional<int>& index = p.open_face_index;
  // Zero-based: on a body with six faces, 5 is the last usable index, while 6 or -1 falls through
  // to the open_top rule.
  if (index && *index >= 0 && *index < static_cast<int>(faces.size()))
    return faces[static_cast<std::size_t>(*index)];
  // No face means the walls are made closed on all sides.
  if (!p.open_top || faces.empty()) return std::nullopt;
  std::vector<double> heights;
  for (const TopoDS_Face& face : faces) heights.push_back(kernel::face_center(face).Z());
  std::vector<std::size_t> order(faces.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting is stable, so among equally high faces the one with the largest index wins: heights 0,
  // 20, 10, 20 give the order 0, 2, 1, 3 and face 3 is opened.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return heights[a] < heights[b]; });
  return faces[order.back()];
}

}  // namespace

const FieldTable<ShellParams>& ShellParams::fields() {
  using P = ShellParams;
  static const FieldTable<P> table = {
      fields::optional_text("body_name", &P::body_name),
      fields::number("thickness", &P::thickness),
      fields::optional_int("open_face_index", &P::open_face_index),
      fields::flag("open_top", &P::open_top),
  };
  return table;
}

bool ShellFeature::compute(ModelingContext& context) {
  const ShellParams& p = stored_params();
  // A negative thickness gives the same walls as its positive value.
  const double thickness = std::fabs(p.thickness);
  std::optional<std::string> body = body_or_last(context, p.body_name.value_or(""));
  if (!body) return fail("No 3D bodies available to shell.");
  const TopoDS_Shape& source = *context.bodies.find(*body);

  kernel::BoundedShape hollowed = kernel::hollow(source, thickness, opening_face(source, p));
  // Checked before the shape is used, so a timeout gets its own message and not the one about wall
  // thickness.
  if (hollowed.out_of_time)
    return fail("Shell failed: the modelling kernel did not finish the walls within " +
                std::to_string(kernel::kHollowTimeLimit.count()) + " seconds.");
  const TopoDS_Shape& result = hollowed.shape;
  // An invalid result counts as zero volume, so the test below rejects it too.
  double walls = kernel::is_valid(result) ? kernel::volume(result) : 0.0;
  // Hollowing must remove material: for a 40 x 30 x 20 box of volume 24000, a result of 24000 or
  // more is refused.
  if (walls <= 1e-9 || walls >= kernel::volume(source))
    return fail("Shell failed: wall thickness may be too large for this geometry.");
  context.bodies.set(*body, result);
  return true;
}

}  // namespace corvalen
