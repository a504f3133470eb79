/*
 * Checks where an arrow and a face hit land, given a face or a plane record, and which operation a
 * signed distance selects. The face tests share one face whose centre and normal disagree with its
 * plane record, so the expected numbers show which source supplied each value. Emptying that
 * record then brings out the fallbacks. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "ui/viewport/solid_command_placement.h"

namespace corvalen::ui {
namespace {

Value triple(double x, double y, double z) { return Value::array({x, y, z}); }

// A face of centre (1, 2, 3) and normal +x whose plane record lies elsewhere, along the Y and Z axes.
FaceInfo side_face() {
  FaceInfo face;
  face.center = {1, 2, 3};
  face.normal = {1, 0, 0};
  face.plane_data = {{"origin", triple(5, 0, 0)},
                     {"normal", triple(0, 0, 1)},
                     {"x_dir", triple(0, 1, 0)},
                     {"y_dir", triple(0, 0, 1)}};
  return face;
}

TEST(ArrowPlacement, StandsOnTheFacePlanesOriginAlongTheFacesNormal) {
  const FaceInfo face = side_face();
  // The two sources are mixed: the base is the record's origin (5, 0, 0), while the direction is
  // the face's own +x and not the record's +z.
  const ArrowPlacement on_record = arrow_on_face(face);
  EXPECT_EQ(on_record.base, (std::array<float, 3>{5, 0, 0}));
  EXPECT_EQ(on_record.direction, (Vec3{1, 0, 0}));

  FaceInfo bare = face;
  bare.plane_data = Value::object();
  const ArrowPlacement on_centre = arrow_on_face(bare);
  EXPECT_EQ(on_centre.base, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(on_centre.direction, (Vec3{1, 0, 0}));

  // Here the full record is present and still ignored, so the base is the centre (1, 2, 3).
  const ArrowPlacement selected = arrow_at_face_centre(face);
  EXPECT_EQ(selected.base, (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(selected.direction, (Vec3{1, 0, 0}));
}

TEST(ArrowPlacement, StandsOnAPlaneRecordOrOnTheXYPlane) {
  // Each missing key falls back separately: no origin gives (0, 0, 0), no normal gives +z, and a
  // null record gives both.
  struct Case {
    Value record;
    std::array<float, 3> base;
    Vec3 direction;
  } cases[] = {
      {{{"origin", triple(0, 0, 20)}, {"normal", triple(0, -1, 0)}}, {0, 0, 20}, {0, -1, 0}},
      {{{"origin", triple(1.5, 2, 0)}}, {1.5f, 2, 0}, {0, 0, 1}},
      {{{"normal", triple(1, 0, 0)}}, {0, 0, 0}, {1, 0, 0}},
      {Value(), {0, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const ArrowPlacement placement = arrow_on_plane(c.record);
    EXPECT_EQ(placement.base, c.base) << c.record.dump();
    EXPECT_EQ(placement.direction, c.direction) << c.record.dump();
  }
}

TEST(FaceHitPlacement, MeasuresTheHitAlongThePlaneRecordsAxes) {
  // The hit minus the record's origin is (0, 7, -2); projected on x_dir (0, 1, 0) that gives u =
  // 7, on y_dir (0, 0, 1) v = -2.
  const FaceHitPlacement hit = place_face_hit(side_face(), {5, 7, -2});
  EXPECT_EQ(hit.origin, (Vec3{5, 0, 0}));
  EXPECT_EQ(hit.normal, (Vec3{0, 0, 1}));
  EXPECT_FLOAT_EQ(hit.u, 7.0f);
  EXPECT_FLOAT_EQ(hit.v, -2.0f);
}

TEST(FaceHitPlacement, FallsBackToTheFacesCentreNormalAndTheWorldAxes) {
  FaceInfo face = side_face();
  face.plane_data = Value::object();
  // The offset from the centre is (3, 4.5, 0), so u and v are its world X and Y parts.
  const FaceHitPlacement hit = place_face_hit(face, {4, 6.5, 3});
  EXPECT_EQ(hit.origin, (Vec3{1, 2, 3}));
  EXPECT_EQ(hit.normal, (Vec3{1, 0, 0}));
  EXPECT_FLOAT_EQ(hit.u, 3.0f);
  EXPECT_FLOAT_EQ(hit.v, 4.5f);
}

TEST(ArrowOperation, CutsBelowZeroAndJoinsFromZeroUp) {
  // Zero itself belongs to the join side.
  struct Case {
    double distance;
    const char* operation;
  } cases[] = {{-0.5, "Cut"}, {-1000.0, "Cut"}, {0.0, "Join"}, {10.0, "Join"}};
  for (const Case& c : cases) EXPECT_EQ(arrow_operation(c.distance), c.operation) << c.distance;
}

}  // namespace
}  // namespace corvalen::ui
