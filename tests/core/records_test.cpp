/*
 * Checks the names, frames and records that stand for flat faces and reference planes. The free
 * functions are compared with tables of expected values. The sync tests put a solid into the
 * bodies of a ModelingContext, call sync_body_surfaces and then look the faces up in its sketches
 * by text key. Those keys carry the face position, so the expected strings follow from the box and
 * cylinder sizes. One test goes through a Document instead, where features replace the body and
 * look faces up in between.
 */
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>

#include <map>
#include <set>

#include "core/document/document.h"
#include "core/features/modeling_context.h"
#include "core/features/profile_common.h"
#include "core/kernel/planes.h"
#include "core/records.h"
#include "lambda_feature.h"

namespace corvalen {
namespace {

// The checks are non-fatal, so a wrong vector reports all its bad coordinates at once.
void expect_near(const gp_XYZ& a, const gp_XYZ& b) {
  EXPECT_NEAR(a.X(), b.X(), 1e-9);
  EXPECT_NEAR(a.Y(), b.Y(), 1e-9);
  EXPECT_NEAR(a.Z(), b.Z(), 1e-9);
}

TEST(SurfaceDescription, TestsRunInOrderWithOneDecimal) {
  struct Case {
    gp_XYZ n, c;
    int index;
    const char* text;
  } cases[] = {
      {{0, 0, 1}, {20, 15, 20}, 0, "Top Face (+Z = 20.0 mm)"},
      {{0, 0, -1}, {1, 2, 0}, 1, "Bottom Face (-Z = 0.0 mm)"},
      {{0, 0.995, 0.0998}, {0, 30, 10}, 2, "Back Face (+Y = 30.0 mm)"},
      {{0, -1, 0}, {0, -0.04, 0}, 3, "Front Face (-Y = -0.0 mm)"},
      {{1, 0, 0}, {40.25, 0, 0}, 4, "Right Face (+X = 40.2 mm)"},
      {{-1, 0, 0}, {-3.35, 0, 0}, 5, "Left Face (-X = -3.4 mm)"},
      {{0.7071, 0.7071, 0}, {1.25, -2, 3.96}, 6, "Planar Face 7 (1.2, -2.0, 4.0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(surface_description(c.n, c.c, c.index), c.text);
}

TEST(FaceFrame, TableIsOrthonormalAndRightHanded) {
  struct Case {
    gp_XYZ n, x, y;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    kernel::FaceFrame f = kernel::face_frame(c.n);
    expect_near(f.x_dir, c.x);
    expect_near(f.y_dir, c.y);
  }
  // A normal along no axis misses the table above, so the frame is checked by its properties
  // instead. It has to be normalized first (its length is about 0.998), because n x x has length 1
  // only when n does.
  gp_XYZ tilted = gp_XYZ(0.3, -0.5, 0.81).Normalized();
  kernel::FaceFrame f = kernel::face_frame(tilted);
  EXPECT_NEAR(f.x_dir.Modulus(), 1, 1e-12);
  EXPECT_NEAR(f.y_dir.Modulus(), 1, 1e-12);
  EXPECT_NEAR(f.x_dir.Dot(tilted), 0, 1e-12);
  expect_near(tilted.Crossed(f.x_dir), f.y_dir);  // y = n x x
  expect_near(f.x_dir.Crossed(f.y_dir), tilted);  // right-handed
}

// The lookup result is dereferenced at once, so a new ModelingContext has to hold the three planes
// under these names already.
TEST(OriginPlanes, RecordsAgreeWithKernelPlanes) {
  ModelingContext context;
  for (const char* name : {"XY Plane", "XZ Plane", "YZ Plane"}) {
    Value record = origin_plane_record(name);
    const gp_Ax3& plane = *context.planes.find(name);
    expect_near(plane.Direction().XYZ(), *get_vec3(record, "normal"));
    expect_near(plane.XDirection().XYZ(), *get_vec3(record, "x_dir"));
    expect_near(plane.YDirection().XYZ(), *get_vec3(record, "y_dir"));
  }
  EXPECT_EQ(origin_plane_record("XZ Plane")["display_name"], "\U0001F310 XZ Plane (Front)");
  // Passing false leaves the key out altogether rather than storing an empty text.
  EXPECT_FALSE(origin_plane_record("XY Plane", false).contains("display_name"));
}

TEST(SyncBodySurfaces, BoxRegistersEachPlanarFaceUnderThreeKeys) {
  ModelingContext context;
  context.bodies.set("Body 1", BRepPrimAPI_MakeBox(40, 30, 20).Shape());
  context.sync_body_surfaces();
  EXPECT_EQ(context.sketches.size(), 18u);  // 6 faces, three keys each, all descriptions distinct

  const SketchRecord* top = context.sketches.find("Body 1: Top Face (+Z = 20.0 mm)");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->is_body_surface);
  EXPECT_FALSE(top->visible);
  EXPECT_EQ(top->body_name, "Body 1");
  expect_near(top->normal, {0, 0, 1});
  expect_near(top->origin, {20, 15, 20});
  // The number is taken from the record found above, so the test doesn't depend on the order in
  // which the kernel lists the faces of a box.
  const SketchRecord* by_number = context.sketches.find(face_number_name("Body 1", top->face_index));
  const SketchRecord* by_display = context.sketches.find("\U0001F9CA Body 1 \u2014 Top Face (+Z = 20.0 mm)");
  ASSERT_NE(by_number, nullptr);
  ASSERT_NE(by_display, nullptr);
  // IsSame compares the underlying shape and its location, so the three keys must lead to one face
  // and not to equal copies.
  EXPECT_TRUE(by_number->sketch_obj.IsSame(top->sketch_obj));
  EXPECT_TRUE(by_display->sketch_obj.IsSame(top->sketch_obj));

  // Normals follow the face orientation: every face points outwards.
  for (const char* key : {"Body 1: Bottom Face (-Z = 0.0 mm)", "Body 1: Front Face (-Y = 0.0 mm)",
                          "Body 1: Back Face (+Y = 30.0 mm)", "Body 1: Left Face (-X = 0.0 mm)",
                          "Body 1: Right Face (+X = 40.0 mm)"})
    EXPECT_NE(context.sketches.find(key), nullptr) << key;

  // A second sync replaces the records instead of adding to them.
  context.sync_body_surfaces();
  EXPECT_EQ(context.sketches.size(), 18u);
}

TEST(SyncBodySurfaces, CurvedFacesGiveNoRecordAndSketchRecordsStay) {
  ModelingContext context;
  context.sketches.set("Sketch 1", SketchRecord{});
  context.bodies.set("Body 1", BRepPrimAPI_MakeCylinder(5, 10).Shape());
  context.sync_body_surfaces();
  // Each face is stored under several keys, and collecting the indices in a set counts it once.
  std::set<int> faces;
  for (const auto& [key, record] : context.sketches)
    if (record.is_body_surface) faces.insert(record.face_index);
  EXPECT_EQ(faces.size(), 2u);  // the two flat ends only
  EXPECT_TRUE(context.sketches.contains("Sketch 1"));
  EXPECT_TRUE(context.sketches.contains("Body 1: Top Face (+Z = 10.0 mm)"));
  EXPECT_TRUE(context.sketches.contains("Body 1: Bottom Face (-Z = 0.0 mm)"));
}

// Records are brought up to date only when a feature looks one up, so a feature that changed the
// body in between must not leave the lookup with the old face.
TEST(SyncBodySurfaces, RecordsNeverReachTheDocumentButFeaturesSeeThem) {
  Document doc;
  // Both flags start at the value that fails the test, so a probe that never runs can't pass
  // unnoticed.
  bool seen = false, stale = true;
  auto box_of = [](double size) {
    return [size](testing::LambdaFeature&, ModelingContext& c) {
      c.bodies.set("Body 1", BRepPrimAPI_MakeBox(size, size, size).Shape());
      return true;
    };
  };
  doc.add_feature(std::make_unique<testing::LambdaFeature>("Box", FeatureType::BOX, box_of(10)), false);
  doc.add_feature(std::make_unique<testing::LambdaFeature>(
                      "Probe", FeatureType::EXTRUDE,
                      [&](testing::LambdaFeature&, ModelingContext& c) {
                        seen = profile::find_with_resync(c, "Body 1: Top Face (+Z = 10.0 mm)") != nullptr;
                        return true;
                      }),
                  false);
  doc.add_feature(std::make_unique<testing::LambdaFeature>("Bigger box", FeatureType::BOX, box_of(20)), false);
  doc.add_feature(std::make_unique<testing::LambdaFeature>(
      "Second probe", FeatureType::EXTRUDE, [&](testing::LambdaFeature&, ModelingContext& c) {
        // Stale if the top of the 10 mm box can still be found, or if the top of the 20 mm box
        // that replaced it can't.
        stale = profile::find_with_resync(c, "Body 1: Top Face (+Z = 10.0 mm)") != nullptr ||
                profile::find_with_resync(c, "Body 1: Top Face (+Z = 20.0 mm)") == nullptr;
        return true;
      }));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(stale);
  for (const auto& [key, record] : doc.sketches) EXPECT_FALSE(record.is_body_surface) << key;
}

TEST(ConstructionPlaneRecord, KeysAndSize) {
  Value r = construction_plane_record("Plane 1", "Plane 1 (Offset 10.0 mm)",
                                      kernel::make_plane({0, 0, 10}, {1, 0, 0}, {0, 0, 1}));
  // The keys are gathered in iteration order and compared as a list, so a changed order fails just
  // as a missing key does.
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "display_name", "origin", "normal", "x_dir", "y_dir",
                                            "is_construction", "size"}));
  EXPECT_EQ(r["size"], Value::array({120.0, 120.0}));
  EXPECT_EQ(r["origin"], Value::array({0.0, 0.0, 10.0}));
}

}  // namespace
}  // namespace corvalen
