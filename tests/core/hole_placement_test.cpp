// The shared hole resolver: placement rules, effective sizes and cut depth as the feature uses them.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>

#include "core/features/hole_placement.h"
#include "core/kernel/planes.h"

namespace corvalen {
namespace {

OrderedMap<TopoDS_Shape> box_bodies() {
  OrderedMap<TopoDS_Shape> bodies;
  bodies.set("Body 1", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 40, 30, 20).Shape());
  bodies.set("Body 2", BRepPrimAPI_MakeBox(gp_Pnt(100, 0, 0), 10, 10, 60).Shape());
  return bodies;
}

gp_XYZ origin(const HolePlacement& h) { return h.work_plane.Location().XYZ(); }
gp_XYZ normal(const HolePlacement& h) { return h.work_plane.Direction().XYZ(); }

void expect_near(const gp_XYZ& a, const gp_XYZ& b) {
  EXPECT_NEAR((a - b).Modulus(), 0.0, 1e-9) << a.X() << "," << a.Y() << "," << a.Z();
}

TEST(HolePlacement, NoBodyGivesNothing) {
  EXPECT_FALSE(resolve_hole(Value::object(), {}, {}).has_value());
}

TEST(HolePlacement, BodyByNameElseTheLast) {
  const auto bodies = box_bodies();
  EXPECT_EQ(resolve_hole({{"body_name", "Body 1"}}, bodies, {})->body_name, "Body 1");
  EXPECT_EQ(resolve_hole({{"body_name", "Nope"}}, bodies, {})->body_name, "Body 2");
  EXPECT_EQ(resolve_hole(Value::object(), bodies, {})->body_name, "Body 2");
}

TEST(HolePlacement, RulesInOrder) {
  const auto bodies = box_bodies();
  OrderedMap<SketchRecord> sketches;
  SketchRecord sketch;
  sketch.plane = kernel::make_plane({5, 5, 20}, {0, 1, 0}, {0, 0.6, 0.8});
  sketch.entities = Value::array({{{"type", "circle"}, {"center_x", 3.0}, {"center_y", 4.0}},
                                  {{"type", "slot"}, {"center_x", 9.0}},
                                  {{"type", "rectangle"}, {"center_x", -2.0}},
                                  {{"type", "polygon"}, {"points", Value::array()}}});
  sketches.set("Sketch 1", sketch);
  SketchRecord surface;
  surface.is_body_surface = true;
  sketches.set("Body 1: Face 1", surface);

  const Value base{{"body_name", "Body 1"}, {"center_x", 1.0}, {"center_y", 2.0}};
  Value p = base;
  p["sketch_name"] = "Sketch 1";
  p["face_origin"] = {1.0, 1.0, 1.0};
  p["face_normal"] = {0.0, 0.0, 2.0};
  const HolePlacement by_sketch = *resolve_hole(p, bodies, sketches);
  expect_near(origin(by_sketch), {5, 5, 20});
  ASSERT_EQ(by_sketch.points.size(), 3u);  // circle, rectangle and polygon; not the slot
  EXPECT_EQ(by_sketch.points[0].X(), 3.0);
  EXPECT_EQ(by_sketch.points[1].X(), -2.0);
  EXPECT_EQ(by_sketch.points[2].X(), 0.0);

  p["sketch_name"] = "Body 1: Face 1";  // a surface record is passed over: the stored face
  const HolePlacement by_face = *resolve_hole(p, bodies, sketches);
  expect_near(origin(by_face), {1, 1, 1});
  expect_near(normal(by_face), {0, 0, 1});
  expect_near(by_face.work_plane.XDirection().XYZ(), kernel::face_frame({0, 0, 1}).x_dir);
  ASSERT_EQ(by_face.points.size(), 1u);
  EXPECT_EQ(by_face.points[0].Y(), 2.0);

  p["face_normal"] = {0.0, 0.0, 0.0};  // too short: the face index
  p["face_index"] = 5;
  const HolePlacement by_index = *resolve_hole(p, bodies, sketches);
  EXPECT_NEAR(std::abs(normal(by_index).Z()) + std::abs(normal(by_index).Y()) + std::abs(normal(by_index).X()), 1.0, 1e-9);

  p["face_index"] = 99;  // out of range: the bounding-box side
  for (const auto& [axis, o, n] : std::vector<std::tuple<std::string, gp_XYZ, gp_XYZ>>{
           {"Z", {0, 0, 20}, {0, 0, 1}}, {"-z", {0, 0, 0}, {0, 0, -1}}, {"x", {40, 0, 0}, {1, 0, 0}},
           {"Y-", {0, 0, 0}, {0, -1, 0}}, {"", {0, 0, 20}, {0, 0, 1}}}) {
    p["axis"] = axis;
    const HolePlacement side = *resolve_hole(p, bodies, sketches);
    expect_near(origin(side), o);
    expect_near(normal(side), n);
  }
}

TEST(HolePlacement, ThreadTableDepthAndRadii) {
  const auto bodies = box_bodies();
  struct Case {
    Value params;
    double diameter, pitch, depth, cbore, csink;
  };
  const std::vector<Case> cases{
      {{{"body_name", "Body 1"}}, 10, 1.5, 25, 0, 0},
      {{{"body_name", "Body 1"}, {"depth", 0.2}}, 10, 1.5, 0.5, 0, 0},
      {{{"body_name", "Body 1"}, {"through_all", true}, {"depth", 5.0}}, 10, 1.5, 60, 0, 0},
      {{{"body_name", "Body 1"}, {"is_threaded", true}, {"thread_size", "M12x1.75"}, {"diameter", 3.0}},
       12, 1.75, 25, 0, 0},
      {{{"body_name", "Body 1"}, {"is_threaded", true}, {"thread_size", "M7"}, {"thread_pitch", 0.9}},
       10, 0.9, 25, 0, 0},
      {{{"body_name", "Body 1"}, {"hole_type", "Counterbore"}}, 10, 1.5, 25, 8, 0},
      {{{"body_name", "Body 1"}, {"hole_type", "Counterbore"}, {"cbore_diameter", 8.0}}, 10, 1.5, 25, 5.2, 0},
      {{{"body_name", "Body 1"}, {"hole_type", "Countersink"}, {"csink_diameter", 20.0}}, 10, 1.5, 25, 0, 10},
  };
  for (const Case& c : cases) {
    const HolePlacement h = *resolve_hole(c.params, bodies, {});
    EXPECT_EQ(h.cutter.major_dia, c.diameter) << c.params.dump();
    EXPECT_EQ(h.cutter.pitch, c.pitch) << c.params.dump();
    EXPECT_EQ(h.cutter.hole_depth, c.depth) << c.params.dump();
    EXPECT_NEAR(h.counterbore_radius, c.cbore, 1e-12) << c.params.dump();
    EXPECT_NEAR(h.countersink_radius, c.csink, 1e-12) << c.params.dump();
  }
}

TEST(HolePlacement, WrongTypeRaisesParameterError) {
  EXPECT_THROW(resolve_hole({{"diameter", "wide"}}, box_bodies(), {}), ParameterError);
}

}  // namespace
}  // namespace corvalen
