/*
 * Builds boundary topology from the bottom up: vertices, then edges, then faces put into shells,
 * then shells put into solids. Each stage finds the shapes it needs by index in the vectors of
 * `made` that an earlier stage filled, so the order of the stages is fixed. The mesh, edges, parts
 * and solids must describe the same mesh, because their indices are used together without a check.
 */
#include "core/kernel/mesh_solid.h"

#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>


#include <utility>

#include "core/progress.h"

namespace corvalen::kernel {
namespace {

gp_Pnt point(const StlMesh& mesh, int node) {
  const auto& [x, y, z] = mesh.nodes[static_cast<std::size_t>(node)];
  return gp_Pnt(x, y, z);
}

}  // namespace

TopoDS_Shape mesh_solid(const StlMesh& mesh, const MeshEdges& edges, const MeshParts& parts,
                        const MeshSolids& solids, MeshShapes& made, double from) {
  const double tolerance = Precision::Confusion();
  // The stages share what is left of the progress: from 0.5, vertices run to 0.55, edges to 0.7
  // and faces to 1.
  const double vertex_share = from + (1.0 - from) * 0.1, edge_share = from + (1.0 - from) * 0.4;
  BRep_Builder builder;

  made.vertices.resize(mesh.nodes.size());
  ProgressSteps vertex_steps(from, vertex_share, mesh.nodes.size());
  for (std::size_t n = 0; n < mesh.nodes.size(); ++n) {
    builder.MakeVertex(made.vertices[n], point(mesh, static_cast<int>(n)), tolerance);
    vertex_steps.at(n);
  }

  made.edges.resize(edges.ends.size());
  ProgressSteps edge_steps(vertex_share, edge_share, edges.ends.size());
  for (std::size_t e = 0; e < edges.ends.size(); ++e) {
    const auto [low, high] = edges.ends[e];
    const gp_Pnt start = point(mesh, low), end = point(mesh, high);
    TopoDS_Edge& edge = made.edges[e];
    // gp_Dir is a unit vector, so the line's parameter is a length: nodes at (0,0,0) and (3,4,0)
    // give the range 0 to 5. It raises on a zero vector, so an edge's two nodes must lie apart.
    builder.MakeEdge(edge, new Geom_Line(start, gp_Dir(gp_Vec(start, end))), tolerance);
    builder.Add(edge, made.vertices[static_cast<std::size_t>(low)].Oriented(TopAbs_FORWARD));
    builder.Add(edge, made.vertices[static_cast<std::size_t>(high)].Oriented(TopAbs_REVERSED));
    builder.Range(edge, 0.0, start.Distance(end));
    edge_steps.at(e);
  }

  made.shells.resize(parts.volume.size());
  for (TopoDS_Shell& shell : made.shells) builder.MakeShell(shell);
  ProgressSteps face_steps(edge_share, 1.0, mesh.triangles.size());
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    std::array<int, 3> corners = mesh.triangles[t];
    std::array<int, 3> sides = edges.of_triangle[t];  // sides ab, bc, ca
    const auto part = static_cast<std::size_t>(parts.of_triangle[t]);
    if (solids.reversed[part]) {
      // a c b: sides ac, cb, ba are the edges of ca, bc, ab.
      std::swap(corners[1], corners[2]);
      sides = {sides[2], sides[1], sides[0]};
    }
    const gp_Pnt a = point(mesh, corners[0]), b = point(mesh, corners[1]), c = point(mesh, corners[2]);
    const gp_Vec normal = gp_Vec(a, b).Crossed(gp_Vec(a, c));
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (std::size_t s = 0; s < 3; ++s) {
      const std::size_t e = static_cast<std::size_t>(sides[s]);
      // The stored edge runs from ends[0] to ends[1]. With ends {2, 7}, a triangle going 7 to 2
      // takes it reversed; both neighbours refer to the same edge, which is what joins their
      // faces.
      const bool along = edges.ends[e][0] == corners[s];
      builder.Add(wire, made.edges[e].Oriented(along ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    wire.Closed(true);
    TopoDS_Face face;
    // The normal comes from the corners after any swap, so the plane already faces the way the
    // part is built and the face needs no reversing. A facet without area would make gp_Dir raise
    // here.
    builder.MakeFace(face, new Geom_Plane(gp_Ax3(a, gp_Dir(normal), gp_Dir(gp_Vec(a, b)))), tolerance);
    builder.Add(face, wire);
    builder.Add(made.shells[part], face);
    face_steps.at(t);
  }
  made.solids.resize(static_cast<std::size_t>(solids.count));
  for (TopoDS_Solid& solid : made.solids) builder.MakeSolid(solid);
  // Outer shells come first in their solids.
  for (std::size_t p : solids.order) {
    made.shells[p].Closed(true);
    builder.Add(made.solids[static_cast<std::size_t>(solids.solid_of_part[p])], made.shells[p]);
  }
  // No solids at all gives an empty compound, not a null shape.
  if (made.solids.size() == 1) return made.solids.front();
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  for (const TopoDS_Solid& solid : made.solids) builder.Add(compound, solid);
  return compound;
}

}  // namespace corvalen::kernel
