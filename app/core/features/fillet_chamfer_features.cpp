/*
 * Blends chosen edges of one body by a given size, with one compute path shared by fillet and
 * chamfer, which differ in the kernel operation, the size field and the messages. Compute picks
 * the body and edges, tries all edges in one operation, then one after another, and finally tests
 * each alone to choose the failure message. The body is replaced only once a complete, valid
 * result exists, so a failed run never stores a partial blend.
 */
#include "core/features/fillet_chamfer_features.h"

#include <TopTools_MapOfShape.hxx>

#include <set>

#include "core/features/body_selection.h"
#include "core/features/modeling_context.h"
#include "core/kernel/guard.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/number_format.h"

namespace corvalen {
namespace {

// body_name, the size, selection_type, edge_indices: the rows both blend kinds store.
template <class P>
FieldTable<P> blend_fields() {
  // The size row takes its key and member from P, so each kind can store its size under its own
  // name while the other rows stay the same.
  return {
      fields::optional_text("body_name", &P::body_name),
      fields::number(P::size_key, P::size),
      fields::text("selection_type", &P::selection_type),
      fields::index_list("edge_indices", &P::edge_indices),
  };
}

// The edges at the listed indices, in list order; out-of-range indices are skipped and a repeated
// index is used once.
std::vector<TopoDS_Edge> edges_at(const TopoDS_Shape& solid, const std::vector<int>& indices) {
  std::vector<TopoDS_Edge> all = kernel::indexed_edges(solid);
  std::vector<TopoDS_Edge> out;
  std::set<int> seen;
  for (const int i : indices) {
    // The insert comes last, so only in-range indices are recorded as seen. With 12 edges, the
    // list {3, 3, 12, -1, 0} gives edges 3 and 0.
    if (i < 0 || static_cast<std::size_t>(i) >= all.size() || !seen.insert(i).second) continue;
    out.push_back(all[static_cast<std::size_t>(i)]);
  }
  return out;
}

// Returns what is left after removing the vertical edges, whatever direction those edges have. The
// map compares shapes without regard to orientation, so an edge met in reverse still counts as
// vertical.
std::vector<TopoDS_Edge> non_vertical_edges(const TopoDS_Shape& solid) {
  TopTools_MapOfShape vertical;
  for (const TopoDS_Edge& edge : kernel::vertical_edges(solid)) vertical.Add(edge);
  std::vector<TopoDS_Edge> out;
  for (const TopoDS_Edge& edge : kernel::indexed_edges(solid))
    if (!vertical.Contains(edge)) out.push_back(edge);
  return out;
}

// The edge set; sets nothing_selected for "selected" without indices.
std::vector<TopoDS_Edge> select_edges(const TopoDS_Shape& solid, const BlendSettings& settings,
                                      bool& nothing_selected) {
  // Indices take precedence over selection_type: "vertical" with {2} uses edge 2 alone. If every
  // index is out of range the result is empty and compute reports no matching edges, not an empty
  // selection.
  if (!settings.edge_indices.empty()) return edges_at(solid, settings.edge_indices);
  const std::string& selection = settings.selection_type;
  if (selection == "vertical") return kernel::vertical_edges(solid);
  if (selection == "horizontal") return non_vertical_edges(solid);
  if (selection == "selected") {
    nothing_selected = true;
    return {};
  }
  // Any other selection text takes every edge of the solid.
  return kernel::indexed_edges(solid);
}

}  // namespace

const FieldTable<FilletParams>& FilletParams::fields() {
  static const FieldTable<FilletParams> table = blend_fields<FilletParams>();
  return table;
}

const FieldTable<ChamferParams>& ChamferParams::fields() {
  static const FieldTable<ChamferParams> table = blend_fields<ChamferParams>();
  return table;
}

EdgeBlendFeature::EdgeBlendFeature(std::string name_, FeatureType type, Value parameters_, std::string id,
                                   kernel::EdgeBlend kind)
    : BaseFeature(std::move(name_), type, std::move(parameters_), std::move(id)), kind_(kind) {}

// Runs one blend under the kernel guard and returns it only if it is a valid change of the input.
// A kernel failure and an invalid result both give nullopt, and the failure text is dropped, so
// callers must find the reason themselves.
std::optional<TopoDS_Shape> EdgeBlendFeature::try_blend(const TopoDS_Shape& solid,
                                                        const std::vector<TopoDS_Edge>& edges,
                                                        double size) const {
  TopoDS_Shape result;
  bool valid = false;
  auto failure = kernel::run_guarded([&] {
    result = kernel::blend_edges(kind_, solid, edges, size);
    valid = kernel::is_valid_change(solid, result);
  });
  if (failure || !valid) return std::nullopt;
  return result;
}

bool EdgeBlendFeature::compute(ModelingContext& context) {
  const BlendSettings settings = stored_settings();
  const double size = settings.size;
  const std::string size_text = format_general(size);
  auto say = [&](Message which, const std::string& error = {}) { return message(which, size_text, error); };

  // Written as a negation so that NaN is rejected too; a test for size <= 0 would let it through.
  if (!(size > 0)) return fail(say(Message::Size));
  const std::optional<std::string> body = body_or_last(context, settings.body_name);
  if (!body) return fail(say(Message::NoBodies));
  const std::string body_name = *body;
  const TopoDS_Shape solid = *context.bodies.find(body_name);

  std::vector<TopoDS_Edge> edges;
  bool nothing_selected = false;
  if (auto failure = kernel::run_guarded([&] { edges = select_edges(solid, settings, nothing_selected); }))
    return fail(say(Message::Apply, *failure));
  // Must be tested before the empty check, because this case also returns no edges and would
  // otherwise get the other message.
  if (nothing_selected) return fail(say(Message::NothingSelected));
  if (edges.empty()) return fail(say(Message::NoMatchingEdges));

  if (auto result = try_blend(solid, edges, size)) {
    context.bodies.set(body_name, *result);
    return true;
  }
  // With a single edge, the one-by-one attempt would only repeat the operation that has just
  // failed.
  if (edges.size() < 2) return fail(say(Message::TooLarge));

  // Each single blend yields a new shape, in which the original edge objects may no longer occur.
  // Midpoint and length are therefore measured up front on the untouched solid and used to find
  // each edge again.
  std::vector<kernel::EdgeSignature> signatures;
  auto unmeasurable = kernel::run_guarded([&] {
    for (const TopoDS_Edge& edge : edges) signatures.push_back(kernel::edge_signature(edge));
  });
  if (unmeasurable) return fail(say(Message::TooLarge));

  TopoDS_Shape current = solid;
  std::size_t done = 0;
  for (const kernel::EdgeSignature& signature : signatures) {
    std::optional<TopoDS_Edge> match;
    if (auto failure = kernel::run_guarded(
            [&] { match = kernel::match_edge_on_solid(current, signature.midpoint, signature.length); }))
      return fail(say(Message::Apply, *failure));
    // Stopping early leaves done below the signature count, which discards the partial shape. If
    // the second of three edges fails, done is 1, not 3, and control goes on to the diagnosis.
    if (!match) break;
    std::optional<TopoDS_Shape> next = try_blend(current, {*match}, size);
    if (!next) break;
    current = *next;
    ++done;
  }
  if (done == signatures.size() && kernel::is_valid(current)) {
    context.bodies.set(body_name, current);
    return true;
  }

  // Each edge is tried alone on the original solid and the result thrown away. If one fails by
  // itself, the size is too large for it; if all succeed, the conflict lies between the blends, so
  // overlap is reported.
  for (const TopoDS_Edge& edge : edges)
    if (!try_blend(solid, {edge}, size)) return fail(say(Message::TooLarge));
  return fail(say(Message::Overlap));
}

// The size arrives already formatted by compute, and error is filled only for Apply; the first
// four messages use neither.
std::string FilletFeature::message(Message which, const std::string& r, const std::string& error) const {
  switch (which) {
    case Message::Size: return "Fillet radius must be greater than 0 mm.";
    case Message::NoBodies: return "No bodies available to fillet.";
    case Message::NothingSelected: return "No edges selected to fillet.";
    case Message::NoMatchingEdges: return "No matching edges found to fillet.";
    case Message::Overlap:
      return "Cannot create " + r +
             " mm fillets on the selected edges at the same time: the opposing or adjacent fillets overlap and "
             "consume the face between them. Try a smaller radius or filleting the edges separately.";
    case Message::TooLarge:
      return "Cannot create " + r +
             " mm fillet on the selected edge(s): the radius is too large for the adjacent face width or "
             "conflicts with opposing geometry. Try reducing the fillet radius.";
    case Message::Apply:
      return "Cannot apply " + r + " mm fillet: " + error +
             ". Try reducing the fillet radius or selecting compatible edges.";
  }
  return {};
}

// Covers the same cases as the fillet version, so a new Message value needs a sentence in both;
// one without a case falls through to the empty text at the end.
std::string ChamferFeature::message(Message which, const std::string& d, const std::string& error) const {
  switch (which) {
    case Message::Size: return "Chamfer distance must be greater than 0 mm.";
    case Message::NoBodies: return "No bodies available to chamfer.";
    case Message::NothingSelected: return "No edges selected to chamfer.";
    case Message::NoMatchingEdges: return "No matching edges found to chamfer.";
    case Message::Overlap:
      return "Cannot create " + d +
             " mm chamfers on the selected edges simultaneously: the opposing or adjacent chamfers overlap and "
             "consume the face between them. Try a smaller chamfer distance.";
    case Message::TooLarge:
      return "Cannot create " + d +
             " mm chamfer on the selected edge(s): the distance is too large for the adjacent face width or "
             "conflicts with opposing geometry. Try reducing the chamfer distance.";
    case Message::Apply: return "Cannot apply " + d + " mm chamfer: " + error + ". Try reducing the chamfer distance.";
  }
  return {};
}

}  // namespace corvalen
