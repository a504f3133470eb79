#include "core/kernel/parallel.h"

#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

namespace corvalen::kernel {
namespace {

// The flange sample's final body has 25 faces, each on a plane or a cylinder: on two cores its
// recompute took longer with its mesh, check and records side by side than on one thread; on eight
// no less.
constexpr int kParallelFaces = 48;
constexpr std::size_t kFewThreads = 2;

// A face on a free-form surface (a loft's, a thread's) costs the mesher and the check many times what
// one on a plane or a quadric does: a shape with one goes to the pool whatever its size.
bool on_free_form_surface(const TopoDS_Face& face) {
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  if (surface.IsNull()) return false;
  switch (GeomAdaptor_Surface(surface).GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus: return false;
    default: return true;
  }
}

}  // namespace

bool worth_parallel(const TopoDS_Shape& shape) {
  if (tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) > kFewThreads) return true;
  int faces = 0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
    if (++faces >= kParallelFaces || on_free_form_surface(TopoDS::Face(it.Current()))) return true;
  return false;
}

// TBB's own loop, in chunks it sizes itself: the kernel is built on TBB and runs its parallel modes
// on the same scheduler.
void for_each_index(std::size_t count, const std::function<void(std::size_t)>& work, bool side_by_side) {
  if (!side_by_side || count == 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  if (count == 0) return;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&work](const tbb::blocked_range<std::size_t>& range) {
    for (std::size_t i = range.begin(); i != range.end(); ++i) work(i);
  });
}

}  // namespace corvalen::kernel
