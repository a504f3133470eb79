/*
 * Meshes several bodies, side by side where their topology allows it. Bodies are first sorted by
 * whether they share a face or edge with another; the independent ones run in parallel and the
 * rest follow in sequence. Results and log lines are kept per body until both passes are over,
 * then the lines are written in body order.
 */
#include "core/tessellation/tessellate_bodies.h"

#include <TopExp_Explorer.hxx>

#include <unordered_map>

#include "core/kernel/guard.h"
#include "core/kernel/parallel.h"
#include "core/log.h"
#include "core/tessellation/tessellate.h"

namespace corvalen {
namespace {

// Whether each body has a face or an edge that another body has too.
std::vector<bool> shares_topology(const std::vector<NamedShape>& bodies) {
  std::unordered_map<const void*, std::size_t> owner;
  std::vector<bool> shares(bodies.size(), false);
  for (std::size_t b = 0; b < bodies.size(); ++b)
    for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE})
      for (TopExp_Explorer ex(bodies[b].second, kind); ex.More(); ex.Next()) {
        // The TShape leaves out location and orientation, so two placed copies of one shape count
        // as shared. If bodies 0 and 2 hold the same face, the entry made by 0 is found at 2 and
        // both are marked.
        const auto [it, added] = owner.emplace(ex.Current().TShape().get(), b);
        if (!added && it->second != b) shares[b] = shares[it->second] = true;
      }
  return shares;
}

}  // namespace

std::vector<std::optional<MeshData>> tessellate_bodies(const std::vector<NamedShape>& bodies, double deflection) {
  std::vector<std::optional<MeshData>> meshes(bodies.size());
  std::vector<std::vector<std::string>> logs(bodies.size());
  const auto mesh_body = [&](std::size_t b) {
    const std::string& name = bodies[b].first;
    const TopoDS_Shape& shape = bodies[b].second;
    auto failure = kernel::run_guarded([&] { meshes[b] = tessellate_solid(shape, deflection, name, logs[b]); });
    if (failure) {
      meshes[b].reset();
      logs[b].push_back("Tessellation of '" + name + "' failed: " + *failure);
    }
  };
  std::vector<bool> shares;
  if (bodies.size() > 1) shares = shares_topology(bodies);
  std::vector<std::size_t> apart, together;
  // The size test comes first because `shares` is empty for a single body, which is then meshed on
  // the calling thread.
  for (std::size_t b = 0; b < bodies.size(); ++b) (bodies.size() > 1 && !shares[b] ? apart : together).push_back(b);
  kernel::for_each_index(apart.size(), [&](std::size_t i) { mesh_body(apart[i]); });
  for (std::size_t b : together) mesh_body(b);
  for (const std::vector<std::string>& lines : logs)
    for (const std::string& line : lines) log_line(line);
  return meshes;
}

}  // namespace corvalen
