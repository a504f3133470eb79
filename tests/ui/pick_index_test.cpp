// Picks through the index answer what the exhaustive picks answer: the same face (and t) and the same
// edge over a table of rays and mouse positions on the five samples and on an imported-style body of
// 1 M triangles with a hole; the trees are built once per mesh and again when a mesh is replaced.
#include <gtest/gtest.h>

#include <functional>

#include "core/sample_projects/sample_projects.h"
#include "support/triangle_soup.h"
#include "ui/viewport/pick_index.h"

namespace corvalen::ui {
namespace {

Vec3 centroid(const FaceInfo& face, std::size_t triangle = 0) {
  Vec3 sum{0, 0, 0};
  for (std::uint32_t corner : face.triangles[triangle]) sum = sum + to_vec3(face.vertices[corner]);
  return (1.0 / 3.0) * sum;
}

Vec3 unit(const Vec3& v) { return (1.0 / length(v)) * v; }

Ray ray_towards(const Vec3& point, const Vec3& direction, double back = 400.0) {
  const Vec3 d = unit(direction), o = point - back * d;
  return Ray{{static_cast<float>(o[0]), static_cast<float>(o[1]), static_cast<float>(o[2])},
             {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])}};
}

struct Box {
  Vec3 lo, hi;
  Vec3 centre() const { return 0.5 * (lo + hi); }
  double diagonal() const { return length(hi - lo); }
};

Box bounds(const OrderedMap<MeshData>& meshes) {
  Box box{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}};
  for (const auto& [name, mesh] : meshes)
    for (int k = 0; k < 3; ++k) {
      box.lo[k] = std::min(box.lo[k], mesh.bbox[k]);
      box.hi[k] = std::max(box.hi[k], mesh.bbox[k + 3]);
    }
  return box;
}

// The kinds of rays, each built from the meshes: through faces, through points of edges (where two
// faces meet at equal t), grazing along a face's plane, missing the body, and down the middle of the
// body's bounds (through the imported plate's hole).
using RayKind = std::function<std::vector<Ray>(const OrderedMap<MeshData>&)>;

// `per_kind` faces or edges are sampled for each kind.
std::vector<std::pair<std::string, RayKind>> ray_kinds(std::size_t per_kind) {
  const std::vector<Vec3> directions{{0, 0, -1}, {0.3, -0.4, -1}, {-1, 0.2, -0.3}, {0.5, 1, 0.2}};
  return {
      {"through faces",
       [directions, per_kind](const OrderedMap<MeshData>& meshes) {
         std::vector<Ray> rays;
         for (const auto& [name, mesh] : meshes)
           for (std::size_t f = 0; f < mesh.faces_info.size(); f += 1 + mesh.faces_info.size() / per_kind) {
             const FaceInfo& face = mesh.faces_info[f];
             if (face.triangles.empty()) continue;
             for (const Vec3& d : directions) rays.push_back(ray_towards(centroid(face), d));
           }
         return rays;
       }},
      {"along edges",
       [directions, per_kind](const OrderedMap<MeshData>& meshes) {
         std::vector<Ray> rays;
         for (const auto& [name, mesh] : meshes)
           for (std::size_t e = 0; e < mesh.edge_infos.size(); e += 1 + mesh.edge_infos.size() / per_kind) {
             const Polyline& line = mesh.edge_infos[e].polyline;
             if (line.size() < 2) continue;
             const Vec3 mid = 0.5 * (to_vec3(line[0]) + to_vec3(line[1]));
             for (const Vec3& d : directions) rays.push_back(ray_towards(mid, d));
             rays.push_back(ray_towards(to_vec3(line[0]), {0.1, 0.2, -1}));  // through a corner
           }
         return rays;
       }},
      {"grazing",
       [per_kind](const OrderedMap<MeshData>& meshes) {
         std::vector<Ray> rays;
         for (const auto& [name, mesh] : meshes)
           for (std::size_t f = 0; f < mesh.faces_info.size(); f += 1 + mesh.faces_info.size() / per_kind) {
             const FaceInfo& face = mesh.faces_info[f];
             if (face.triangles.empty()) continue;
             const auto& t = face.triangles[0];
             const Vec3 along = to_vec3(face.vertices[t[1]]) - to_vec3(face.vertices[t[0]]);
             const Vec3 normal = unit(cross(along, to_vec3(face.vertices[t[2]]) - to_vec3(face.vertices[t[0]])));
             rays.push_back(ray_towards(centroid(face), along));  // in the face's plane
             rays.push_back(ray_towards(centroid(face), along + 1e-4 * length(along) * normal));
             rays.push_back(ray_towards(centroid(face), along - 1e-3 * length(along) * normal));
           }
         return rays;
       }},
      {"missing",
       [](const OrderedMap<MeshData>& meshes) {
         const Box box = bounds(meshes);
         const double far = box.diagonal() + 10.0;
         return std::vector<Ray>{ray_towards(box.centre() + Vec3{far, 0, 0}, {0, 0, -1}),
                                 ray_towards(box.centre() + Vec3{0, -far, far}, {1, 0, 0}),
                                 ray_towards(box.hi + Vec3{1, 1, 1}, {1, 1, 1}, -1.0),  // pointing away
                                 ray_towards(box.centre(), {0, 0, 1}, -far)};            // starting past it
       }},
      {"inside a hole",
       [](const OrderedMap<MeshData>& meshes) {
         const Box box = bounds(meshes);
         std::vector<Ray> rays;
         for (double dx : {-2.0, 0.0, 3.0}) rays.push_back(ray_towards(box.centre() + Vec3{dx, dx / 2, 0}, {0, 0, -1}));
         rays.push_back(ray_towards(box.centre(), {0.02, 0.01, -1}));
         return rays;
       }},
  };
}

// Mouse positions `step` pixels apart over the view, from Home and from an oblique view, and on and
// beside `edge_points` edges, for the edge picks.
std::vector<std::pair<PickFrame, std::pair<double, double>>> mouse_grid(const OrderedMap<MeshData>& meshes, int step,
                                                                      std::size_t edge_points) {
  const Box box = bounds(meshes);
  std::vector<std::pair<PickFrame, std::pair<double, double>>> out;
  for (const auto& [azimuth, elevation] : std::vector<std::pair<double, double>>{{45, 30}, {-120, 70}}) {
    PickFrame frame;
    frame.modelview = camera_modelview(box.centre(), std::max(50.0, 1.8 * box.diagonal()), azimuth, elevation);
    frame.projection = perspective_matrix(kFieldOfViewDeg, 400.0 / 300.0, 1.0, 5000.0);
    frame.viewport = GlViewport{0, 0, 400, 300};
    frame.logical_height = 300;
    for (int y = step / 2; y < 300; y += step)
      for (int x = step / 3; x < 400; x += step) out.push_back({frame, {x + 0.5, y + 0.25}});
    // On edges and just beside them, where neighbours compete within the 2 pixel tie band.
    for (const auto& [name, mesh] : meshes)
      for (std::size_t e = 0; e < mesh.edge_infos.size(); e += 1 + mesh.edge_infos.size() / edge_points) {
        const Polyline& line = mesh.edge_infos[e].polyline;
        if (line.size() < 2) continue;
        if (auto p = world_to_screen(frame, 0.5 * (to_vec3(line[0]) + to_vec3(line[1])))) {
          out.push_back({frame, {(*p)[0], (*p)[1]}});
          out.push_back({frame, {(*p)[0] + 1.5, (*p)[1] - 0.75}});
        }
      }
  }
  return out;
}

void expect_same_picks(const OrderedMap<MeshData>& meshes, const std::string& name, std::size_t per_kind, int step,
                       std::size_t edge_points) {
  PickIndex index;
  int face_hits = 0, rays = 0;
  for (const auto& [kind, make] : ray_kinds(per_kind))
    for (const Ray& ray : make(meshes)) {
      ++rays;
      const std::optional<FaceHit> expected = pick_face(ray, meshes), got = index.pick_face(ray, meshes);
      ASSERT_EQ(got.has_value(), expected.has_value()) << name << ", " << kind << " ray " << rays;
      if (!expected) continue;
      ++face_hits;
      EXPECT_EQ(got->body_name, expected->body_name) << name << ", " << kind;
      EXPECT_EQ(got->face, expected->face) << name << ", " << kind << ": face " << expected->face->face_idx;
      EXPECT_EQ(got->t, expected->t) << name << ", " << kind;
    }
  EXPECT_GT(face_hits, rays / 4) << name;  // the table hits something
  int edge_hits = 0;
  for (const auto& [frame, mouse] : mouse_grid(meshes, step, edge_points)) {
    const std::optional<EdgeRef> expected = pick_edge(frame, mouse.first, mouse.second, meshes);
    EXPECT_EQ(index.pick_edge(frame, mouse.first, mouse.second, meshes), expected)
        << name << " at " << mouse.first << ", " << mouse.second;
    edge_hits += expected.has_value();
  }
  EXPECT_GT(edge_hits, 0) << name;
  EXPECT_EQ(index.trees_built(), 2 * static_cast<int>(meshes.size())) << name;  // once per body and kind
}

TEST(PickIndex, SamePicksAsTheExhaustiveSearchOnEverySample) {
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    Document document;
    sample.builder(document);
    ASSERT_FALSE(document.body_meshes.empty()) << sample.id;
    expect_same_picks(document.body_meshes, sample.id, 40, 20, 40);
  }
}

TEST(PickIndex, SamePicksAsTheExhaustiveSearchOnAMillionTriangles) {
  test::SoupPlate plate;
  plate.cells = 708;  // 2 x 708 x 708 = 1,002,528 triangles less the hole's
  plate.hole = true;
  OrderedMap<MeshData> meshes;
  meshes.set("Body 1", test::triangle_soup(plate));
  ASSERT_GT(meshes.begin()->second.triangles.size(), 900000u);
  // Fewer rays and mouse positions: the exhaustive search takes a while on a million triangles.
  expect_same_picks(meshes, "imported plate", 6, 150, 3);
}

TEST(PickIndex, TreesAreBuiltOncePerMeshAndAgainForAReplacedMesh) {
  test::SoupPlate plate;
  OrderedMap<MeshData> meshes;
  meshes.set("Body 1", test::triangle_soup(plate));
  PickIndex index;
  const Ray down = ray_towards({1.3, 2.1, 10}, {0, 0, -1});
  ASSERT_TRUE(index.pick_face(down, meshes));
  ASSERT_TRUE(index.pick_face(down, meshes));
  EXPECT_EQ(index.trees_built(), 1);

  plate.centre = {0, 0, 50};  // replaced without a word: the index notices the new records
  meshes.set("Body 1", test::triangle_soup(plate));
  const std::optional<FaceHit> moved = index.pick_face(down, meshes);
  ASSERT_TRUE(moved);
  EXPECT_EQ(index.trees_built(), 2);
  EXPECT_EQ(moved->t, pick_face(down, meshes)->t);

  index.invalidate();
  index.pick_face(down, meshes);
  EXPECT_EQ(index.trees_built(), 3);

  // Handed on to a new map under its revision, as a recompute keeps an unchanged body's mesh.
  OrderedMap<MeshData> next;
  next.put("Body 1", std::move(*meshes.find("Body 1")), meshes.revision("Body 1"));
  ASSERT_TRUE(index.pick_face(down, next));
  EXPECT_EQ(index.trees_built(), 3);
}

}  // namespace
}  // namespace corvalen::ui
