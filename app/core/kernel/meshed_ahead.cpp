/*
 * Keeps a short process-wide list of shapes, each with the triangulation handles its faces held
 * when it was recorded. A later take removes the shape's record and compares those handles with
 * the ones the faces hold by then.
 */
#include "core/kernel/meshed_ahead.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace corvalen::kernel {
namespace {

struct Record {
  TopoDS_Shape shape;
  double deflection = 0;
  std::vector<Handle(Poly_Triangulation)> triangulations;
};

// A few imports may be read before the display meshes them (a project of several).
constexpr std::size_t kKept = 8;

std::mutex& records_mutex() {
  static std::mutex mutex;
  return mutex;
}

// Call and use this only while holding records_mutex().
std::deque<Record>& records() {
  static std::deque<Record> kept;
  return kept;
}

}  // namespace

std::vector<Handle(Poly_Triangulation)> face_triangulations(const TopoDS_Shape& shape) {
  std::vector<Handle(Poly_Triangulation)> triangulations;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    // A face without a mesh adds a null handle, so positions still match face for face. The
    // location is not needed, since only the handles are compared.
    triangulations.push_back(BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location));
  }
  return triangulations;
}

void remember_meshed_ahead(const TopoDS_Shape& shape, double deflection) {
  Record record{shape, deflection, face_triangulations(shape)};
  const std::lock_guard lock(records_mutex());
  // The newest goes first, so a shape recorded twice is found by its latest record; a ninth record
  // drops the oldest.
  records().push_front(std::move(record));
  if (records().size() > kKept) records().pop_back();
}

bool take_meshed_ahead(const TopoDS_Shape& shape, double deflection) {
  Record record;
  {
    const std::lock_guard lock(records_mutex());
    const auto found = std::find_if(records().begin(), records().end(),
                                    [&shape](const Record& r) { return r.shape.IsEqual(shape); });
    if (found == records().end()) return false;
    record = std::move(*found);
    records().erase(found);
  }
  return record.deflection == deflection && record.triangulations == face_triangulations(shape);
}

}  // namespace corvalen::kernel
