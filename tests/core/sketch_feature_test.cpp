/*
 * Feeds lists of sketch entity records to the sketch feature and checks what comes back: faces,
 * open wires or an exact error sentence. Small builder functions assemble the records as Value
 * objects, and run_sketch computes them and hands back a success flag, an error text and the
 * stored sketch record. Two tables drive parameterized tests, one of profiles with known area and
 * bounds, the other of bad input with its message. The single tests after them cover text, open
 * contours, the wires used when no face results, and SketchFeature called directly. Tests that
 * read the record first assert that the run succeeded, because a failed run has a null record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "core/kernel/planes.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/sketcher/text_box.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using testing::area;
using testing::hole_count;
using testing::pair_value;
using testing::run_sketch;

// One face or more per visible character.
std::size_t character_count_without_spaces(const std::string& text) {
  // Counts bytes other than the plain space, so "plate 7" gives 6. A tab would count as visible,
  // and a UTF-8 character of several bytes would count several times, which makes this a usable
  // lower bound just for plain ASCII samples.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

// The position is the middle of the rectangle, not a corner: 40 by 20 at the default centre spans
// x -20 to 20 and y -10 to 10.
Value rectangle(double w, double h, double cx = 0, double cy = 0) {
  return Value{{"type", "rectangle"}, {"width", w}, {"height", h}, {"center_x", cx}, {"center_y", cy}};
}

// The "subtract" key is written just for cutting circles, so the plain ones also cover a record in
// which the key is absent.
Value circle(double r, double cx = 0, double cy = 0, bool subtract = false) {
  Value c{{"type", "circle"}, {"radius", r}, {"center_x", cx}, {"center_y", cy}};
  if (subtract) c["subtract"] = true;
  return c;
}

// Serves in two roles: as a segment inside a contour and as a record of its own in the entity
// list.
Value line_segment(double x1, double y1, double x2, double y2) {
  return Value{{"type", "line"}, {"p1", pair_value(x1, y1)}, {"p2", pair_value(x2, y2)}};
}

// A 20 x 20 square whose corner at the origin is rounded with radius 5: lines first, then the
// arc, in the export's order, some drawn backwards.
Value filleted_square() {
  // Coordinate of the arc's middle point, about 1.464. The fillet circle has its centre at (5, 5),
  // and (k, k) lies 5 / sqrt(2) from it in both x and y, which is a distance of 5. The arc
  // therefore meets both straight sides tangentially.
  double k = 5 - 5 / std::sqrt(2.0);
  Value arc{{"type", "arc"}, {"p1", pair_value(0, 5)}, {"p2", pair_value(k, k)}, {"p3", pair_value(5, 0)}};
  // Walking round from (5, 0), the corners are (20, 0), (20, 20), (0, 20) and (0, 5). The segments
  // are listed out of that order, and the left and right sides run against it, so the outline
  // closes only if segments are matched by their end points and reversed where needed.
  return Value{{"type", "contour"},
               {"segments", Value::array({line_segment(20, 20, 0, 20), line_segment(5, 0, 20, 0),
                                          line_segment(0, 5, 0, 20), line_segment(20, 20, 20, 0), arc})}};
}

// One row of the profile table. The label becomes part of the test name, so it must be unique and
// made of letters, digits and underscores.
struct ProfileCase {
  const char* label;
  Value entities;
  int faces;
  int holes;  // over all faces
  // Total over the faces, with overlaps counted once: 20 x 10 and 10 x 20 crossing at the centre
  // give 200 + 200 - 100 = 300.
  double area;
  // Extents in the sketch's own plane. For the slot whose centres are 0.05 apart they are those of
  // a circle of radius 5 about the midpoint (1.025, 1): x from -3.975 to 6.025. A true slot would
  // add 0.05 x 10 = 0.5 to the area, far beyond the tolerance of the check.
  double min_x, max_x, min_y, max_y;
};

class SketchProfiles : public ::testing::TestWithParam<ProfileCase> {};

// Compares the computed profile with its row in two ways: topology through face and hole counts,
// and geometry through area and bounds. A wrong shape that happens to have the right area still
// has to match the other values.
TEST_P(SketchProfiles, GiveTheirFacesHolesAreaAndBounds) {
  const ProfileCase& c = GetParam();
  testing::SketchRun run = run_sketch(c.entities);
  // Has to be an assertion that ends the test, since the next line dereferences the record.
  ASSERT_TRUE(run.ok) << run.error;
  const SketchRecord& r = *run.record();
  ASSERT_EQ(static_cast<int>(r.faces.size()), c.faces);
  int holes = 0;
  for (const TopoDS_Face& f : r.faces) holes += hole_count(f);
  EXPECT_EQ(holes, c.holes);
  EXPECT_TRUE(kernel::is_valid(r.sketch_obj));
  EXPECT_NEAR(area(r.sketch_obj), c.area, 0.01);
  kernel::Bounds b = kernel::bounding_box(r.sketch_obj);
  EXPECT_NEAR(b.min.X(), c.min_x, 1e-3);
  EXPECT_NEAR(b.max.X(), c.max_x, 1e-3);
  EXPECT_NEAR(b.min.Y(), c.min_y, 1e-3);
  EXPECT_NEAR(b.max.Y(), c.max_y, 1e-3);
  // These runs use the default plane, so the profile must lie at z = 0. The margin of 1e-9 also
  // requires tight bounds: a box widened by the usual Open CASCADE tolerance of 1e-7 would fail.
  EXPECT_NEAR(b.min.Z(), 0, 1e-9);
  EXPECT_NEAR(b.max.Z(), 0, 1e-9);
}

const double kPi = M_PI;
// Half the height of the default hexagon, about 17.32. Its corners lie on a circle of radius 20
// with two of them on the x axis, so x reaches 20 while y stops at 20 * sqrt(3) / 2.
const double kHexagonHeight = 20 * std::sqrt(3.0) / 2;

// Records apply in list order, and a subtracting one cuts just what came before it. A circle of
// radius 5 cut from 40 x 20 leaves 800 - 25 pi, about 721.46, with one hole; listed first it cuts
// nothing; a 10 x 10 rectangle added afterwards covers the hole and restores 800. Rows holding
// little but a type pin the default sizes. A side count of 4.9 is truncated to 4, giving a square
// of circumradius 20 and area 800, which the 45 degree turn sets parallel to the axes at
// sqrt(200), about 14.14.
INSTANTIATE_TEST_SUITE_P(
    Records, SketchProfiles,
    ::testing::Values(
        ProfileCase{"default_rectangle", default_sketch_entities(), 1, 0, 1500, -25, 25, -15, 15},
        ProfileCase{"rectangle_minus_circle", Value::array({rectangle(40, 20), circle(5, 0, 0, true)}), 1, 1,
                    800 - 25 * kPi, -20, 20, -10, 10},
        ProfileCase{"circle_cut_before_rectangle_cuts_nothing", Value::array({circle(5, 0, 0, true), rectangle(40, 20)}),
                    1, 0, 800, -20, 20, -10, 10},
        ProfileCase{"later_record_fills_the_hole",
                    Value::array({rectangle(40, 20), circle(5, 0, 0, true), rectangle(10, 10)}), 1, 0, 800, -20, 20, -10, 10},
        ProfileCase{"two_disjoint_shapes", Value::array({rectangle(10, 10), circle(5, 30, 0)}), 2, 0, 100 + 25 * kPi, -5,
                    35, -5, 5},
        ProfileCase{"overlapping_shapes_merge", Value::array({rectangle(20, 10), rectangle(10, 20)}), 1, 0, 300, -10, 10,
                    -10, 10},
        ProfileCase{"turned_rectangle",
                    Value::array({Value{{"type", "rectangle"}, {"width", 40.0}, {"height", 20.0}, {"angle", 90.0}}}), 1, 0,
                    800, -10, 10, -20, 20},
        ProfileCase{"slot", Value::array({Value{{"type", "slot"}}}), 1, 0, 200 + 25 * kPi, -5, 25, -5, 5},
        ProfileCase{"slot_with_nearly_coinciding_centres",
                    Value::array({Value{{"type", "slot"}, {"center1", pair_value(1, 1)}, {"center2", pair_value(1.05, 1)},
                                        {"height", 10.0}}}),
                    1, 0, 25 * kPi, -3.975, 6.025, -4, 6},
        ProfileCase{"turned_slot",
                    Value::array({Value{{"type", "slot"}, {"center1", pair_value(0, 0)}, {"center2", pair_value(0, 20)},
                                        {"height", 4.0}}}),
                    1, 0, 80 + 4 * kPi, -2, 2, -2, 22},
        ProfileCase{"ellipse_taller_than_wide",
                    Value::array({Value{{"type", "ellipse"}, {"radius_x", 5.0}, {"radius_y", 10.0}}}), 1, 0, 50 * kPi, -5, 5,
                    -10, 10},
        ProfileCase{"turned_ellipse",
                    Value::array({Value{{"type", "ellipse"}, {"radius_x", 10.0}, {"radius_y", 5.0}, {"angle", 90.0}}}), 1, 0,
                    50 * kPi, -5, 5, -10, 10},
        ProfileCase{"hexagon", Value::array({Value{{"type", "regular_polygon"}}}), 1, 0, 1.5 * std::sqrt(3.0) * 400, -20,
                    20, -kHexagonHeight, kHexagonHeight},
        ProfileCase{"fractional_sides_are_cut", Value::array({Value{{"type", "regular_polygon"}, {"sides", 4.9}, {"angle", 45.0}}}),
                    1, 0, 800, -std::sqrt(200.0), std::sqrt(200.0), -std::sqrt(200.0), std::sqrt(200.0)},
        ProfileCase{"default_polygon", Value::array({Value{{"type", "polygon"}}}), 1, 0, 400, 0, 20, 0, 20},
        ProfileCase{"contour_with_fillet_arc", Value::array({filleted_square()}), 1, 0, 400 - (25 - 25 * kPi / 4), 0, 20, 0,
                    20},
        ProfileCase{"unknown_types_are_skipped", Value::array({Value{{"type", "spiral"}}, rectangle(10, 10)}), 1, 0, 100, -5,
                    5, -5, 5}),
    [](const ::testing::TestParamInfo<ProfileCase>& param) { return std::string(param.param.label); });

// The canvas draws a text as the box of text_box; the built glyphs must lie in that box, starting at
// its lower-left corner (the anchor), at the font size unless they would overflow it.
TEST(SketchFeature, TextIsBuiltInsideTheBoxTheCanvasDraws) {
  // The samples mix texts that must shrink with texts that fit, at anchors on both sides of the
  // origin, so an error in scaling cannot hide behind one in placement.
  const struct {
    const char* text;
    double size, u, v;
    bool shrunk;  // wider than 0.65 font sizes a character, so scaled down to the box
  } cases[] = {
      {"CORVALEN", 15.0, -40.0, -5.0, true}, {"CORVALEN", 10.0, 30.0, -5.0, true}, {"plate 7", 4.0, 0.0, 0.0, false},
      {"Ab", 25.0, -100.0, 60.0, false},     {"WWW", 8.0, 12.5, -3.0, true},      {"ii", 20.0, 5.0, 5.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at size " + std::to_string(c.size));
    // For a text, center_x and center_y hold the lower-left anchor and not the middle, as the
    // minimum checks below show.
    Value text{{"type", "text"}, {"text", c.text}, {"font_size", c.size}, {"center_x", c.u}, {"center_y", c.v}};
    testing::SketchRun run = run_sketch(Value::array({text}));
    // A failure here leaves the whole test, so the remaining samples are not tried; the trace
    // above tells which one stopped it.
    ASSERT_TRUE(run.ok) << run.error;
    const TextBox box = text_box(c.text, c.size, {c.u, c.v});
    const kernel::Bounds b = kernel::bounding_box(run.record()->sketch_obj);
    // Grows with the coordinates and the font size, as rounding error does: about 5e-6 for "plate
    // 7" and 1.86e-4 for "Ab" at (-100, 60).
    const double tol = 1e-6 * (1 + std::abs(c.u) + std::abs(c.v) + c.size);
    EXPECT_NEAR(b.min.X(), c.u, tol);
    // The lowest point of the glyphs sits on the anchor, not the baseline. In "plate 7" that point
    // is the tail of the p. In the same way the check on x takes the leftmost outline, without any
    // blank margin before the first letter.
    EXPECT_NEAR(b.min.Y(), c.v, tol);
    EXPECT_LE(b.max.X(), box.max.u + tol);
    EXPECT_LE(b.max.Y(), box.max.v + tol);
    EXPECT_NEAR(b.min.Z(), 0.0, 1e-6);
    EXPECT_NEAR(b.max.Z(), 0.0, 1e-6);
    // Capitals and ascenders are most of a font size tall unless the text had to shrink.
    if (c.shrunk)
      EXPECT_NEAR(b.max.X(), box.max.u, tol);
    else
      EXPECT_GT(b.max.Y() - b.min.Y(), 0.7 * c.size);
    // At least, not exactly: a letter drawn in separate pieces, such as an i with its dot, can
    // give more than one face.
    EXPECT_GE(run.record()->faces.size(), character_count_without_spaces(c.text));
  }
}

// The first and third points are the ends and the second is a point the arc passes through, which
// fixes both the circle and the side it bulges to. (10, 0), (0, 10), (-10, 0) is the upper half of
// a circle of radius 10.
Value arc_segment(double x1, double y1, double x2, double y2, double x3, double y3) {
  return Value{{"type", "arc"}, {"p1", pair_value(x1, y1)}, {"p2", pair_value(x2, y2)}, {"p3", pair_value(x3, y3)}};
}

Value contour(Value segments) { return Value{{"type", "contour"}, {"segments", std::move(segments)}}; }

// Linear properties use unit density, so the mass is the length. The sum runs over edges as they
// occur in the shape, so an edge shared by two wires would count twice; the chains measured here
// share none.
double curve_length(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::LinearProperties(shape, props);
  return props.Mass();
}

// Contours whose segments close nowhere are open paths: the profile is their wires, one per chain
// from end to end, whatever order and direction the segments come in.
TEST(SketchFeature, OpenContoursGiveOpenWires) {
  // Offset of the fillet arc's middle point from its centre (45, 5), about 3.536 in x and y. The
  // quarter circle of radius 5 adds 2.5 pi to the two lines of 45.
  const double k = 5 / std::sqrt(2.0);
  const struct {
    const char* what;
    Value entities;
    int wires, edges;
    double length;
  } cases[] = {
      {"line, fillet arc, line as exported: lines first",
       Value::array({contour(Value::array(
           {line_segment(0, 0, 45, 0), line_segment(50, 5, 50, 50), arc_segment(45, 0, 45 + k, 5 - k, 50, 5)}))}),
       1, 3, 90 + 2.5 * kPi},
      {"a U of lines starting in its middle",
       Value::array({contour(Value::array(
           {line_segment(10, 0, 10, 10), line_segment(0, 0, 10, 0), line_segment(0, 10, 10, 10)}))}),
       1, 3, 30},
      {"a lone half circle", Value::array({contour(Value::array({arc_segment(10, 0, 0, 10, -10, 0)}))}), 1, 1,
       10 * kPi},
      {"two chains in one contour",
       Value::array({contour(Value::array({line_segment(0, 0, 10, 0), arc_segment(40, 0, 50, 10, 60, 0)}))}), 2, 2,
       10 + 10 * kPi},
      {"a contour and a line record",
       Value::array({contour(Value::array({arc_segment(10, 0, 0, 10, -10, 0)})), line_segment(20, 0, 20, 30)}), 2, 2,
       10 * kPi + 30},
  };
  // The path shape may be a single wire or a compound of several. The explorer below handles both,
  // because it also reports the starting shape when that has the wanted type.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::SketchRun run = run_sketch(c.entities);
    ASSERT_TRUE(run.ok) << run.error;
    const SketchRecord& r = *run.record();
    // Having no face is a success here, not an error: the record is stored and its shape carries
    // the wires.
    EXPECT_TRUE(r.faces.empty());
    EXPECT_TRUE(kernel::is_valid(r.sketch_obj));
    int wires = 0;
    for (TopExp_Explorer ex(r.sketch_obj, TopAbs_WIRE); ex.More(); ex.Next()) {
      ++wires;
      // A wire counts as closed when its edges pair up at their vertices. The two loose ends of a
      // chain make this false.
      EXPECT_FALSE(BRep_Tool::IsClosed(ex.Current()));
    }
    int edges = 0;
    for (TopExp_Explorer ex(r.sketch_obj, TopAbs_EDGE); ex.More(); ex.Next()) ++edges;
    // The wire count shows that segments were joined into chains, and the edge count that none was
    // lost, split or merged on the way.
    EXPECT_EQ(wires, c.wires);
    EXPECT_EQ(edges, c.edges);
    // Counts alone would miss an arc replaced by its chord: the half circle of radius 10 measures
    // 10 pi, about 31.4, its chord 20.
    EXPECT_NEAR(curve_length(r.sketch_obj), c.length, 1e-6);
  }
}

// A closed contour keeps its face, and an open contour beside a face adds nothing to it.
TEST(SketchFeature, AnOpenContourBesideAFaceLeavesTheFace) {
  // The arc runs from x = 40 to 60, well clear of the rectangle, which ends at x = 10, so no
  // overlap can disturb the expected area of 200.
  testing::SketchRun run = run_sketch(
      Value::array({rectangle(20, 10), contour(Value::array({arc_segment(40, 0, 50, 10, 60, 0)}))}));
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.record()->faces.size(), 1u);
  EXPECT_NEAR(area(run.record()->sketch_obj), 200, 1e-6);
}

// Spaces have no outlines, so the text contributes nothing and the list ends up with no geometry.
// The result is the general sentence, as for unknown types, and not one about the text itself.
TEST(SketchFeature, BlankTextAloneFailsAsNoGeometry) {
  testing::SketchRun run = run_sketch(Value::array({Value{{"type", "text"}, {"text", "  "}}}));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Failed to create valid sketch geometry.");
}

// One row of the failure table. The message is compared as a whole, so rewording an error in the
// feature means changing it here too.
struct BadCase {
  const char* label;
  Value entities;
  std::string message;
};

class BadSketchRecords : public ::testing::TestWithParam<BadCase> {};

// A null record shows that a failing run leaves nothing behind under the sketch's name that later
// features could pick up.
TEST_P(BadSketchRecords, FailWithTheirSentenceAndStoreNothing) {
  testing::SketchRun run = run_sketch(GetParam().entities);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, GetParam().message);
  EXPECT_EQ(run.record(), nullptr);
}

// Takes the record by value, so the caller's copy stays as it was. It allows values the builders
// cannot take, such as the string "wide" for a width that rectangle() accepts only as a double.
Value with(Value record, const char* key, Value value) {
  record[key] = std::move(value);
  return record;
}

// NaN compares false with everything, so a test such as width <= 0 lets it through. Its row
// therefore expects the sentence about finite numbers, not the one about being greater than zero.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Limits apply to single parameters and also to the finished geometry: a width of 1000000 centred
// at 900000 passes as numbers but reaches 900000 + 500000 = 1400000. A contour that closes in part
// is an error, here a triangle plus a separate line, while one that closes nowhere gives open
// wires. An unknown type or a missing artwork file is no error in itself; the run fails because
// nothing else in the list gives geometry.
INSTANTIATE_TEST_SUITE_P(
    Records, BadSketchRecords,
    ::testing::Values(
        BadCase{"empty_list", Value::array(), "Sketch contains no entities."},
        BadCase{"not_a_list", Value::object(), "Parameter 'entities' must be a list."},
        BadCase{"only_unknown_types", Value::array({Value{{"type", "spiral"}}}), "Failed to create valid sketch geometry."},
        BadCase{"zero_width", Value::array({rectangle(0, 10)}), "Rectangle width and height must be greater than zero."},
        BadCase{"negative_height", Value::array({rectangle(10, -1)}), "Rectangle width and height must be greater than zero."},
        BadCase{"nan_width", Value::array({rectangle(kNaN, 10)}), "Parameter 'width' must be a finite number."},
        BadCase{"infinite_centre", Value::array({circle(5, kInfinity)}), "Parameter 'center_x' must be a finite number."},
        BadCase{"text_width", Value::array({with(rectangle(1, 1), "width", "wide")}), "Parameter 'width' must be a number."},
        BadCase{"radius_past_model_space", Value::array({circle(2.0e6)}),
                "Parameter 'radius' must lie between -1000000 and 1000000."},
        BadCase{"point_past_model_space",
                Value::array({Value{{"type", "slot"}, {"center2", pair_value(-1.0e300, 0)}}}),
                "Parameter 'center2' must be a pair of numbers between -1000000 and 1000000."},
        BadCase{"geometry_past_model_space",
                Value::array({rectangle(1.0e6, 10, 9.0e5)}),
                "Sketch geometry must lie within 1000000 mm of the sketch origin."},
        BadCase{"zero_radius", Value::array({circle(0)}), "Circle radius must be greater than zero."},
        BadCase{"two_sides", Value::array({Value{{"type", "regular_polygon"}, {"sides", 2}}}),
                "A regular polygon needs at least 3 sides."},
        BadCase{"too_many_sides", Value::array({Value{{"type", "regular_polygon"}, {"sides", 1000000}}}),
                "A regular polygon can have at most 10000 sides."},
        BadCase{"zero_polygon_radius", Value::array({Value{{"type", "regular_polygon"}, {"radius", 0.0}}}),
                "Regular polygon radius must be greater than zero."},
        BadCase{"flat_ellipse", Value::array({Value{{"type", "ellipse"}, {"radius_y", 0.0}}}),
                "Ellipse radii must be greater than zero."},
        BadCase{"zero_slot_height", Value::array({Value{{"type", "slot"}, {"height", 0.0}}}),
                "Slot height must be greater than zero."},
        BadCase{"short_slot_centre", Value::array({Value{{"type", "slot"}, {"center1", Value::array({1.0})}}}),
                "Parameter 'center1' must be a pair of numbers."},
        BadCase{"collinear_polygon",
                Value::array({Value{{"type", "polygon"},
                                    {"points", Value::array({pair_value(0, 0), pair_value(5, 0), pair_value(10, 0)})}}}),
                "Polygon points must enclose an area."},
        BadCase{"collinear_arc",
                Value::array({Value{{"type", "contour"},
                                    {"segments", Value::array({Value{{"type", "arc"},
                                                                     {"p1", pair_value(0, 0)},
                                                                     {"p2", pair_value(5, 0)},
                                                                     {"p3", pair_value(10, 0)}}})}}}),
                "Arc points must not be collinear."},
        BadCase{"contour_closed_in_part",
                Value::array({Value{{"type", "contour"},
                                    {"segments", Value::array({line_segment(0, 0, 10, 0), line_segment(10, 0, 10, 10),
                                                               line_segment(10, 10, 0, 0), line_segment(20, 0, 30, 0)})}}}),
                "Contour segments do not form a closed outline."},
        BadCase{"zero_length_contour_line",
                Value::array({Value{{"type", "contour"}, {"segments", Value::array({line_segment(1, 1, 1, 1)})}}}),
                "A line segment needs two different end points."},
        BadCase{"zero_font_size", Value::array({Value{{"type", "text"}, {"font_size", 0.0}}}),
                "Text font size must be greater than zero."},
        BadCase{"missing_artwork_alone",
                Value::array({Value{{"type", "svg_logo"}, {"file_path", "/nonexistent/logo.svg"}}}),
                "Failed to create valid sketch geometry."}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.label); });

// A line record may carry a "points" list in place of p1 and p2 and then becomes a path through
// all of them. With a single path the stored shape is the wire itself, not a compound around it.
TEST(SketchFeature, OpenWireFallbackFromLineRecord) {
  Value line{{"type", "line"}, {"points", Value::array({pair_value(0, 0), pair_value(30, 0), pair_value(30, 10)})}};
  testing::SketchRun run = run_sketch(Value::array({line}));
  ASSERT_TRUE(run.ok) << run.error;
  const SketchRecord& r = *run.record();
  EXPECT_TRUE(r.faces.empty());
  EXPECT_EQ(r.sketch_obj.ShapeType(), TopAbs_WIRE);
  kernel::Bounds b = kernel::bounding_box(r.sketch_obj);
  EXPECT_NEAR(b.max.X(), 30, 1e-6);
  EXPECT_NEAR(b.max.Y(), 10, 1e-6);
}

// Two records without a face still give a sketch. The polygon has two points, too few for an area,
// so it serves as an open path, whereas three collinear points are rejected with an error.
TEST(SketchFeature, FallbackTakesDefaultSegmentAndShortPolygons) {
  Value short_polygon{{"type", "polygon"}, {"points", Value::array({pair_value(10, 0), pair_value(20, 5)})}};
  testing::SketchRun run = run_sketch(Value::array({Value{{"type", "wire"}}, short_polygon}));
  ASSERT_TRUE(run.ok) << run.error;
  const SketchRecord& r = *run.record();
  EXPECT_TRUE(r.faces.empty());
  // Two separate paths need a compound to hold them. The polygon spans x 10 to 20 and y 0 to 5, so
  // the minimum x of 0 and the maximum y of 50 can only come from the default segment of the
  // "wire" record.
  EXPECT_EQ(r.sketch_obj.ShapeType(), TopAbs_COMPOUND);
  kernel::Bounds b = kernel::bounding_box(r.sketch_obj);
  EXPECT_NEAR(b.min.X(), 0, 1e-6);
  EXPECT_NEAR(b.max.X(), 20, 1e-6);
  EXPECT_NEAR(b.max.Y(), 50, 1e-6);
}

// The line alone would give an open wire. Once any record yields a face the profile is made of
// faces, even though the line comes first in the list.
TEST(SketchFeature, FacesWinOverFallbackRecords) {
  testing::SketchRun run = run_sketch(Value::array({line_segment(0, 0, 5, 5), rectangle(10, 10)}));
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.record()->faces.size(), 1u);
}

// Calls the feature without run_sketch to check the stored fields one by one. "My Plane" is not
// registered in the context; the computation succeeds because the plane record takes the place of
// a lookup by name.
TEST(SketchFeature, StoresTheSketchRecord) {
  Value plane = origin_plane_record("XY Plane");
  // Keeps the axes of the XY plane and moves just the origin, so a profile that ignored the record
  // would show up at z = 0 instead of 20.
  plane["origin"] = vec3_value({0, 0, 20});
  SketchFeature feature("Sketch", SketchParams{"My Plane", Value::array({rectangle(10, 10)}), plane}, "abc12345");
  ModelingContext context;
  ASSERT_TRUE(feature.compute(context)) << feature.error_message;
  const SketchRecord* r = context.sketches.find("Sketch");
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->is_body_surface);
  EXPECT_EQ(r->feature_id, "abc12345");
  EXPECT_EQ(r->plane_name, "My Plane");
  EXPECT_EQ(r->plane_data, plane);
  EXPECT_EQ(r->entities, feature.parameters["entities"]);
  EXPECT_TRUE(r->plane.Location().IsEqual(gp_Pnt(0, 0, 20), 1e-12));
  ASSERT_EQ(r->faces.size(), 1u);
  // IsSame compares the underlying shape and its location, not mere geometry. The listed faces
  // must be the very faces of the sketch shape, so that a face taken from one can be found in the
  // other.
  EXPECT_TRUE(r->faces[0].IsSame(kernel::indexed_faces(r->sketch_obj)[0]));
  EXPECT_NEAR(kernel::bounding_box(r->sketch_obj).min.Z(), 20, 1e-9);
  // The face looks along the plane normal, the direction profile features extrude in.
  EXPECT_NEAR(kernel::face_normal_at(r->faces[0], gp_Pnt(0, 0, 20)).Z(), 1, 1e-9);
}

TEST(SketchFeature, ConstructorsAndAddEntity) {
  SketchFeature plain;
  EXPECT_EQ(plain.name, "Sketch");
  EXPECT_EQ(plain.feature_type, FeatureType::SKETCH);
  // Compares the serialized text, so key order and number format count as well: plane_name,
  // entities, plane_data is not alphabetical, and 50.0 must keep its decimal.
  EXPECT_EQ(plain.parameters.dump(),
            R"({"plane_name":"XY Plane","entities":[{"type":"rectangle","width":50.0,"height":30.0,"center_x":0.0,"center_y":0.0}],)"
            R"("plane_data":null})");
  // An explicitly empty list stays empty and is not replaced by the default rectangle; computing
  // such a sketch is what gives the "no entities" error.
  SketchFeature empty("Sketch", SketchParams{"XY Plane", Value::array(), Value()});
  EXPECT_TRUE(empty.parameters["entities"].empty());

  // Stored parameters are taken over unchanged: the extra "visible" key survives and the missing
  // keys are not filled in.
  Value stored{{"visible", false}, {"plane_name", "XZ Plane"}};
  SketchFeature loaded("Loaded", stored, "0000abcd");
  EXPECT_EQ(loaded.parameters, stored);
  // There is no "entities" key yet, so the first call has to create the list and the second to
  // append to it in order.
  loaded.add_entity(rectangle(5, 5));
  loaded.add_entity(circle(1));
  ASSERT_EQ(loaded.parameters["entities"].size(), 2u);
  EXPECT_EQ(loaded.parameters["entities"][1]["type"], "circle");
  ModelingContext context;
  // The computation also has to cope with the absent plane_data key, finding the XZ plane by its
  // name.
  EXPECT_TRUE(loaded.compute(context)) << loaded.error_message;
}

}  // namespace
}  // namespace corvalen
