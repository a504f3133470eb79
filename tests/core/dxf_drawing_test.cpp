// DXF drawings written by hand, each against the area and extent worked out for it by hand: units,
// block inserts, entities in planes of their own, hatches, and the files the reader refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "artwork_test_files.h"
#include "core/kernel/artwork.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using namespace testing;

std::string units(int code) {
  return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(code) + "\n0\nENDSEC\n";
}

std::string block(const std::string& name, double base_x, double base_y, const std::vector<std::string>& entities) {
  std::string text = "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n" + number(base_x) + "\n20\n" + number(base_y) + "\n";
  for (const std::string& entity : entities) text += entity;
  return text + "0\nENDBLK\n8\n0\n";
}

std::string blocks(const std::vector<std::string>& definitions) {
  std::string text = "0\nSECTION\n2\nBLOCKS\n";
  for (const std::string& definition : definitions) text += definition;
  return text + "0\nENDSEC\n";
}

// `groups` adds columns and rows, or an extrusion direction.
std::string insert(const std::string& name, double x, double y, double sx = 1, double sy = 1, double angle = 0,
                   const std::string& groups = "") {
  return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + number(x) + "\n20\n" + number(y) + "\n41\n" + number(sx) +
         "\n42\n" + number(sy) + "\n50\n" + number(angle) + "\n" + groups;
}

std::string extrusion(double x, double y, double z) {
  return "210\n" + number(x) + "\n220\n" + number(y) + "\n230\n" + number(z) + "\n";
}

// An entity's plane seen from below: its x axis runs along the drawing's -x.
const std::string kUpsideDown = extrusion(0, 0, -1);

std::string arc(double x, double y, double r, double start, double end, const std::string& groups = "") {
  return "0\nARC\n8\n0\n10\n" + number(x) + "\n20\n" + number(y) + "\n40\n" + number(r) + "\n50\n" + number(start) +
         "\n51\n" + number(end) + "\n" + groups;
}

std::string polyline_with_vertices(const std::vector<std::pair<double, double>>& points, const std::string& groups) {
  std::string text = "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n" + groups;
  for (const auto& [x, y] : points) text += "0\nVERTEX\n8\n0\n10\n" + number(x) + "\n20\n" + number(y) + "\n";
  return text + "0\nSEQEND\n8\n0\n";
}

std::string hatch(const std::vector<std::string>& loops, const std::string& groups = "",
                  const std::vector<std::pair<double, double>>& seeds = {}) {
  std::string text = "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n" + groups + "2\nSOLID\n70\n1\n71\n0\n91\n" +
                     std::to_string(loops.size()) + "\n";
  for (const std::string& loop : loops) text += loop;
  text += "75\n0\n76\n1\n98\n" + std::to_string(seeds.size()) + "\n";
  for (const auto& [x, y] : seeds) text += "10\n" + number(x) + "\n20\n" + number(y) + "\n";
  return text;
}

// x, y and bulge of each vertex; the loop closes by itself.
std::string polyline_loop(const std::vector<std::vector<double>>& vertices) {
  std::string text = "92\n2\n72\n1\n73\n1\n93\n" + std::to_string(vertices.size()) + "\n";
  for (const auto& v : vertices)
    text += "10\n" + number(v[0]) + "\n20\n" + number(v[1]) + "\n42\n" + number(v.size() > 2 ? v[2] : 0) + "\n";
  return text + "97\n0\n";
}

std::string edge_loop(const std::vector<std::string>& edges) {
  std::string text = "92\n1\n93\n" + std::to_string(edges.size()) + "\n";
  for (const std::string& edge : edges) text += edge;
  return text + "97\n0\n";
}

std::string line_edge(double x1, double y1, double x2, double y2) {
  return "72\n1\n10\n" + number(x1) + "\n20\n" + number(y1) + "\n11\n" + number(x2) + "\n21\n" + number(y2) + "\n";
}

// Angles in degrees; a clockwise edge gives the angles of its mirror image across its x axis.
std::string arc_edge(double x, double y, double r, double start, double end, bool ccw) {
  return "72\n2\n10\n" + number(x) + "\n20\n" + number(y) + "\n40\n" + number(r) + "\n50\n" + number(start) +
         "\n51\n" + number(end) + "\n73\n" + (ccw ? "1" : "0") + "\n";
}

std::string ellipse_edge(double x, double y, double mx, double my, double ratio, double start, double end) {
  return "72\n3\n10\n" + number(x) + "\n20\n" + number(y) + "\n11\n" + number(mx) + "\n21\n" + number(my) + "\n40\n" +
         number(ratio) + "\n50\n" + number(start) + "\n51\n" + number(end) + "\n73\n1\n";
}

std::string spline_edge(int degree, const std::vector<double>& knots, const std::vector<std::pair<double, double>>& poles) {
  std::string text = "72\n4\n94\n" + std::to_string(degree) + "\n73\n0\n74\n0\n95\n" + std::to_string(knots.size()) +
                     "\n96\n" + std::to_string(poles.size()) + "\n";
  for (double k : knots) text += "40\n" + number(k) + "\n";
  for (const auto& [x, y] : poles) text += "10\n" + number(x) + "\n20\n" + number(y) + "\n";
  return text;
}

std::string rectangle(double x0, double y0, double x1, double y1) {
  return closed_polyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

struct DrawingCase {
  const char* name;
  std::string text;
  double area;
  gp_XY min;
  gp_XY max;
};

void PrintTo(const DrawingCase& c, std::ostream* out) { *out << c.name; }

// Block "B": a 4 x 2 rectangle from the origin and a circle of radius 1 about (6, 1); "C" holds the
// same with its base point at (10, 10).
const double kBlockArea = 8 + M_PI;
std::string block_b() { return block("B", 0, 0, {rectangle(0, 0, 4, 2), circle(6, 1, 1)}); }
std::string block_c() { return block("C", 10, 10, {rectangle(10, 10, 14, 12), circle(16, 11, 1)}); }

std::vector<DrawingCase> insert_cases() {
  const std::string b = blocks({block_b(), block_c()});
  const std::string nested = blocks({block_b(), block("N", 0, 0, {insert("B", 100, 0, 2, 2)})});
  return {
      {"placed", dxf({insert("B", 10, 20)}, b), kBlockArea, {10, 20}, {17, 22}},
      {"mirrored_in_x", dxf({insert("B", 0, 0, -1, 1)}, b), kBlockArea, {-7, 0}, {0, 2}},
      {"mirrored_in_y", dxf({insert("B", 0, 0, 1, -1)}, b), kBlockArea, {0, -2}, {7, 0}},
      {"mirrored_beside_plain", dxf({insert("B", 20, 0), insert("B", -20, 0, -1, 1)}, b), 2 * kBlockArea, {-27, 0},
       {27, 2}},
      // the circle becomes an ellipse of radii 2 and 3
      {"scaled_2_by_3", dxf({insert("B", 0, 0, 2, 3)}, b), 48 + 6 * M_PI, {0, 0}, {14, 6}},
      {"scaled_and_turned", dxf({insert("B", 0, 0, 2, 3, 90)}, b), 48 + 6 * M_PI, {-6, 0}, {0, 14}},
      {"both_mirrored_and_turned_back", dxf({insert("B", 0, 0, -1, -1, 180)}, b), kBlockArea, {0, 0}, {7, 2}},
      {"base_point", dxf({insert("C", 0, 0)}, b), kBlockArea, {0, 0}, {7, 2}},
      {"nested_and_mirrored", dxf({insert("N", 0, 0, -1, 1)}, nested), 4 * kBlockArea, {-114, 0}, {-100, 4}},
      {"columns_and_rows", dxf({insert("B", 0, 0, 1, 1, 0, "70\n3\n71\n2\n44\n10\n45\n20\n")}, b), 6 * kBlockArea,
       {0, 0}, {27, 22}},
      {"columns_and_rows_turned", dxf({insert("B", 0, 0, 1, 1, 90, "70\n3\n71\n2\n44\n10\n45\n20\n")}, b),
       6 * kBlockArea, {-22, 0}, {0, 27}},
      {"insert_upside_down", dxf({insert("B", 30, 0, 1, 1, 0, kUpsideDown)}, b), kBlockArea, {-37, 0}, {-30, 2}},
  };
}

std::vector<DrawingCase> plane_cases() {
  const double half = std::sqrt(0.75);
  return {
      {"circle_upside_down", dxf({circle(10, 0, 5) + kUpsideDown}), 25 * M_PI, {-15, -5}, {-5, 5}},
      // the quarter from 0 to 90 degrees lands in the second quadrant, where the lines close it
      {"arc_upside_down", dxf({arc(0, 0, 10, 0, 90, kUpsideDown), line(0, 0, -10, 0), line(0, 0, 0, 10)}), 25 * M_PI,
       {-10, 0}, {0, 10}},
      // the minor axis turns clockwise from the major: the quarter lies below it
      {"ellipse_upside_down",
       dxf({ellipse(0, 0, 20, 0, 0.5, 0, M_PI / 2) + kUpsideDown, line(0, 0, 20, 0), line(0, 0, 0, -10)}), 50 * M_PI,
       {0, -10}, {20, 0}},
      {"bulge_upside_down",
       dxf({"0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n" + kUpsideDown}), 12.5 * M_PI,
       {-10, -5}, {0, 0}},
      // a slot of two half circles in planes seen from below, joined by two lines
      {"slot_of_arcs_upside_down",
       dxf({arc(-10, 5, 5, 90, 270, kUpsideDown), arc(0, 5, 5, -90, 90, kUpsideDown), line(0, 0, 10, 0),
            line(0, 10, 10, 10)}),
       100 + 25 * M_PI, {-5, 0}, {15, 10}},
      {"polyline_upside_down", dxf({polyline_with_vertices({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, kUpsideDown)}), 40,
       {-10, 0}, {0, 4}},
      // a circle in a plane tilted by 60 degrees about x, seen from above as an ellipse
      {"circle_tilted", dxf({circle(0, 0, 10) + extrusion(0, half, 0.5)}), 50 * M_PI, {-10, -5}, {10, 5}},
      // 10 above its plane, tilted so that the plane's y axis runs along -0.8 y
      {"circle_tilted_and_raised", dxf({"0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n10\n40\n5\n" + extrusion(0, 0.6, 0.8)}),
       20 * M_PI, {-5, 2}, {5, 10}},
  };
}

std::vector<DrawingCase> ellipse_cases() {
  return {
      // a minor axis longer than the major
      {"ratio_2", dxf({ellipse(0, 0, 10, 0, 2, 0, 2 * M_PI)}), 200 * M_PI, {-10, -20}, {10, 20}},
      {"ratio_2_half", dxf({ellipse(0, 0, 10, 0, 2, 0, M_PI), line(-10, 0, 10, 0)}), 100 * M_PI, {-10, 0}, {10, 20}},
      {"ratio_1_5_upright", dxf({ellipse(0, 0, 0, 8, 1.5, 0, 2 * M_PI)}), 96 * M_PI, {-12, -8}, {12, 8}},
  };
}

std::vector<DrawingCase> hatch_cases() {
  const std::string square_loop = polyline_loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const std::vector<std::string> straight_sides = {line_edge(0, 0, 10, 0), line_edge(10, 10, 0, 10),
                                                   line_edge(0, 10, 0, 0)};
  auto with = [](std::vector<std::string> edges, const std::string& edge) {
    edges.push_back(edge);
    return edges;
  };
  return {
      {"polyline_loop", dxf({hatch({square_loop})}), 100, {0, 0}, {10, 10}},
      // seed points (where the hatch was picked) are no boundary
      {"seed_points", dxf({hatch({square_loop}, "", {{2, 2}, {8, 2}, {5, 8}})}), 100, {0, 0}, {10, 10}},
      {"seed_points_after_edges",
       dxf({hatch({edge_loop(with(straight_sides, line_edge(10, 0, 10, 10)))}, "", {{2, 2}, {8, 2}, {5, 8}, {2, 8}})}),
       100, {0, 0}, {10, 10}},
      {"loop_with_a_hole", dxf({hatch({square_loop, polyline_loop({{2, 2}, {8, 2}, {8, 8}, {2, 8}})})}), 64, {0, 0},
       {10, 10}},
      {"bulged_loop", dxf({hatch({polyline_loop({{0, 0, 1}, {10, 0}})})}), 12.5 * M_PI, {0, -5}, {10, 0}},
      {"lines_and_arc", dxf({hatch({edge_loop(with(straight_sides, arc_edge(10, 5, 5, 270, 90, true)))})}),
       100 + 12.5 * M_PI, {0, 0}, {15, 10}},
      // the right half, clockwise from the top: its mirror image runs from 270 to 90 degrees
      {"clockwise_arc", dxf({hatch({edge_loop(with(straight_sides, arc_edge(10, 5, 5, 270, 90, false)))})}),
       100 + 12.5 * M_PI, {0, 0}, {15, 10}},
      {"ellipse_edge", dxf({hatch({edge_loop({line_edge(-20, 0, 20, 0), ellipse_edge(0, 0, 20, 0, 0.5, 0, 180)})})}),
       100 * M_PI, {-20, 0}, {20, 10}},
      // a parabola arc over 10, 5 high
      {"spline_edge",
       dxf({hatch({edge_loop({spline_edge(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {5, 10}, {10, 0}}), line_edge(10, 0, 0, 0)})})}),
       100.0 / 3, {0, 0}, {10, 5}},
      {"upside_down", dxf({hatch({polyline_loop({{0, 0}, {10, 0}, {10, 5}, {0, 5}})}, kUpsideDown)}), 50, {-10, 0},
       {0, 5}},
      // drawn over its own outline, as drawings usually have them: the outline does not cut it out
      {"over_its_outline", dxf({square(10), hatch({square_loop})}), 100, {0, 0}, {10, 10}},
      {"in_a_block", dxf({insert("H", 0, 0, 2, 2)}, blocks({block("H", 0, 0, {hatch({square_loop})})})), 400, {0, 0},
       {20, 20}},
  };
}

// A 10 x 10 square in each unit $INSUNITS names.
std::vector<DrawingCase> unit_cases() {
  auto in = [](const char* name, int code, double millimetres) {
    return DrawingCase{name, dxf({square(10)}, units(code)), 100 * millimetres * millimetres, {0, 0},
                       {10 * millimetres, 10 * millimetres}};
  };
  return {
      {"no_units", dxf({square(10)}), 100, {0, 0}, {10, 10}},
      in("unitless", 0, 1),
      in("inches", 1, 25.4),
      in("feet", 2, 304.8),
      in("millimetres", 4, 1),
      in("centimetres", 5, 10),
      in("metres", 6, 1000),
      in("mils", 9, 0.0254),
      in("decimetres", 14, 100),
      in("us_survey_feet", 21, 1200.0 / 3937 * 1000),
      // two metres in microns: past a million units, inside model space
      {"microns", dxf({square(2e6)}, units(13)), 4e6, {0, 0}, {2000, 2000}},
  };
}

class DxfDrawings : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(DxfDrawings, FillTheirAreaWhereTheyLie) {
  const DrawingCase& c = GetParam();
  ArtworkFiles files;
  const std::string path = files.write("case.dxf", c.text);
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces));
  EXPECT_NEAR(area(result.faces), c.area, 1e-6 * std::max(1.0, c.area));
  const kernel::Bounds b = kernel::bounding_box(result.faces);
  const double slack = 1e-3 * std::max(1.0, (c.max - c.min).Modulus());
  EXPECT_NEAR(b.min.X(), c.min.X(), slack);
  EXPECT_NEAR(b.min.Y(), c.min.Y(), slack);
  EXPECT_NEAR(b.max.X(), c.max.X(), slack);
  EXPECT_NEAR(b.max.Y(), c.max.Y(), slack);
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
}

auto case_name = [](const ::testing::TestParamInfo<DrawingCase>& param) { return std::string(param.param.name); };

INSTANTIATE_TEST_SUITE_P(Inserts, DxfDrawings, ::testing::ValuesIn(insert_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Planes, DxfDrawings, ::testing::ValuesIn(plane_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Ellipses, DxfDrawings, ::testing::ValuesIn(ellipse_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Hatches, DxfDrawings, ::testing::ValuesIn(hatch_cases()), case_name);
INSTANTIATE_TEST_SUITE_P(Units, DxfDrawings, ::testing::ValuesIn(unit_cases()), case_name);

// What cannot be drawn is left out with a note naming it, and the rest still imports.
TEST(DxfDrawingNotes, WhatCannotBeDrawnIsNamed) {
  ArtworkFiles files;
  const std::string text_entity = "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n1\nLabel\n";
  const std::string path = files.write(
      "notes.dxf",
      dxf({square(10), insert("MISSING", 0, 0), insert("S", 0, 0), insert("B", 0, 0, 0, 1),
           circle(50, 0, 5) + extrusion(1, 0, 0), text_entity, text_entity, "0\nPOINT\n8\n0\n10\n1\n20\n1\n"},
          units(99) + blocks({block_b(), block("S", 0, 0, {rectangle(20, 0, 30, 10), insert("S", 0, 0)})})));
  kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
  // the square and block S drawn once; entities are counted in file order, blocks first
  EXPECT_NEAR(area(result.faces), 200, 1e-6);
  const std::string file = "Artwork file '" + path + "'";
  EXPECT_EQ(result.notes, (std::vector<std::string>{
                              file + " left out insert 2: it names block 'MISSING', which the file does not define.",
                              file + " left out insert 1: block 'S' would be drawn inside itself.",
                              file + " left out insert 4: its scale is zero.",
                              file + " left out circle 2: its plane stands upright, so it has no outline seen from above.",
                              file + " left out POINT (1) and TEXT (2): these entities are not read as outlines.",
                              file + " gives its units as $INSUNITS 99, which names no unit; it is read in millimetres.",
                          }));
}

// Eight levels of blocks, each inserting the one below ten times: a hundred million copies of
// the lowest, which holds `lowest`.
std::string nested_tenfold(const std::vector<std::string>& lowest) {
  std::vector<std::string> definitions{block("L0", 0, 0, lowest)};
  for (int level = 1; level <= 8; ++level) {
    std::vector<std::string> inserts;
    for (int i = 0; i < 10; ++i) inserts.push_back(insert("L" + std::to_string(level - 1), 20.0 * i, 0));
    definitions.push_back(block("L" + std::to_string(level), 0, 0, inserts));
  }
  return dxf({insert("L8", 0, 0)}, blocks(definitions));
}

// The refusal of each file that is not DXF, or not DXF this reader can trust, names what it found.
TEST(DxfDrawingRefusals, NameTheLineAndWhatItHolds) {
  const std::string circle_start = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {circle_start + "1,5\n20\n0\n40\n2\n0\nENDSEC\n0\nEOF\n", "holds '1,5' on line 10 where group code 10 needs a number."},
      {circle_start + "5mm\n20\n0\n40\n2\n0\nENDSEC\n0\nEOF\n", "holds '5mm' on line 10 where group code 10 needs a number."},
      {circle_start + "0\n20\n0\n40\n\n0\nENDSEC\n0\nEOF\n", "holds nothing on line 14 where group code 40 needs a number."},
      {"0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1.5\n0\nENDSEC\n0\nEOF\n",
       "holds '1.5' on line 12 where group code 70 needs a whole number."},
      {circle_start + std::string(2000, '7') + "\n0\nENDSEC\n0\nEOF\n",
       "holds '" + std::string(40, '7') + "...' on line 10 where group code 10 needs a number."},
      {"hello\nworld\n", "is not DXF: line 1 holds 'hello' where a group code belongs."},
      {"\n0\nSECTION\n", "is not DXF: line 1 holds nothing where a group code belongs."},
      {"0\nSECTION\n\x01\x02\xff\n", "is not DXF: line 3 holds bytes that are not text where a group code belongs."},
      {"0\nSECTION\n\xc3\xa9t\xc3\xa9\n", "is not DXF: line 3 holds '?" "?t?" "?' where a group code belongs."},
      {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n",
       "is not DXF: line 1 holds '<svg xmlns=\"http://www.w3.org/2000/svg\"/...' where a group code belongs."},
      {"0\nSECTION\n5000\nENTITIES\n", "is not DXF: line 3 holds '5000' where a group code belongs."},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n", "ends on line 7 with group code 8 but no value."},
      {circle_start + "0\n20\n0\n40\n2\n", "ends on line 14 before its EOF group."},
      {"0\nEOF\n", "is not DXF: it holds no SECTION."},
      {"", "is empty."},
      {" \r\n\n", "is empty."},
      {std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "is binary DXF; only DXF written as text is read."},
      {dxf({"0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n", "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n", "0\nPOINT\n8\n0\n"}),
       "holds only entities that are not read as outlines: 3DFACE (2) and POINT (1)."},
      {nested_tenfold({square(10)}), "holds more than a million curves."},
      {nested_tenfold({}), "holds more than a million curves."},
  };
  ArtworkFiles files;
  for (const auto& [text, refusal] : cases) {
    const std::string path = files.write("refused.dxf", text);
    SketchRun run = run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "Artwork file '" + path + "' " + refusal);
  }
}

// Hostile files end in a refusal, never in a loop: bytes whose lines overflow the reader's buffer,
// and half a megabyte of entities that are not read.
TEST(DxfDrawingRefusals, HostileFilesAreRefusedAtOnce) {
  std::ifstream in(std::string(CORVALEN_TEST_DATA_DIR) + "/../fuzz/corpus/dxf_artwork/random-bytes-2048.dxf",
                   std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream random_bytes;
  random_bytes << in.rdbuf();
  std::string faces = "0\nSECTION\n2\nENTITIES\n";
  int count = 0;
  for (; faces.size() < 480000; ++count)
    faces += "0\n3DFACE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n12\n1.0\n22\n1.0\n32\n0.0\n"
             "13\n0.0\n23\n1.0\n33\n0.0\n";
  faces += "0\nENDSEC\n0\nEOF\n";
  const std::string file = "Artwork file 'hostile.dxf' ";
  for (const auto& [text, refusal] : std::vector<std::pair<std::string, std::string>>{
           {random_bytes.str(), file + "is not DXF: line 1 holds bytes that are not text where a group code belongs."},
           {faces, file + "holds only entities that are not read as outlines: 3DFACE (" + std::to_string(count) + ")."}}) {
    const auto start = std::chrono::steady_clock::now();
    try {
      (void)kernel::parse_dxf_artwork(text, "hostile.dxf");
      ADD_FAILURE() << "read as DXF";
    } catch (const kernel::ArtworkError& e) {
      EXPECT_EQ(e.what(), refusal);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}

// How writers differ in what they write is no reason to refuse a drawing: text longer than the
// reader's line buffer, a byte order mark, CR LF line ends, blanks and plus signs around numbers.
TEST(DxfDrawingRefusals, WritersQuirksAreRead) {
  std::string crlf;
  for (char c : dxf({square(10)})) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {dxf({square(10), "0\nMTEXT\n8\n0\n10\n0\n20\n0\n1\n" + std::string(5000, 'x') + "\n"}),
       {"left out MTEXT (1): these entities are not read as outlines."}},
      {"\xEF\xBB\xBF" + dxf({square(10)}), {}},
      {crlf, {}},
      {dxf({"  0\nLWPOLYLINE\n  8\n0\n 90\n   4\n 70\n +1\n 10\n 0.0 \n 20\n\t0\n 10\n+1.0E1\n 20\n0\n 10\n10\n 20\n"
            "10\n 10\n0\n 20\n10\n"}),
       {}},
  };
  ArtworkFiles files;
  for (const auto& [text, notes] : cases) {
    const std::string path = files.write("quirks.dxf", text);
    kernel::ArtworkFaces result = kernel::artwork_faces(path, 1.0, {0, 0});
    EXPECT_NEAR(area(result.faces), 100, 1e-6);
    std::vector<std::string> expected;
    for (const std::string& note : notes) expected.push_back("Artwork file '" + path + "' " + note);
    EXPECT_EQ(result.notes, expected);
  }
}

}  // namespace
}  // namespace corvalen
