// Finished-sketch outlines: per record type on a tilted plane, visibility, each sketch on its own
// record's plane, and the drawn frame.
#include <gtest/gtest.h>

#include <cmath>

#include "core/kernel/planes.h"
#include "support/artifacts.h"
#include "support/outline_colour.h"
#include "support/shown_viewport.h"
#include "ui/viewport/sketch_wireframe_renderer.h"

namespace corvalen::ui {
namespace {

// Both directions have unit length (0.36 + 0.64 = 1) and are perpendicular, and the origin is off
// every axis. A record drawn without the plane's origin or its tilt therefore misses the expected
// points.
const gp_Ax3 kTilted = kernel::make_plane({10, -5, 3}, {1, 0, 0}, {0.0, -0.6, 0.8});

// Turns a world point back into plane coordinates by projecting its offset from the plane's origin
// onto the X and Y axes. The part along the normal is dropped, so a point off the plane goes
// unnoticed here; off_plane covers that.
gp_XY local(const gp_Ax3& plane, const Vec3f& p) {
  const gp_XYZ d = gp_XYZ(p[0], p[1], p[2]) - plane.Location().XYZ();
  return {d.Dot(plane.XDirection().XYZ()), d.Dot(plane.YDirection().XYZ())};
}

// Distance from the plane, taken as the absolute offset along the unit normal, so both sides of
// the plane count alike.
double off_plane(const gp_Ax3& plane, const Vec3f& p) {
  return std::fabs((gp_XYZ(p[0], p[1], p[2]) - plane.Location().XYZ()).Dot(plane.Direction().XYZ()));
}

TEST(SketchWireframes, EachDrawnRecordTypeLiesOnItsTiltedPlane) {
  // An empty shapes list means that the record must draw nothing; its first point is then a
  // placeholder and is not compared.
  struct Case {
    Value record;
    std::vector<std::pair<PrimitiveKind, std::size_t>> shapes;  // kind and point count
    gp_XY first;                                                // first point in plane coordinates
  };
  // First points can be worked out from the records. A 20 x 10 rectangle centred on (5, 1) starts
  // at (5 - 10, 1 - 5) = (-5, -4), a circle starts at its centre plus the radius along X, and a
  // polygon at its angle. In the contour, the arc through three collinear points falls back to a
  // strip of those 3 points, and the spline that has only p1 adds no shape.
  const std::vector<Case> cases{
      {{{"type", "rectangle"}, {"width", 20.0}, {"height", 10.0}, {"center_x", 5.0}, {"center_y", 1.0}},
       {{PrimitiveKind::line_loop, 4}}, {-5, -4}},
      {{{"type", "rectangle"}}, {{PrimitiveKind::line_loop, 4}}, {-25, -15}},  // 50 x 30 by default
      {{{"type", "circle"}, {"radius", 4.0}, {"center_x", 1.0}}, {{PrimitiveKind::line_loop, 60}}, {5, 0}},
      {{{"type", "circle"}}, {{PrimitiveKind::line_loop, 60}}, {15, 0}},
      {{{"type", "regular_polygon"}, {"radius", 10.0}, {"sides", 6}, {"angle", 30.0}},
       {{PrimitiveKind::line_loop, 6}}, {10 * std::cos(M_PI / 6), 5}},
      {{{"type", "regular_polygon"}}, {{PrimitiveKind::line_loop, 6}}, {20, 0}},
      {{{"type", "regular_polygon"}, {"sides", 3}, {"radius", 2.0}}, {{PrimitiveKind::line_loop, 3}}, {2, 0}},
      // What the sketch feature refuses to build is not outlined either.
      {{{"type", "regular_polygon"}, {"sides", 2}}, {}, {}},
      {{{"type", "regular_polygon"}, {"sides", 2000000000}}, {}, {}},
      {{{"type", "contour"},
        {"segments",
         {{{"type", "line"}, {"p1", {0.0, 0.0}}, {"p2", {10.0, 0.0}}},
          {{"type", "arc"}, {"p1", {10.0, 0.0}}, {"p2", {0.0, 10.0}}, {"p3", {-10.0, 0.0}}},
          {{"type", "arc"}, {"p1", {0.0, 0.0}}, {"p2", {1.0, 1.0}}, {"p3", {2.0, 2.0}}},
          {{"type", "spline"}, {"p1", {0.0, 0.0}}}}}},
       {{PrimitiveKind::lines, 2}, {PrimitiveKind::line_strip, 21}, {PrimitiveKind::line_strip, 3}}, {0, 0}},
      {{{"type", "line"}, {"p1", {3.0, 4.0}}, {"p2", {10.0, 0.0}}}, {{PrimitiveKind::lines, 2}}, {3, 4}},
      {{{"type", "line"}, {"p1", {3.0, 4.0}}}, {}, {}},  // a line without its end
      {{{"type", "slot"}}, {}, {}},
      {{{"type", "ellipse"}}, {}, {}},
      {{{"type", "polygon"}, {"points", {{1.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}}}}, {{PrimitiveKind::line_loop, 3}}, {1, 0}},
      {{{"type", "polygon"}, {"points", {{0.0, 0.0}, {5.0, 0.0}}}}, {}, {}},  // too few corners to build
      // An open chain without the edge that closes its profile; an old record without the mark is closed.
      {{{"type", "polygon"}, {"points", {{1.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {9.0, 5.0}}}, {"open", true}},
       {{PrimitiveKind::line_strip, 4}}, {1, 0}},
      {{{"type", "polygon"}, {"points", {{1.0, 0.0}, {5.0, 0.0}, {5.0, 5.0}, {9.0, 5.0}}}, {"open", false}},
       {{PrimitiveKind::line_loop, 4}}, {1, 0}},
      {{{"type", "text"}}, {}, {}},
      {{{"type", "svg_logo"}}, {}, {}},
      {{{"type", "circle"}, {"radius", "big"}}, {}, {}},  // unreadable: nothing
  };
  for (const Case& c : cases) {
    const std::vector<Primitive3D> p = sketch_wireframe_primitives(Value::array({c.record}), kTilted);
    // This has to stop the test on a mismatch, because the loop below indexes the expected shapes
    // by the position of the drawn ones.
    ASSERT_EQ(p.size(), c.shapes.size()) << c.record.dump();
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(p[i].kind, c.shapes[i].first) << c.record.dump();
      EXPECT_EQ(p[i].points.size(), c.shapes[i].second) << c.record.dump();
      EXPECT_EQ(p[i].width, 2.4f);
      EXPECT_EQ(p[i].colour, (Rgba{0.0f, 0.85f, 1.0f, 1.0f}));
      // The points are stored as floats, so the tolerance leaves room for rounding after the move
      // onto the tilted plane.
      for (const Vec3f& point : p[i].points) EXPECT_LT(off_plane(kTilted, point), 1e-4) << c.record.dump();
    }
    if (!p.empty()) {
      const gp_XY first = local(kTilted, p[0].points[0]);
      EXPECT_NEAR(first.X(), c.first.X(), 1e-4) << c.record.dump();
      EXPECT_NEAR(first.Y(), c.first.Y(), 1e-4) << c.record.dump();
    }
  }
}

TEST(SketchWireframes, ArcRunsThroughItsMiddlePointAndTurnedRectangleFollowsItsAngle) {
  const Value arc{{"type", "contour"},
                  {"segments", {{{"type", "arc"}, {"p1", {10.0, 0.0}}, {"p2", {0.0, 10.0}}, {"p3", {-10.0, 0.0}}}}}};
  const std::vector<Primitive3D> p = sketch_wireframe_primitives(Value::array({arc}), kTilted);
  // The arc is drawn with 21 points, so index 10 is the middle one. It must meet p2 at (0, 10); an
  // arc bent the other way between the same ends would pass through (0, -10).
  const gp_XY middle = local(kTilted, p[0].points[10]);
  EXPECT_NEAR(middle.X(), 0.0, 1e-4);
  EXPECT_NEAR(middle.Y(), 10.0, 1e-4);  // the upper half

  const Value turned{{"type", "rectangle"}, {"width", 20.0}, {"height", 10.0}, {"angle", 90.0}};
  // Unturned, the first corner is (-10, -5). A quarter turn counter-clockwise maps (x, y) to (-y,
  // x), which gives (5, -10).
  const gp_XY corner = local(kTilted, sketch_wireframe_primitives(Value::array({turned}), kTilted)[0].points[0]);
  EXPECT_NEAR(corner.X(), 5.0, 1e-4);
  EXPECT_NEAR(corner.Y(), -10.0, 1e-4);
}

// Four sketches go in and two outlines come out: the hidden one and the one marked as a body
// surface are left out. The outlines keep the order of insertion, so p[0] is the tilted circle and
// p[1] the front rectangle.
TEST(SketchWireframes, VisibleSketchesOnlyEachOnItsOwnPlane) {
  OrderedMap<SketchRecord> sketches;
  SketchRecord tilted;
  tilted.plane = kTilted;
  tilted.entities = Value::array({{{"type", "circle"}}});
  sketches.set("Sketch 1", tilted);
  SketchRecord hidden = tilted;
  hidden.visible = false;
  sketches.set("Sketch 2", hidden);
  SketchRecord front;
  front.plane = kernel::xz_plane();
  front.entities = Value::array({{{"type", "rectangle"}}});
  sketches.set("Sketch 3", front);
  SketchRecord surface;
  surface.is_body_surface = true;
  surface.entities = Value::array({{{"type", "rectangle"}}});
  sketches.set("Body 1: Top Face", surface);

  const std::vector<Primitive3D> p = document_sketch_wireframes(sketches);
  ASSERT_EQ(p.size(), 2u);
  for (const Vec3f& point : p[0].points) EXPECT_LT(off_plane(kTilted, point), 1e-4);
  for (const Vec3f& point : p[1].points) EXPECT_NEAR(point[1], 0.0f, 1e-6);  // on the XZ plane
  // The default 50 x 30 rectangle starts at (-25, -15) in the plane. On XZ the second coordinate
  // becomes world Z, and Y stays 0.
  EXPECT_EQ(p[1].points[0], (Vec3f{-25, 0, -15}));
}

using test::cyan_near;

// A sketch record without a plane record stays on its own plane after the viewport sketched on
// another one, and a hidden sketch leaves the frame.
TEST(SketchWireframeFrame, DrawnOnTheRecordsPlaneNotTheLastSketchedOne) {
  Document document;
  SketchRecord sketch;
  sketch.plane = kernel::make_plane({0, 0, 20}, {1, 0, 0}, {0.0, -0.6, 0.8});
  // With radius 12 and centre (0, 20), the plane point (12, 20) lies on the rim. That is the point
  // looked up in the frame below.
  sketch.entities = Value::array({{{"type", "circle"}, {"radius", 12.0}, {"center_y", 20.0}}});
  document.sketches.set("Sketch 1", sketch);
  auto viewport = test::show_viewport(document, {400, 300});
  // Entering and leaving sketch mode makes XZ the plane the viewport used last. A renderer that
  // took its plane from the viewport instead of the record would now draw the circle there.
  viewport->enter_sketch_mode({{"name", "XZ Plane"},
                               {"origin", {0.0, 0.0, 0.0}},
                               {"normal", {0.0, -1.0, 0.0}},
                               {"x_dir", {1.0, 0.0, 0.0}},
                               {"y_dir", {0.0, 0.0, 1.0}}});
  viewport->exit_sketch_mode();
  viewport->set_camera_orientation(0.0, 90.0);

  QImage frame = test::draw_frame(*viewport);
  test::save_artifact(frame, "sketch_wireframe_tilted");
  // Projects a world point with the matrices cached by the camera, so a frame must have been drawn
  // with the current orientation first. Window coordinates count rows from the bottom and QImage
  // from the top, hence the flipped row.
  const auto pixel = [&](const gp_Pnt& world) {
    const Vec3 w = *project_point({world.X(), world.Y(), world.Z()}, viewport->camera().cached_modelview,
                                  viewport->camera().cached_projection, viewport->camera().cached_viewport);
    return QPoint(static_cast<int>(std::lround(w[0])), frame.height() - 1 - static_cast<int>(std::lround(w[1])));
  };
  // Both pixels stand for the same plane coordinates (12, 20), once on the record's plane and once
  // on the plane sketched on last. Cyan at the first and none at the second shows which plane was
  // used.
  const QPoint on_record = pixel(kernel::plane_point(sketch.plane, 12.0, 20.0));
  const QPoint on_last_plane = pixel(gp_Pnt(12.0, 0.0, 20.0));  // (12, 20) on the XZ plane
  EXPECT_TRUE(cyan_near(frame, on_record));
  EXPECT_FALSE(cyan_near(frame, on_last_plane));

  document.sketches.find("Sketch 1")->visible = false;
  // The flag is set directly on the stored record, so the change is announced by hand before the
  // next frame is drawn.
  document.notify_change();
  frame = test::draw_frame(*viewport);
  EXPECT_FALSE(cyan_near(frame, on_record));
}

}  // namespace
}  // namespace corvalen::ui
