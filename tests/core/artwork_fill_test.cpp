// Artwork whose outlines the kernel cannot fill as drawn: cusps, subpaths that touch or cross, joins
// that cross by a hair, drawings that branch, overlap or lie in paper space. Each file fills the
// area worked out for it from its curves, whatever the kernel makes of them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "artwork_test_files.h"
#include "core/kernel/artwork.h"
#include "core/kernel/solid_check.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using namespace testing;

struct Cubic {
  gp_XY p0, p1, p2, p3;
  gp_XY at(double t) const {
    const double s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
  }
};

// A straight side as a cubic, its control points a third of the way from each end.
Cubic straight(const gp_XY& a, const gp_XY& b) { return {a, a + (b - a) / 3, a + 2 * (b - a) / 3, b}; }

// The area a closed chain of cubics encloses, by the shoelace formula over many points of it.
double enclosed_area(const std::vector<Cubic>& outline) {
  std::vector<gp_XY> points;
  for (const Cubic& c : outline)
    for (int i = 0; i < 20000; ++i) points.push_back(c.at(i / 20000.0));
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) twice += points[i] ^ points[(i + 1) % points.size()];
  return std::fabs(twice) / 2;
}

std::string svg_outline(const std::vector<Cubic>& outline) {
  std::string d = "M" + number(outline.front().p0.X()) + "," + number(-outline.front().p0.Y());
  for (const Cubic& c : outline) {
    const gp_XY poles[] = {c.p1, c.p2, c.p3};
    for (int i = 0; i < 3; ++i) d += (i == 0 ? "C" : " ") + number(poles[i].X()) + "," + number(-poles[i].Y());
  }
  return d + "Z";
}

std::string svg_file(const std::string& d) { return "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"" + d + "\"/></svg>"; }

// Each cubic as a SPLINE entity of its own, as converters write outlines.
std::string dxf_splines(const std::vector<Cubic>& outline) {
  std::vector<std::string> entities;
  for (const Cubic& c : outline) {
    std::string e = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n74\n0\n";
    for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) e += "40\n" + number(k) + "\n";
    for (const gp_XY& p : {c.p0, c.p1, c.p2, c.p3}) e += "10\n" + number(p.X()) + "\n20\n" + number(p.Y()) + "\n";
    entities.push_back(e);
  }
  return dxf(entities);
}

// The food-apple leaf: a cubic whose second control point is its end (a cusp), and one from there
// whose first control point is its start.
const std::vector<Cubic> kCuspLeaf = {{{11, -5}, {5.38, -8.07}, {4.11, -3.78}, {4.11, -3.78}},
                                      {{4.11, -3.78}, {4.11, -3.78}, {8.2, -1.2}, {11, -5}}};

// A 10 x 10 square whose bottom side ends a hair past the corner and whose next side comes back
// across it, as outlines written by a converter do.
const std::vector<Cubic> kHairCrossing = {straight({0, 0}, {10.002, 0.0001}), straight({10.002, 0.0001}, {9.9995, -0.0005}),
                                          {{9.9995, -0.0005}, {11, 3}, {11, 7}, {10, 10}}, straight({10, 10}, {0, 10}),
                                          straight({0, 10}, {0, 0})};

struct FillCase {
  const char* name;
  std::string file;  // the fixture's name, which gives its format
  std::string text;
  double area;
  double tolerance;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

// Two discs of radius 5 whose centres are `apart`: their union by the lens between them.
double two_discs(double apart) {
  const double r = 5;
  if (apart >= 2 * r) return 2 * M_PI * r * r;
  const double lens = 2 * r * r * std::acos(apart / (2 * r)) - apart / 2 * std::sqrt(4 * r * r - apart * apart);
  return 2 * M_PI * r * r - lens;
}

std::string circle_subpath(double cx) {
  return "M" + number(cx - 5) + " 0A5 5 0 1 0 " + number(cx + 5) + " 0A5 5 0 1 0 " + number(cx - 5) + " 0Z";
}

std::vector<FillCase> svg_cases() {
  return {
      {"cusp_leaf", "leaf.svg", svg_file(svg_outline(kCuspLeaf)), enclosed_area(kCuspLeaf), 1e-4},
      {"cusp_leaf_twice", "leaves.svg",
       svg_file(svg_outline(kCuspLeaf) + "M20,0h5v5h-5Z"), enclosed_area(kCuspLeaf) + 25, 1e-3},
      // one path of subpaths filled by the nonzero rule
      {"crossing_circles", "crossing.svg", svg_file(circle_subpath(0) + circle_subpath(6)), two_discs(6), 0.01},
      {"tangent_circles", "tangent.svg", svg_file(circle_subpath(0) + circle_subpath(10)), two_discs(10), 0.01},
      {"squares_touching_on_sides_and_corners", "grid.svg",
       svg_file("M0 0H10V10H0ZM10 0H20V10H10ZM0 10H10V20H0ZM10 10H20V20H10ZM20 20H30V30H20Z"), 500, 1e-6},
      {"square_and_diamond_crossing", "diamond.svg", svg_file("M0 0H10V10H0ZM10 0L15 5L10 10L5 5Z"), 125, 1e-6},
      {"join_crossing_by_a_hair", "hair.svg", svg_file(svg_outline(kHairCrossing)), enclosed_area(kHairCrossing), 1e-4},
  };
}

std::string rectangle_entity(double x0, double y0, double x1, double y1) {
  return closed_polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Entities in the paper space layout carry group 67 set to 1.
std::string in_paper_space(const std::string& entity) {
  const std::size_t layer = entity.find("\n8\n0\n");
  return entity.substr(0, layer + 5) + "67\n1\n" + entity.substr(layer + 5);
}

std::vector<FillCase> dxf_cases() {
  const double h = 13.967;  // a 10 x 13.967 frame: 139.67 mm²
  const std::vector<std::string> frame = {line(0, 0, 10, 0), line(10, 0, 10, h), line(10, h, 0, h), line(0, h, 0, 0)};
  auto with = [](std::vector<std::string> entities, const std::vector<std::string>& more) {
    entities.insert(entities.end(), more.begin(), more.end());
    return entities;
  };
  const std::vector<std::string> sheet = {in_paper_space(rectangle_entity(0, 0, 420, 297)),
                                          in_paper_space(circle(210, 148.5, 50))};
  return {
      {"frame_with_a_diagonal", "diagonal.dxf", dxf(with(frame, {line(0, 0, 10, h)})), 10 * h, 1e-6},
      {"frame_with_both_diagonals", "cross.dxf", dxf(with(frame, {line(0, 0, 10, h), line(10, 0, 0, h)})), 10 * h, 1e-6},
      {"closed_polyline_with_a_diagonal", "polyline_diagonal.dxf",
       dxf({rectangle_entity(0, 0, 10, h), line(0, 0, 10, h)}), 10 * h, 1e-6},
      // the middle line meets the long sides half way along them
      {"t_junctions", "t.dxf",
       dxf({line(0, 0, 20, 0), line(20, 0, 20, 10), line(20, 10, 0, 10), line(0, 10, 0, 0), line(10, 0, 10, 10)}), 200,
       1e-6},
      {"closed_polyline_drawn_twice", "twice.dxf", dxf({square(10), square(10)}), 100, 1e-6},
      {"lines_drawn_twice", "lines_twice.dxf", dxf(with(frame, frame)), 10 * h, 1e-6},
      {"model_and_paper_space", "spaces.dxf", dxf(with({square(10)}, sheet)), 100, 1e-6},
      {"paper_space_only", "sheet.dxf", dxf(sheet), 420 * 297 - 2500 * M_PI, 0.05},
      {"cusp_leaf_splines", "leaf.dxf", dxf_splines(kCuspLeaf), enclosed_area(kCuspLeaf), 1e-4},
      {"spline_joins_crossing_by_a_hair", "hair.dxf", dxf_splines(kHairCrossing), enclosed_area(kHairCrossing), 1e-4},
  };
}

class ArtworkFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ArtworkFill, FillsWhatTheFileFills) {
  const FillCase& c = GetParam();
  ArtworkFiles files;
  const std::string path = files.write(c.file, c.text);
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces));
  EXPECT_NEAR(area(result.faces), c.area, c.tolerance);
  for (const std::string& note : result.notes)
    EXPECT_EQ(note.find("left out outline"), std::string::npos) << note;
}

auto case_name = [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); };

INSTANTIATE_TEST_SUITE_P(Svg, ArtworkFill, ::testing::ValuesIn(svg_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Dxf, ArtworkFill, ::testing::ValuesIn(dxf_cases()), case_name);

// Which space a drawing comes from is said; where the faces are approximated, by how much.
TEST(ArtworkFillNotes, SayWhatWasReadAndWhatWasApproximated) {
  ArtworkFiles files;
  const std::string sheet = in_paper_space(square(10));
  const std::string spaces = files.write("spaces.dxf", dxf({square(20), sheet}));
  const std::string paper = files.write("paper.dxf", dxf({sheet}));
  const std::string leaf = files.write("leaf.svg", svg_file(svg_outline(kCuspLeaf)));
  auto notes = [](const std::string& path) { return kernel::artwork_faces(path, 1.0, {0, 0}).notes; };
  EXPECT_EQ(notes(spaces), std::vector<std::string>{"Artwork file '" + spaces +
                                                    "' left out its paper space layout: only model space is read."});
  EXPECT_EQ(notes(paper), std::vector<std::string>{"Artwork file '" + paper +
                                                   "' holds nothing in model space; its paper space layout is read instead."});
  EXPECT_EQ(notes(leaf), std::vector<std::string>{"Artwork file '" + leaf +
                                                  "' approximated shape 1 by straight segments within 0.00001 mm: "
                                                  "the kernel cannot build it from its exact curves."});
}

// Artwork past the bound on shapes or curves is refused before any kernel work, at once.
TEST(ArtworkBound, HugeFilesAreRefusedAtOnce) {
  std::string tiny_paths;
  for (int i = 0; i < 150000; ++i)
    tiny_paths += "<path d=\"M" + std::to_string(i % 400) + " " + std::to_string(i / 400) + "h.5v.5h-.5z\"/>";
  std::string segments = "M0 0";
  for (int i = 0; i < 60000; ++i) segments += i % 2 ? "h1" : "v1";
  std::string lines;
  for (int i = 0; i < 2000000; ++i) lines += "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
  ArtworkFiles files;
  const std::string corpus = std::string(CORVALEN_TEST_DATA_DIR) + "/../fuzz/corpus/";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {corpus + "svg_artwork/regression-tiny-paths-2001.svg",
       "holds more than 2000 shapes, too many to be filled in a few seconds."},
      {corpus + "svg_artwork/regression-crossing-path-20000.svg",
       "cannot be filled in a few seconds: the outlines of shape 1 cross each other at more than 100000 points."},
      {corpus + "dxf_artwork/random-bytes-2048.dxf",
       "is not DXF: line 1 holds bytes that are not text where a group code belongs."},
      {files.write("paths.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">" + tiny_paths + "</svg>"),
       "holds more than 2000 shapes, too many to be filled in a few seconds."},
      {files.write("segments.svg", svg_file(segments + "Z")),
       "holds more than 50000 curves, too many to be filled in a few seconds."},
      {files.write("lines.dxf", "0\nSECTION\n2\nENTITIES\n" + lines + "0\nENDSEC\n0\nEOF\n"),
       "holds more than 50000 curves, too many to be filled in a few seconds."},
  };
  for (const auto& [path, refusal] : cases) {
    const auto start = std::chrono::steady_clock::now();
    SketchRun run = run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "Artwork file '" + path + "' " + refusal);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << path;
  }
}

}  // namespace
}  // namespace corvalen
