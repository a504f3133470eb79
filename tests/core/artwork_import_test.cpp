// Artwork as other programs write it, each file against the area a renderer or a reference reader
// gives it, and the notes or refusals for what cannot be built.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <TopExp_Explorer.hxx>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/kernel/artwork.h"
#include "core/log.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "artwork_test_files.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using testing::area;
using namespace testing;

std::string svg_path(const std::string& d, const std::string& fill_rule = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"" + d + "\"" +
         (fill_rule.empty() ? "" : " fill-rule=\"" + fill_rule + "\"") + "/></svg>";
}

struct SvgCase {
  const char* name;
  std::string d;
  std::string fill_rule;
  double area;
  double tolerance;
  int faces;
};

// The renderer's filled area of each path.
std::vector<SvgCase> svg_cases() {
  std::vector<SvgCase> cases;
  // The last point on the first edge, so that the closing line runs back over it: the triangle
  // (0, g), (0, 10), (10, 10) is filled, or the whole triangle once a gap of at most 0.001 is
  // closed; just below the first point the larger triangle.
  for (const char* g : {"0.01", "0.001", "0.0001", "1e-5", "1e-6"}) {
    const double gap = std::stod(g);
    cases.push_back({"fold_back", std::string("M0 0V10H10L0 ") + g + "Z", "", 50, 5 * gap + 1e-9, 1});
    cases.push_back({"below_start", std::string("M0 0V10H10L0 -") + g + "Z", "", 50, 5 * gap + 1e-9, 1});
  }
  // A quarter disc of radius 10 whose arc ends 0.0001 to 0.001 from the start (Bezier segments of
  // an eighth turn fill 0.003 % more than the arc).
  for (const char* end : {"0 10", "0.0001 10", "0.0005 10.0003", "-0.0007 9.9993"})
    cases.push_back({"closing_gap", std::string("M0 10L0 0L10 0A10 10 0 0 1 ") + end + "Z", "", 25 * M_PI, 0.01, 1});
  // In a drawing a thousandth of the size, the same gap is a line of its own.
  cases.push_back({"small_drawing_gap", "M0 0.01L0 0L0.01 0L0.0001 0.01Z", "", 0.5 * (0.01 * 0.01 + 0.0001 * 0.01),
                   1e-12, 1});
  cases.push_back({"zero_length_segments", "M0 0l0 0H10l0 0V10l0 0H0l0 0Z", "", 100, 1e-6, 1});
  cases.push_back({"zero_area_slivers", "M0 0H10V10H0ZM20 0h.003ZM5 5h.003Z", "", 100, 1e-6, 1});
  cases.push_back({"spike_into_the_fill", "M0 0H10V10H0V5H3H0Z", "", 100, 1e-6, 1});
  // A square with a square hole, reached by a bridge drawn there and back.
  cases.push_back({"keyhole", "M0 0H10V10H0V5H3V7H7V3H3V5H0Z", "", 84, 1e-6, 1});
  cases.push_back({"overlap_nonzero", "M0 0H10V10H0ZM5 5H15V15H5Z", "", 175, 1e-6, 1});
  cases.push_back({"overlap_evenodd", "M0 0H10V10H0ZM5 5H15V15H5Z", "evenodd", 150, 1e-6, 2});
  cases.push_back({"overlap_opposite_nonzero", "M0 0H10V10H0ZM5 5V15H15V5Z", "", 150, 1e-6, 2});
  cases.push_back({"nested_nonzero", "M0 0H10V10H0ZM2 2H8V8H2Z", "", 100, 1e-6, 1});
  cases.push_back({"nested_evenodd", "M0 0H10V10H0ZM2 2H8V8H2Z", "evenodd", 64, 1e-6, 1});
  cases.push_back({"bow_tie", "M0 0L10 10H0L10 0Z", "", 50, 1e-6, 2});
  return cases;
}

class SvgImport : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgImport, FillsWhatARendererFills) {
  const SvgCase& c = GetParam();
  ArtworkFiles files;
  const std::string path = files.write("case.svg", svg_path(c.d, c.fill_rule));
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces)) << c.d;
  EXPECT_NEAR(area(result.faces), c.area, c.tolerance) << c.d;
  EXPECT_EQ(static_cast<int>(kernel::indexed_faces(result.faces).size()), c.faces) << c.d;
  EXPECT_TRUE(result.notes.empty()) << c.d << ": " << result.notes.front();
  // No edge lies inside a face: it would become a wall inside an extruded solid.
  for (TopExp_Explorer ex(result.faces, TopAbs_EDGE); ex.More(); ex.Next())
    EXPECT_NE(ex.Current().Orientation(), TopAbs_INTERNAL) << c.d;
}

INSTANTIATE_TEST_SUITE_P(Paths, SvgImport, ::testing::ValuesIn(svg_cases()),
                         [](const ::testing::TestParamInfo<SvgCase>& param) {
                           return std::string(param.param.name) + "_" + std::to_string(param.index);
                         });

// Flags, degree, knots, control points and fit points as the file gives them.
std::string spline(int flags, int degree, const std::vector<double>& knots,
                   const std::vector<std::pair<double, double>>& poles,
                   const std::vector<std::pair<double, double>>& fit = {}) {
  std::string text = "0\nSPLINE\n8\n0\n70\n" + std::to_string(flags) + "\n71\n" + std::to_string(degree) + "\n72\n" +
                     std::to_string(knots.size()) + "\n73\n" + std::to_string(poles.size()) + "\n74\n" +
                     std::to_string(fit.size()) + "\n";
  for (double k : knots) text += "40\n" + number(k) + "\n";
  for (const auto& [x, y] : poles) text += "10\n" + number(x) + "\n20\n" + number(y) + "\n";
  for (const auto& [x, y] : fit) text += "11\n" + number(x) + "\n21\n" + number(y) + "\n";
  return text;
}

// `count` points on a circle about the origin, counter-clockwise or clockwise.
std::vector<std::pair<double, double>> on_circle(int count, double radius, bool clockwise = false) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < count; ++i) {
    const double a = (clockwise ? -2 : 2) * M_PI * i / count;
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

// The area inside a closed uniform cubic B-spline through its control polygon, by the shoelace
// formula over its points.
double periodic_cubic_area(const std::vector<std::pair<double, double>>& poles) {
  const std::size_t n = poles.size();
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < n; ++i) {
    for (int s = 0; s < 400; ++s) {
      const double t = s / 400.0;
      const double b[4] = {std::pow(1 - t, 3) / 6, (3 * t * t * t - 6 * t * t + 4) / 6,
                           (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, t * t * t / 6};
      double x = 0, y = 0;
      for (std::size_t j = 0; j < 4; ++j) {
        x += b[j] * poles[(i + j) % n].first;
        y += b[j] * poles[(i + j) % n].second;
      }
      points.emplace_back(x, y);
    }
  }
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& [x1, y1] = points[i];
    const auto& [x2, y2] = points[(i + 1) % points.size()];
    twice += x1 * y2 - x2 * y1;
  }
  return std::fabs(twice) / 2;
}

// A closed periodic cubic spline as DXF writes it: the first three control points repeated at the
// end and a uniform knot vector that is not clamped.
std::string periodic_spline(const std::vector<std::pair<double, double>>& base) {
  std::vector<std::pair<double, double>> poles = base;
  for (int i = 0; i < 3; ++i) poles.push_back(base[static_cast<std::size_t>(i)]);
  std::vector<double> knots;
  for (std::size_t i = 0; i < poles.size() + 4; ++i) knots.push_back(static_cast<double>(i));
  return spline(11, 3, knots, poles);
}

struct DxfCase {
  const char* name;
  std::string text;
  double area;
  double tolerance;
  int faces;
};

std::vector<DxfCase> dxf_cases() {
  const std::vector<std::pair<double, double>> wobbly = {{0, 0}, {40, -20}, {90, 10}, {120, 80}, {60, 140}, {-30, 90}};
  std::vector<std::pair<double, double>> wobbly_clockwise(wobbly.rbegin(), wobbly.rend());
  return {
      {"full_ellipse", dxf({ellipse(0, 0, 20, 0, 0.5, 0, 2 * M_PI)}), 200 * M_PI, 1e-6, 1},
      {"turned_ellipse", dxf({ellipse(5, 5, 12, 16, 0.25, 0, 2 * M_PI)}), 100 * M_PI, 1e-6, 1},
      {"circle_and_ellipse", dxf({circle(100, 0, 5), ellipse(0, 0, 20, 0, 0.5, 0, 2 * M_PI)}), 225 * M_PI, 1e-6, 2},
      // the upper half of the ellipse closed by its major axis
      {"half_ellipse", dxf({ellipse(0, 0, 20, 0, 0.5, 0, M_PI), line(-20, 0, 20, 0)}), 100 * M_PI, 1e-6, 1},
      // a quarter from the end parameter round past the start: the arc from 3/2 pi to 2 pi
      {"quarter_ellipse", dxf({ellipse(0, 0, 20, 0, 0.5, 1.5 * M_PI, 0), line(0, 0, 20, 0), line(0, -10, 0, 0)}),
       50 * M_PI, 1e-6, 1},
      {"circle_touching_square", dxf({square(10), circle(5, 5, 5)}), 100 - 25 * M_PI, 1e-6, 4},
      {"circle_inside_square", dxf({square(10), circle(5, 5, 4)}), 100 - 16 * M_PI, 1e-6, 1},
      {"circles_touching_outside", dxf({circle(0, 0, 5), circle(10, 0, 5)}), 50 * M_PI, 1e-6, 2},
      {"circle_touching_circle_inside", dxf({circle(0, 0, 10), circle(5, 0, 5)}), 75 * M_PI, 1e-6, 1},
      // a bulge too slight to tell from the straight side
      {"slight_bulge", dxf({"0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n42\n1e-9\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"}),
       100, 1e-6, 1},
      {"squares_sharing_an_edge", dxf({square(10), closed_polyline({{10, 0}, {20, 0}, {20, 10}, {10, 10}})}), 200,
       1e-6, 1},
      {"periodic_spline", dxf({periodic_spline(wobbly)}), periodic_cubic_area(wobbly), 0.5, 1},
      {"periodic_spline_clockwise", dxf({periodic_spline(wobbly_clockwise)}), periodic_cubic_area(wobbly), 0.5, 1},
      // a parabola arc (2/3 of 10 x 5) from knots without the end multiplicity, and from none at all
      {"distinct_knots", dxf({spline(8, 2, {0, 1}, {{0, 0}, {5, 10}, {10, 0}}), line(10, 0, 0, 0)}), 100.0 / 3, 1e-6,
       1},
      {"no_knots", dxf({spline(8, 2, {}, {{0, 0}, {5, 10}, {10, 0}}), line(10, 0, 0, 0)}), 100.0 / 3, 1e-6, 1},
      // a closed spline through 16 points of a circle of radius 10
      {"closed_fit_points", dxf({spline(9, 3, {}, {}, on_circle(16, 10))}), 100 * M_PI, 0.05, 1},
      {"fit_points_back_to_the_first", dxf({spline(8, 3, {}, {}, [] {
         auto points = on_circle(16, 10);
         points.push_back(points.front());
         return points;
       }())}),
       100 * M_PI, 0.05, 1},
  };
}

class DxfImport : public ::testing::TestWithParam<DxfCase> {};

TEST_P(DxfImport, FillsWhatAReferenceReaderMeasures) {
  const DxfCase& c = GetParam();
  ArtworkFiles files;
  const std::string path = files.write("case.dxf", c.text);
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces));
  EXPECT_NEAR(area(result.faces), c.area, c.tolerance);
  EXPECT_EQ(static_cast<int>(kernel::indexed_faces(result.faces).size()), c.faces);
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
}

INSTANTIATE_TEST_SUITE_P(Drawings, DxfImport, ::testing::ValuesIn(dxf_cases()),
                         [](const ::testing::TestParamInfo<DxfCase>& param) { return std::string(param.param.name); });

// A drawing whose broken and open parts are left out, each with a note, while its outlines import.
TEST(DxfImportNotes, BrokenAndOpenPartsAreLeftOutWithANote) {
  ArtworkFiles files;
  const std::string path =
      files.write("plan.dxf", dxf({square(10), line(20, 0, 30, 0), line(30, 0, 30, 5),
                                   spline(8, 3, {0, 0, 1, 2, 3}, {{0, 20}, {5, 30}, {10, 20}, {15, 30}}),
                                   ellipse(50, 0, 0, 0, 0.5, 0, 2 * M_PI), circle(50, 50, 3),
                                   "0\nARC\n8\n0\n10\n0\n20\n0\n40\n5\n50\n30\n51\n30\n"}));
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  EXPECT_NEAR(area(result.faces), 100 + 9 * M_PI, 1e-6);
  const std::string file = "Artwork file '" + path + "' left out ";
  EXPECT_EQ(result.notes, (std::vector<std::string>{
                              file + "spline 1: its knots do not match its control points.",
                              file + "ellipse 1: its axes span no area.",
                              file + "arc 1: its start and end angles are the same.",
                              file + "an open outline of the drawing: its ends do not meet.",
                          }));
}

// The sketch keeps what could be built and tells which parts it left out; with nothing left it fails.
TEST(DxfImportNotes, SketchFeatureCarriesTheNotes) {
  ArtworkFiles files;
  const std::string path = files.write("part.dxf", dxf({square(10), spline(8, 2, {0, 0, 0, 1, 0.5, 1}, {{0, 20}, {5, 30}, {10, 20}})}));
  SketchFeature feature("Sketch", SketchParams{"XY Plane", Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}), Value()});
  ModelingContext context;
  ASSERT_TRUE(feature.compute(context)) << feature.error_message;
  EXPECT_NEAR(area(context.sketches.find("Sketch")->sketch_obj), 100, 1e-6);
  EXPECT_EQ(feature.notes, std::vector<std::string>{"Artwork file '" + path + "' left out spline 1: its knots decrease."});

  const std::string open = files.write("open.dxf", dxf({line(0, 0, 10, 0), spline(8, 2, {0, 0, 0, 1, 0.5, 1}, {{0, 20}, {5, 30}, {10, 20}})}));
  testing::SketchRun run = testing::run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", open}}}));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Artwork file '" + open + "' holds no closed outlines.");
}

// A recompute logs each note, and the design report lists them with the feature.
TEST(DxfImportNotes, RecomputeLogsAndReportsTheNotes) {
  ArtworkFiles files;
  const std::string path = files.write("part.dxf", dxf({square(10), ellipse(50, 0, 0, 0, 0.5, 0, 1)}));
  std::vector<std::string> lines;
  LogSink previous = set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
  Document doc("Notes");
  doc.add_feature(std::make_unique<SketchFeature>(
      "Logo", SketchParams{"XY Plane", Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}), Value()}));
  set_log_sink(std::move(previous));
  const std::string note = "Artwork file '" + path + "' left out ellipse 1: its axes span no area.";
  EXPECT_EQ(lines, std::vector<std::string>{"Feature 'Logo' note: " + note});
  EXPECT_EQ(design_report(doc)["features"][0]["notes"], Value::array({note}));
}

TEST(SvgImportRefusals, PathsWithoutAreaHoldNoClosedOutlines) {
  ArtworkFiles files;
  const std::string path = files.write("flat.svg", svg_path("M0 0h5ZM3 3l0 0Z"));
  testing::SketchRun run = testing::run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Artwork file '" + path + "' holds no closed outlines.");
}

}  // namespace
}  // namespace corvalen
