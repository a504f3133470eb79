#include "core/kernel/stl_export.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IMeshTools_Parameters.hxx>
#include <OSD_Path.hxx>
#include <Poly_Triangulation.hxx>
#include <RWStl.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <map>
#include <numeric>

#include "core/kernel/faceted_shape.h"
#include "core/kernel/kernel_progress.h"
#include "core/kernel/triangulation.h"
#include "core/progress.h"

namespace corvalen::kernel {
namespace {

using Point = std::array<double, 3>;

// The share of the work done once the triangles are known; writing them is the rest.
constexpr double kMeshedShare = 0.8;

double distance_squared(const Point& a, const Point& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

class NodeMerger {
 public:
  explicit NodeMerger(StlMesh& mesh) : mesh_(mesh) {}
  int node(const gp_Pnt& p) {
    const Point key{p.X(), p.Y(), p.Z()};
    auto [it, inserted] = index_.try_emplace(key, static_cast<int>(mesh_.nodes.size()));
    if (inserted) mesh_.nodes.push_back(key);
    return it->second;
  }

 private:
  StlMesh& mesh_;
  std::map<Point, int> index_;
};

std::size_t at(int n) { return static_cast<std::size_t>(n); }

// The node a node was collapsed into, following the chain (and shortening it on the way).
int root(std::vector<int>& parent, int n) {
  while (parent[at(n)] != n) n = parent[at(n)] = parent[at(parent[at(n)])];
  return n;
}

// Collapses the shortest edge of every facet without area until none is left; facets that end up
// with a repeated node vanish.
void remove_facets_without_area(StlMesh& mesh) {
  std::vector<int> parent(mesh.nodes.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<std::array<int, 3>> kept;
    kept.reserve(mesh.triangles.size());
    for (std::array<int, 3> t : mesh.triangles) {
      for (int& n : t) n = root(parent, n);
      if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
        changed = true;
        continue;
      }
      const Point& a = mesh.nodes[at(t[0])];
      const Point& b = mesh.nodes[at(t[1])];
      const Point& c = mesh.nodes[at(t[2])];
      if (!facet_without_area(a, b, c)) {
        kept.push_back(t);
        continue;
      }
      const double ab = distance_squared(a, b), bc = distance_squared(b, c), ca = distance_squared(c, a);
      const auto [from, to] = ab <= bc && ab <= ca ? std::pair(t[1], t[0]) : bc <= ca ? std::pair(t[2], t[1])
                                                                                      : std::pair(t[0], t[2]);
      parent[at(from)] = to;
      changed = true;
    }
    mesh.triangles = std::move(kept);
  }
}

}  // namespace

StlMesh export_triangles(const TopoDS_Shape& shape) {
  StlMesh mesh;
  NodeMerger merger(mesh);
  for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
    const FaceMesh face = face_mesh(TopoDS::Face(ex.Current()));
    std::vector<int> nodes;
    nodes.reserve(face.nodes.size());
    for (const gp_Pnt& p : face.nodes) nodes.push_back(merger.node(p));
    for (const auto& [a, b, c] : face.triangles)
      mesh.triangles.push_back({nodes[at(a)], nodes[at(b)], nodes[at(c)]});
  }
  remove_facets_without_area(mesh);
  return mesh;
}

bool write_stl(const TopoDS_Shape& shape, const std::string& path, double deflection, double angle) {
  report_progress(0.0);
  StlMesh mesh;
  FacetedShape faceted;
  if (faceted_shape(shape, faceted)) {
    // A body made from a mesh: its facets are the triangles, and the mesher has nothing to add.
    mesh = std::move(faceted.mesh);
    remove_facets_without_area(mesh);
  } else {
    IMeshTools_Parameters parameters;
    parameters.Deflection = deflection;
    parameters.Angle = angle;
    parameters.InParallel = Standard_True;
    // The mesh goes on a copy of the faces, so that the export never changes the body it writes (nor
    // races with a reader of its faces on another thread).
    const TopoDS_Shape own = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
    Handle(KernelProgress) meshing = new KernelProgress(0.0, kMeshedShare);
    BRepMesh_IncrementalMesh(own, parameters, meshing->Start());
    if (progress_cancelled()) return false;
    mesh = export_triangles(own);
  }
  report_progress(kMeshedShare);
  if (mesh.triangles.empty() || progress_cancelled()) return false;
  Handle(Poly_Triangulation) triangulation = new Poly_Triangulation(static_cast<int>(mesh.nodes.size()),
                                                                    static_cast<int>(mesh.triangles.size()), false);
  for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
    const auto& [x, y, z] = mesh.nodes[i];
    triangulation->SetNode(static_cast<int>(i) + 1, gp_Pnt(x, y, z));
  }
  for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
    const auto& [a, b, c] = mesh.triangles[i];
    triangulation->SetTriangle(static_cast<int>(i) + 1, Poly_Triangle(a + 1, b + 1, c + 1));
  }
  Handle(KernelProgress) writing = new KernelProgress(kMeshedShare, 1.0);
  return RWStl::WriteBinary(triangulation, OSD_Path(path.c_str()), writing->Start()) && !progress_cancelled();
}

}  // namespace corvalen::kernel
