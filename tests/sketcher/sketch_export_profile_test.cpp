// Exported records build the profile they describe through the sketch feature.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <numbers>

#include "core/features/modeling_context.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/solid_check.h"
#include "sketch_test_helpers.h"

namespace corvalen {
namespace {

using testing::draw_line;
using testing::draw_rect;
using testing::fillet_first_corner;

double surface_area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// Area a 5 mm corner fillet takes off a rectangle.
const double fillet_loss = 25.0 - 25.0 * std::numbers::pi / 4.0;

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
         s.add_line_segment(c, s.add_point(0, 0));
       },
       1, 300.0},
      {"a closed line loop beside a rectangle",
       [](SketchManager& s) {
         draw_rect(s, 0, 0, 40, 20);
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

TEST(SketchExportProfile, AnOpenArcGivesTheOpenOutlineMessage) {
  SketchManager sketch;
  sketch.add_arc(sketch.add_point(10, 0), sketch.add_point(0, 10), sketch.add_point(-10, 0));
  SketchFeature feature("Sketch", SketchParams{"XY Plane", sketch.export_entities_for_feature(), Value()});
  ModelingContext context;
  EXPECT_FALSE(feature.compute(context));
  EXPECT_EQ(feature.error_message, "Contour segments do not form a closed outline.");
  EXPECT_EQ(context.sketches.find("Sketch"), nullptr);
}

}  // namespace
}  // namespace corvalen
