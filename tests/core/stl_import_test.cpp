// STL files as the import feature reads them: small meshes made here, each against the volume it
// encloses or the sentence that refuses it.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/kernel/booleans.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/stl_export.h"
#include "import_checks.h"
#include "stl_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

using testing::StlFacet;

std::vector<StlFacet> joined(std::vector<StlFacet> a, const std::vector<StlFacet>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<StlFacet> reversed(std::vector<StlFacet> facets) {
  for (StlFacet& f : facets)
    for (int k = 0; k < 3; ++k) std::swap(f[static_cast<std::size_t>(3 + k)], f[static_cast<std::size_t>(6 + k)]);
  return facets;
}

std::vector<StlFacet> without(std::vector<StlFacet> facets, std::size_t first, std::size_t count) {
  facets.erase(facets.begin() + static_cast<std::ptrdiff_t>(first),
               facets.begin() + static_cast<std::ptrdiff_t>(first + count));
  return facets;
}

// A corner moved by one unit in the last place of its float, as a writer that rounds each facet's
// corners on its own leaves it; the ASCII form at six digits shows both as one point.
std::vector<StlFacet> one_ulp_apart(std::vector<StlFacet> facets) {
  facets[3][6] = std::nextafter(facets[3][6], 100.0f);
  return facets;
}

// A square of side 10 closed by a second pair of facets on the other diagonal: closed, and flat.
const std::vector<StlFacet> kFlatPillow = {
    {0, 0, 0, 10, 0, 0, 10, 10, 0}, {0, 0, 0, 10, 10, 0, 0, 10, 0},
    {10, 0, 0, 0, 0, 0, 0, 10, 0}, {10, 0, 0, 0, 10, 0, 10, 10, 0}};

struct StlCase {
  const char* label;
  std::string bytes;
  double volume;           // when the import succeeds
  const char* refusal;     // otherwise the sentence after "STL file '<path>' "
  int solids = 1;
  const char* note = nullptr;  // the import's one note, after "STL file '<path>' "
};

class StlImport : public ::testing::TestWithParam<StlCase> {};

TEST_P(StlImport, GivesTheVolumeOrTheRefusal) {
  const StlCase& c = GetParam();
  testing::TempDir dir;
  const std::string path = dir.file(std::string(c.label) + ".stl");
  testing::write_text(path, c.bytes);
  Document doc;
  const std::string file = "STL file '" + path + "' ";
  const BaseFeature& feature = testing::check_import(doc, path, file, c.refusal, c.solids, c.volume);
  if (c.refusal) return;
  // The kernel's own integration of the body: a cavity built facing the wrong way would add to it.
  if (const TopoDS_Shape* body = doc.bodies.find("Import: part 1")) {
    GProp_GProps integrated;
    BRepGProp::VolumeProperties(*body, integrated);
    EXPECT_NEAR(integrated.Mass(), c.volume, 1e-6 * c.volume);
  }
  EXPECT_EQ(feature.notes, c.note ? std::vector<std::string>{file + c.note} : std::vector<std::string>{});
}

std::vector<StlFacet> moved(std::vector<StlFacet> facets, float dx, float dy, float dz) {
  for (StlFacet& f : facets)
    for (std::size_t i = 0; i < 3; ++i) {
      f[3 * i] += dx;
      f[3 * i + 1] += dy;
      f[3 * i + 2] += dz;
    }
  return facets;
}

const std::vector<StlFacet> kCube = testing::cube_facets(10);
// A cube of side 30 around kCube, which faces inward inside it as a cavity.
const std::vector<StlFacet> kHollowOuter = moved(testing::cube_facets(30), -10, -10, -10);
const std::vector<StlFacet> kHollowCube = joined(kHollowOuter, reversed(kCube));

// kCube with its front side (y = 0) fanned from corners on its bottom edge, and the facets without
// area that close the mesh along that edge: each runs from one end of the edge to the other and back
// through a corner between them, a T-junction once it is dropped.
std::vector<StlFacet> cube_with_slivers(const std::vector<float>& between) {
  std::vector<StlFacet> facets = without(kCube, 4, 2);
  std::vector<float> xs = {0};
  xs.insert(xs.end(), between.begin(), between.end());
  xs.push_back(10);
  const std::size_t last = between.size();
  for (std::size_t i = 0; i < last; ++i) facets.push_back({xs[i], 0, 0, xs[i + 1], 0, 0, 0, 0, 10});
  facets.push_back({xs[last], 0, 0, 10, 0, 0, 10, 0, 10});
  facets.push_back({xs[last], 0, 0, 10, 0, 10, 0, 0, 10});
  for (std::size_t i = 1; i <= last; ++i) facets.push_back({xs[i - 1], 0, 0, 10, 0, 0, xs[i], 0, 0});
  return facets;
}
const std::vector<StlFacet> kTwoCubesOnAnEdge = joined(kCube, [] {
  // The second cube spans x 10..20, y 10..20: it meets the first along the edge x = y = 10.
  std::vector<StlFacet> facets = testing::cube_facets(10, 10);
  for (StlFacet& f : facets)
    for (int i = 0; i < 3; ++i) f[static_cast<std::size_t>(3 * i + 1)] += 10;
  return facets;
}());

// The cube of side 10 with each square side cut into n x n squares of two facets each, facing outward.
std::vector<StlFacet> gridded_cube(int n) {
  std::vector<StlFacet> facets;
  const float step = 10.0f / static_cast<float>(n);
  // Each side as an origin and two directions whose cross product points outward.
  struct Side {
    std::array<float, 3> origin, u, v;
  };
  const Side sides[] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},   {{0, 0, 10}, {1, 0, 0}, {0, 1, 0}},
                        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, 10, 0}, {0, 0, 1}, {1, 0, 0}},
                        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{10, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (const Side& side : sides)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const auto at = [&](int di, int dj) {
          std::array<float, 3> p{};
          for (std::size_t k = 0; k < 3; ++k)
            p[k] = side.origin[k] + step * (static_cast<float>(i + di) * side.u[k] + static_cast<float>(j + dj) * side.v[k]);
          return p;
        };
        const auto facet = [](const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c) {
          return StlFacet{a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
        };
        facets.push_back(facet(at(0, 0), at(1, 0), at(1, 1)));
        facets.push_back(facet(at(0, 0), at(1, 1), at(0, 1)));
      }
  return facets;
}

// Every tenth facet turned round (the first, the eleventh, ...).
std::vector<StlFacet> one_in_ten_turned(std::vector<StlFacet> facets) {
  for (std::size_t i = 0; i < facets.size(); i += 10) facets[i] = reversed({facets[i]}).front();
  return facets;
}

// A closed mesh whose facets cannot all agree: the six-corner triangulation of the projective plane.
std::vector<StlFacet> projective_plane() {
  const std::array<std::array<float, 3>, 6> p = {{{0, 0, 0}, {10, 0, 1}, {3, 9, 2}, {-4, 5, 7}, {6, -3, 8}, {2, 4, -6}}};
  const int faces[10][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 1},
                            {1, 2, 4}, {2, 3, 5}, {3, 4, 1}, {4, 5, 2}, {5, 1, 3}};
  std::vector<StlFacet> facets;
  for (const auto& f : faces) {
    const auto &a = p[static_cast<std::size_t>(f[0])], &b = p[static_cast<std::size_t>(f[1])],
               &c = p[static_cast<std::size_t>(f[2])];
    facets.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
  }
  return facets;
}

// A square pyramid of base 6 x 6 and height 2 whose base is cut along x = 0 into two halves fanned from
// different corners on that line (y = 2 on the left, y = 4 on the right), closed by two facets without
// area back to back along it, as some writers leave a polyhedron's seam.
std::vector<StlFacet> back_to_back_slivers() {
  using C = std::array<float, 3>;
  const C a{0, 0, 0}, b{0, 6, 0}, m{0, 2, 0}, n{0, 4, 0}, l0{-3, 0, 0}, l1{-3, 6, 0}, r0{3, 0, 0}, r1{3, 6, 0},
      apex{0, 3, -2};
  const auto f = [](const C& x, const C& y, const C& z) { return StlFacet{x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]}; };
  return {f(l0, a, m),   f(l0, m, b),    f(l0, b, l1),   f(r0, r1, b),  f(r0, b, n),   f(r0, n, a),
          f(b, m, a),    f(a, n, b),     f(a, l0, apex), f(r0, a, apex), f(r1, r0, apex), f(b, r1, apex),
          f(l1, b, apex), f(l0, l1, apex)};
}

// kHollowOuter with a cavity of side 10 against its top wall, listed top first: the cavity's first facet
// lies on the outer shell. The cavity faces inward, or outward as some writers leave it.
std::vector<StlFacet> cavity_against_the_top(bool inward) {
  std::vector<StlFacet> cavity = moved(kCube, 0, 0, 10);
  if (inward) cavity = reversed(cavity);
  std::rotate(cavity.begin(), cavity.begin() + 2, cavity.end());
  return joined(kHollowOuter, cavity);
}

// The facets turned by `degrees` about the axis (1, 2, 3), as a part placed at an angle is written.
std::vector<StlFacet> tilted(std::vector<StlFacet> facets, double degrees) {
  const double angle = degrees * M_PI / 180, c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double length = std::sqrt(14.0), x = 1 / length, y = 2 / length, z = 3 / length;
  const double m[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                          {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                          {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  for (StlFacet& f : facets)
    for (std::size_t i = 0; i < 3; ++i) {
      const double p[3] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
      for (std::size_t k = 0; k < 3; ++k) f[3 * i + k] = static_cast<float>(m[k][0] * p[0] + m[k][1] * p[1] + m[k][2] * p[2]);
    }
  return facets;
}

// A sphere of `bands` bands from pole to pole, each of 2 * `bands` sectors, facing outward.
std::vector<StlFacet> sphere_facets(double radius, int bands) {
  const auto at = [&](int i, int j) -> std::array<float, 3> {
    if (i == 0 || i == bands) return {0, 0, static_cast<float>(i == 0 ? radius : -radius)};
    const double theta = M_PI * i / bands, phi = M_PI * (j % (2 * bands)) / bands;
    return {static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
            static_cast<float>(radius * std::sin(theta) * std::sin(phi)), static_cast<float>(radius * std::cos(theta))};
  };
  const auto f = [](const std::array<float, 3>& a, const std::array<float, 3>& b, const std::array<float, 3>& c) {
    return StlFacet{a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
  };
  std::vector<StlFacet> facets;
  for (int i = 0; i < bands; ++i)
    for (int j = 0; j < 2 * bands; ++j) {
      if (i > 0) facets.push_back(f(at(i, j), at(i + 1, j + 1), at(i, j + 1)));
      if (i < bands - 1) facets.push_back(f(at(i, j), at(i + 1, j), at(i + 1, j + 1)));
    }
  return facets;
}

// The volume the facets enclose as written (in floats), by the divergence theorem.
double enclosed(const std::vector<StlFacet>& facets) {
  double sum = 0;
  for (const StlFacet& f : facets) {
    const auto c = [&f](std::size_t i) { return static_cast<double>(f[i]); };
    sum += c(0) * (c(4) * c(8) - c(5) * c(7)) - c(1) * (c(3) * c(8) - c(5) * c(6)) + c(2) * (c(3) * c(7) - c(4) * c(6));
  }
  return sum / 6;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, StlImport,
    ::testing::Values(
        StlCase{"cube", testing::ascii_stl(kCube), 1000, nullptr},
        StlCase{"cube_binary", testing::binary_stl("cube", kCube), 1000, nullptr},
        StlCase{"every_facet_twice", testing::binary_stl("", joined(kCube, kCube)), 1000, nullptr},
        StlCase{"facing_inward", testing::ascii_stl(reversed(kCube)), 1000, nullptr},
        StlCase{"two_cubes_apart", testing::binary_stl("", joined(kCube, testing::cube_facets(10, 20))), 2000, nullptr,
                2},
        StlCase{"cube_with_a_cavity", testing::binary_stl("", kHollowCube), 26000, nullptr},
        StlCase{"cavity_listed_first", testing::binary_stl("", joined(reversed(kCube), kHollowOuter)), 26000, nullptr},
        StlCase{"cavity_facing_outward", testing::ascii_stl(joined(kHollowOuter, kCube)), 26000, nullptr},
        StlCase{"hollow_cube_facing_inward", testing::ascii_stl(reversed(kHollowCube)), 26000, nullptr},
        StlCase{"two_hollow_cubes_apart", testing::binary_stl("", joined(kHollowCube, moved(kHollowCube, 40, 0, 0))),
                52000, nullptr, 2},
        // 30^3 less a cavity of 20^3, with the 10^3 cube inside the cavity: two solids.
        StlCase{"island_in_a_cavity",
                testing::binary_stl("", joined(kHollowOuter, joined(reversed(moved(testing::cube_facets(20), -5, -5, -5)),
                                                                    kCube))),
                20000, nullptr, 2},
        StlCase{"sliver_closing_a_t_junction", testing::ascii_stl(cube_with_slivers({5})), 1000, nullptr},
        StlCase{"slivers_on_one_edge", testing::binary_stl("", cube_with_slivers({3, 7})), 1000, nullptr},
        StlCase{"slivers_on_a_cavity",
                testing::binary_stl("", joined(kHollowOuter, reversed(cube_with_slivers({2.5f, 5, 7.5f})))), 26000,
                nullptr},
        StlCase{"binary_corner_one_ulp_apart", testing::binary_stl("", one_ulp_apart(kCube)), 1000, nullptr},
        StlCase{"ascii_twin_of_it", testing::ascii_stl(one_ulp_apart(kCube)), 1000, nullptr},
        StlCase{"sliver_facet_dropped",
                testing::binary_stl("", joined(kCube, {{0, 0, 0, 5, 0, 0, 10, 0, 0}})), 1000, nullptr},
        StlCase{"open_top", testing::ascii_stl(without(kCube, 2, 2)), 0,
                "describes an open mesh: 4 edges belong to one facet only."},
        StlCase{"one_triangle", testing::ascii_stl({kCube[0]}), 0,
                "describes an open mesh: 3 edges belong to one facet only."},
        StlCase{"two_triangles", testing::binary_stl("", {kCube[0], kCube[2]}), 0,
                "describes an open mesh: 6 edges belong to one facet only."},
        StlCase{"only_collinear", testing::ascii_stl({{0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 0, 3, 0, 0, 1}}), 0,
                "holds no facet with an area."},
        StlCase{"two_cubes_on_an_edge", testing::binary_stl("", kTwoCubesOnAnEdge), 0,
                "describes a non-manifold mesh: 1 edge is shared by more than two facets."},
        StlCase{"cavity_against_the_top", testing::binary_stl("", cavity_against_the_top(true)), 26000, nullptr},
        StlCase{"outward_cavity_against_the_top", testing::binary_stl("", cavity_against_the_top(false)), 26000,
                nullptr},
        StlCase{"one_facet_flipped", testing::ascii_stl(joined(without(kCube, 0, 1), reversed({kCube[0]}))), 1000,
                nullptr, 1, "has 1 facet that faces against the rest of its shell: the body turns it round."},
        StlCase{"one_in_ten_flipped", testing::binary_stl("", one_in_ten_turned(gridded_cube(3))), 1000, nullptr, 1,
                "has 11 facets that face against the rest of their shell: the body turns them round."},
        // Facing inward but for a few: the few are turned, then the whole faces outward.
        StlCase{"inward_but_one_in_ten", testing::ascii_stl(reversed(one_in_ten_turned(gridded_cube(3)))), 1000,
                nullptr, 1, "has 11 facets that face against the rest of their shell: the body turns them round."},
        StlCase{"cavity_one_in_ten_flipped",
                testing::binary_stl("", joined(kHollowOuter, reversed(one_in_ten_turned(gridded_cube(3))))), 26000,
                nullptr, 1, "has 11 facets that face against the rest of their shell: the body turns them round."},
        StlCase{"no_way_to_agree", testing::ascii_stl(projective_plane()), 0,
                "describes a mesh whose facets face opposite ways: 4 edges are run the same way by both of its "
                "facets."},
        StlCase{"normals_against_the_winding", testing::ascii_stl(kHollowCube, -1), 26000, nullptr},
        StlCase{"outward_cavity_normals_inward", testing::ascii_stl(joined(kHollowOuter, kCube), -1), 26000, nullptr},
        StlCase{"tilted_hollow_cube", testing::binary_stl("", tilted(kHollowCube, 37)), enclosed(tilted(kHollowCube, 37)),
                nullptr},
        StlCase{"tilted_cavity_facing_outward", testing::binary_stl("", tilted(joined(kHollowOuter, kCube), 37)),
                enclosed(tilted(kHollowCube, 37)), nullptr},
        // as a machine's coordinates place it, far from the origin
        StlCase{"hollow_cube_far_out", testing::binary_stl("", moved(kHollowCube, 120000, -250000, 60000)), 26000,
                nullptr},
        StlCase{"cavity_a_thousandth_from_the_wall",
                testing::binary_stl("", joined(kHollowOuter, reversed(moved(kCube, 0, 0, 9.999f)))), 26000, nullptr},
        StlCase{"two_cavities",
                testing::binary_stl("", joined(kHollowOuter, joined(reversed(testing::cube_facets(5, -5)),
                                                                    moved(testing::cube_facets(5), 10, 10, 10)))),
                26750, nullptr},
        // 30^3 less 20^3, the 10^3 island in that cavity less its own cavity of 4^3.
        StlCase{"cavity_in_an_island_in_a_cavity",
                testing::binary_stl("", joined(joined(kHollowOuter, reversed(moved(testing::cube_facets(20), -5, -5, -5))),
                                               joined(kCube, reversed(moved(testing::cube_facets(4), 3, 3, 3))))),
                19936, nullptr, 2},
        StlCase{"spherical_cavity",
                testing::binary_stl("", joined(moved(testing::cube_facets(60), -30, -30, -30), reversed(sphere_facets(20, 24)))),
                216000 - enclosed(sphere_facets(20, 24)), nullptr},
        StlCase{"hollow_ball", testing::binary_stl("", joined(sphere_facets(30, 32), reversed(sphere_facets(25, 32)))),
                enclosed(sphere_facets(30, 32)) - enclosed(sphere_facets(25, 32)), nullptr},
        StlCase{"hollow_ball_cavity_outward", testing::binary_stl("", joined(sphere_facets(25, 32), sphere_facets(30, 32))),
                enclosed(sphere_facets(30, 32)) - enclosed(sphere_facets(25, 32)), nullptr},
        StlCase{"back_to_back_slivers", testing::ascii_stl(back_to_back_slivers()), 24, nullptr},
        StlCase{"flat_and_closed", testing::ascii_stl(kFlatPillow), 0, "encloses no volume."}),
    [](const ::testing::TestParamInfo<StlCase>& param) { return std::string(param.param.label); });

struct UnreadableCase {
  const char* label;
  std::string bytes;
  const char* reason;  // the sentence after "Could not read STL file: <path>. "
};

class UnreadableStl : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableStl, IsRefusedWithTheReason) {
  testing::TempDir dir;
  const std::string path = dir.file(std::string(GetParam().label) + ".stl");
  testing::write_text(path, GetParam().bytes);
  Document doc;
  testing::check_import(doc, path, "Could not read STL file: " + path + ". ", GetParam().reason, 0, 0);
}

std::string with_vertex(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStl,
    ::testing::Values(
        UnreadableCase{"empty", "", "The file is empty."},
        UnreadableCase{"nan_vertex", with_vertex(testing::ascii_stl(kCube), "vertex 10 10 0", "vertex 10 nan 0"),
                       "Facet 1 has a vertex that is not a finite number."},
        UnreadableCase{"infinite_binary_vertex",
                       testing::binary_stl("", {kCube[0], {0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 1, 0}}),
                       "Facet 2 has a vertex that is not a finite number."},
        UnreadableCase{"four_vertices", with_vertex(testing::ascii_stl(kCube), "endloop", "vertex 1 2 3\nendloop"),
                       "Facet 1 has more than three vertices."},
        UnreadableCase{"text_of_another_kind", "ply\nformat ascii 1.0\nelement vertex 8\n",
                       "The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL (it is "
                       "shorter than the 84 bytes of a binary header)."}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.label); });

// A solid made from a mesh measures by its facets' sum; the kernel's integration of the same solid
// agrees, whichever way the facets face and with a cavity inside.
TEST(StlMeshVolume, TheFacetSumAgreesWithTheKernelsIntegration) {
  testing::TempDir dir;
  const std::string sphere = dir.file("sphere.stl");
  ASSERT_TRUE(kernel::write_stl(BRepPrimAPI_MakeSphere(30).Shape(), sphere, 1.5, 0.5));
  const std::string inward = dir.file("cube_inward.stl"), hollow = dir.file("hollow.stl");
  testing::write_text(inward, testing::ascii_stl(reversed(kCube)));
  testing::write_text(hollow, testing::binary_stl("", joined(kHollowOuter, reversed(kCube))));
  for (const std::string& path : {sphere, inward, hollow}) {
    const kernel::ShapeRead read = kernel::read_stl(path);
    ASSERT_FALSE(read.shape.IsNull()) << read.error;
    GProp_GProps integrated;
    BRepGProp::VolumeProperties(read.shape, integrated);
    EXPECT_GT(integrated.Mass(), 900.0) << path;
    EXPECT_NEAR(kernel::volume(read.shape), integrated.Mass(), 1e-9 * integrated.Mass()) << path;
  }
}

// The cube's mesh has 18 edges: its 12 sides, where facets meet at 90 degrees, and the 6 diagonals of
// its square sides, where they meet flat. The display draws and picks the sides alone, and the facets
// as they are, one face record each.
TEST(StlMeshBody, DisplaysItsFacetsAndFeatureEdgesOnly) {
  testing::TempDir dir;
  const std::string path = dir.file("cube.stl");
  testing::write_text(path, testing::binary_stl("", kCube));
  Document doc;
  doc.add_feature(std::make_unique<ImportFeature>("Import: cube", ImportParams{path, {}}));
  const MeshData* mesh = doc.body_meshes.find("Import: cube 1");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangles.size(), 12u);
  EXPECT_EQ(mesh->faces_info.size(), 12u);
  EXPECT_EQ(mesh->edges.size(), 12u);
  ASSERT_EQ(mesh->edge_infos.size(), 12u);
  for (const EdgeInfo& edge : mesh->edge_infos) EXPECT_NEAR(edge.length, 10.0, 1e-9);
  EXPECT_EQ(mesh->bbox, (std::array<double, 6>{0, 0, 0, 10, 10, 10}));
  // Flat shading across each square side, none across the sides' edges.
  for (std::size_t v = 0; v < mesh->vertices.size(); ++v) {
    const auto& n = mesh->normals[v];
    EXPECT_NEAR(std::abs(n[0]) + std::abs(n[1]) + std::abs(n[2]), 1.0, 1e-6);
  }
}

}  // namespace
}  // namespace corvalen
