// Exported records build the profile they describe through the sketch feature.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <numbers>

#include "core/features/modeling_context.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"
#include "core/kernel/solid_check.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::draw_line;
using testing::draw_rect;
using testing::fillet_first_corner;

// The mass is summed over the faces of the shape, so a sketch with several profiles gives their
// total area.
double surface_area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// Area a 5 mm corner fillet takes off a rectangle.
const double fillet_loss = 25.0 - 25.0 * std::numbers::pi / 4.0;

// Each case is drawn, exported and computed in a sketch and context of its own, then judged by
// face count, validity and total area. The count shows that nothing was merged or added, and the
// area shows that the right outline was built.
TEST(SketchExportProfile, ExportedListsBuildValidProfiles) {
  const struct {
    const char* what;
    void (*draw)(SketchManager&);
    std::size_t faces;
    double area;
  } cases[] = {
      {"a rectangle and three loose lines",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
         // These lines share no end with one another, so they add no face and the area stays at
         // 800.
         draw_line(s, 100, 0, 110, 0);
         draw_line(s, 100, 10, 110, 15);
         draw_line(s, 100, 30, 100, 40);
       },
       1, 800.0},
      {"a filleted rectangle", [](SketchManager& s) { fillet_first_corner(s, draw_rect(s, 0, 0, 40, 20)); }, 1,
       800.0 - fillet_loss},
      {"two filleted rectangles",
       [](SketchManager& s) {
         fillet_first_corner(s, draw_rect(s, 0, 0, 40, 20));
         fillet_first_corner(s, draw_rect(s, 100, 0, 140, 20));
       },
       2, 2 * (800.0 - fillet_loss)},
      {"an open chain of three lines",
       [](SketchManager& s) {
         // The chain stops at (0, 20) and is still built as a face: the missing left side is
         // closed straight, which gives 20 x 20 = 400.
         draw_line(s, 0, 0, 20, 0);
         draw_line(s, 20, 0, 20, 20);
         draw_line(s, 20, 20, 0, 20);
       },
       1, 400.0},
      {"a line chain closed on its start",
       [](SketchManager& s) {
         auto a = s.add_point(0, 0);
         auto b = s.add_point(30, 0);
         auto c = s.add_point(30, 20);
         s.add_line_segment(a, b);
         s.add_line_segment(b, c);
         // The last end is asked for by the start's coordinates rather than by passing a again.
         // The triangle has the area 30 x 20 / 2 = 300.
         s.add_line_segment(c, s.add_point(0, 0));
       },
       1, 300.0},
      {"a closed line loop beside a rectangle",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
         // A right triangle with legs of 20 and 10 adds 100 to the rectangle's 800.
         draw_line(s, 100, 0, 120, 0);
         draw_line(s, 120, 0, 120, 10);
         draw_line(s, 120, 10, 100, 0);
       },
       2, 900.0},
  };
  for (const auto& c : cases) {
    SketchManager sketch;
    c.draw(sketch);
    SketchFeature feature("Sketch", SketchParams{"XY Plane", sketch.export_entities_for_feature(), Value()});
    ModelingContext context;
    ASSERT_TRUE(feature.compute(context)) << c.what << ": " << feature.error_message;
    const SketchRecord* record = context.sketches.find("Sketch");
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(record->faces.size(), c.faces) << c.what;
    EXPECT_TRUE(kernel::is_valid(record->sketch_obj)) << c.what;
    EXPECT_NEAR(surface_area(record->sketch_obj), c.area, 1e-3) << c.what;
  }
}

// Linear properties weigh the edges instead of the faces, so the mass is the length of the wire.
double curve_length(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::LinearProperties(shape, props);
  return props.Mass();
}

// An L of two 50 mm lines from the origin along +u, then +v, its corner rounded with radius 5.
void draw_filleted_l(SketchManager& sketch) {
  // Both lines are given the same corner point, so they meet there by identity and not just by
  // position.
  const PointPtr corner = sketch.add_point(50, 0);
  sketch.add_line_segment(sketch.add_point(0, 0), corner);
  sketch.add_line_segment(corner, sketch.add_point(50, 50));
  // A failure here leaves this helper but not the test that called it, which goes on with whatever
  // was drawn.
  ASSERT_TRUE(sketch.fillet_corner(50, 0, 5.0)) << sketch.last_error_message;
}

// Its length: two 45 mm lines and a quarter circle of radius 5.
const double filleted_l_length = 90.0 + 2.5 * std::numbers::pi;

// Unlike the open chain of three straight lines above, which becomes a face, these paths contain
// an arc and have to stay a wire with no face. The length shows that no closing edge was added:
// the lone half circle of radius 10 measures 31.416, and a chord across it would add 20.
TEST(SketchExportProfile, AnOpenPathOfLinesAndArcsFinishesAsOneOpenWire) {
  const struct {
    const char* what;
    void (*draw)(SketchManager&);
    double length;
  } cases[] = {
      {"a lone arc",
       [](SketchManager& s) { s.add_arc(s.add_point(10, 0), s.add_point(0, 10), s.add_point(-10, 0)); },
       10 * std::numbers::pi},
      {"a line, a corner fillet's arc and a line", draw_filleted_l, filleted_l_length},
      {"a line, an arc drawn on from its end and a line",
       [](SketchManager& s) {
         // The arc starts at b and ends at c, the very points the lines use. Its three points lie
         // on a half circle of radius 10 about (30, 0), hence 20 + 10 pi + 20.
         const PointPtr a = s.add_point(0, 0), b = s.add_point(20, 0), c = s.add_point(40, 0), d = s.add_point(40, 20);
         s.add_line_segment(a, b);
         s.add_arc(b, s.add_point(30, -10), c);
         s.add_line_segment(c, d);
       },
       40 + 10 * std::numbers::pi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SketchManager sketch;
    c.draw(sketch);
    SketchFeature feature("Sketch", SketchParams{"XY Plane", sketch.export_entities_for_feature(), Value()});
    ModelingContext context;
    ASSERT_TRUE(feature.compute(context)) << feature.error_message;
    const SketchRecord* record = context.sketches.find("Sketch");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->faces.empty());
    // The type is checked before the length, since a compound of loose edges could add up to the
    // same number.
    ASSERT_EQ(record->sketch_obj.ShapeType(), TopAbs_WIRE);
    EXPECT_TRUE(kernel::is_valid(record->sketch_obj));
    EXPECT_NEAR(curve_length(record->sketch_obj), c.length, 1e-6);
  }
}

// The finished path of a line, a fillet arc and a line guides a sweep and makes a rib.
TEST(SketchExportProfile, ALineArcLinePathIsSweptAndRibbed) {
  // The features share one context and run in order: the sweep looks up both sketches by name, and
  // the rib looks up the path and the block, so these have to be stored first.
  SketchManager path;
  draw_filleted_l(path);
  ModelingContext context;
  SketchFeature path_sketch("Path", SketchParams{"XY Plane", path.export_entities_for_feature(), Value()});
  ASSERT_TRUE(path_sketch.compute(context)) << path_sketch.error_message;
  // A disc of radius 2 across the path's start, facing along it.
  const Value across{{"origin", {0.0, 0.0, 0.0}}, {"normal", {1.0, 0.0, 0.0}}, {"x_dir", {0.0, 1.0, 0.0}}};
  const Value disc = Value::array({{{"type", "circle"}, {"radius", 2.0}, {"center_x", 0.0}, {"center_y", 0.0}}});
  // The third parameter places the sketch plane, where the other sketches pass an empty value and
  // name the XY plane. The plane's normal is +u, the direction in which the path leaves the
  // origin.
  SketchFeature profile("Profile", SketchParams{"Across", disc, across});
  ASSERT_TRUE(profile.compute(context)) << profile.error_message;

  SweepFeature sweep("Sweep", SweepParams{"Profile", "Path", "New Body", std::nullopt});
  ASSERT_TRUE(sweep.compute(context)) << sweep.error_message;
  const TopoDS_Shape* tube = context.bodies.find("Body 1");
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(kernel::is_valid(*tube));
  // The disc's centre runs along the path, so the volume is the disc's area times the path's
  // length: 4 pi x 97.854, about 1229.67. The tube's radius of 2 is less than the bend's 5, so it
  // does not cut into itself.
  EXPECT_NEAR(kernel::volume(*tube), std::numbers::pi * 4 * filleted_l_length, 1e-4);

  // A rib 2 mm thick, 3 mm to each side of the sketch plane, on a block away from the path: the
  // block and the band (the path widened by 1 mm to each side, round at both ends) 6 mm deep.
  context.bodies.set("Block", BRepPrimAPI_MakeBox(gp_Pnt(200, 200, 0), 10, 10, 10).Shape());
  RibFeature rib("Rib", RibParams{"Path", 2.0, 3.0, true, "Block"});
  ASSERT_TRUE(rib.compute(context)) << rib.error_message;
  const TopoDS_Shape* ribbed = context.bodies.find("Block");
  ASSERT_NE(ribbed, nullptr);
  EXPECT_TRUE(kernel::is_valid(*ribbed));
  // On the bend the outer side gains as much as the inner side loses, so the strip is exactly 2 mm
  // times the length. The two round ends make one full disc of radius 1: 195.71 + 3.14 = 198.85.
  // The block does not touch it, so the volumes simply add.
  const double band = 2.0 * filleted_l_length + std::numbers::pi * 1.0 * 1.0;
  EXPECT_NEAR(kernel::volume(*ribbed), 1000 + band * 6, 1e-3);
}

}  // namespace
}  // namespace corvalen
