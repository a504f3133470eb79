// What each profile form starts with when a command opens it, and the one name each face has in its list.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <QComboBox>

#include "core/features/extrude_feature.h"
#include "core/kernel/bounds.h"
#include "core/records.h"
#include "main_window_test_support.h"
#include "support/inspector_probe.h"
#include "support/main_window_probe.h"
#include "support/viewport_probe.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/command_name_lists.h"

namespace corvalen::ui {
namespace {

using test::add_box;
using test::add_rectangle_sketch;
using test::face_facing;

// One body and two sketches in each test's window, so a form has both faces and sketches to choose
// from, and the first sketch can be told from the last.
class ProfileDefaults : public testing::Test {
 protected:
  void SetUp() override {
    add_box(*probe_of(window).document());
    add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
    add_rectangle_sketch(*probe_of(window).document(), "Sketch 2");
  }
  // QPointer turns null when its widget is deleted. A form without the combo then gives an empty
  // text and a failed comparison instead of a crash.
  QString shown(const QPointer<QComboBox>& combo) const { return combo ? combo->currentText() : QString(); }

  MainWindow window{nullptr, false};
};

TEST_F(ProfileDefaults, EachFormStartsOnTheProfilesItsRuleNames) {
  using W = MainWindow;
  using P = FormFields;
  // Each row pairs the command that opens a form with the member pointer of the combo to read.
  // With two sketches, "Sketch 2" is both the second and the last, so these rows cannot tell those
  // rules apart.
  const struct {
    const char* form;
    void (W::*open)();
    QPointer<QComboBox> P::*combo;
    const char* expected;
  } cases[] = {
      {"extrude", &W::on_extrude, &P::combo_sketch, "Sketch 2"},  // the last sketch, not the body's last face
      {"revolve", &W::on_revolve, &P::combo_sketch, "Sketch 2"},
      {"sweep profile", &W::on_sweep, &P::combo_prof_sketch, "Sketch 1"},
      {"sweep path", &W::on_sweep, &P::combo_path_sketch, "Sketch 2"},
      {"loft start", &W::on_loft, &P::combo_loft_p1, "Sketch 1"},
      {"loft end", &W::on_loft, &P::combo_loft_p2, "Sketch 2"},
      {"rib", &W::on_rib, &P::combo_sketch, "Sketch 1"},
      {"emboss", &W::on_emboss, &P::combo_sketch, "Sketch 1"},
  };
  for (const auto& c : cases) {
    (window.*c.open)();
    // The fields are fetched again after each command, because the combos belong to the form that
    // is open now.
    EXPECT_EQ(shown(fields_of(probe_of(window).feature_panel()).*c.combo), QString::fromLatin1(c.expected)) << c.form;
  }
}

TEST_F(ProfileDefaults, AFinishedSketchIsTheNextProfileNotTheFaceItWasDrawnOn) {
  // A face is picked before sketching so that a selection competes with the new sketch for the
  // default profile.
  ViewportProbe::picks(*probe_of(window).viewport()).selected_face = face_facing(*probe_of(window).document(), "Body 1", {0, 0, 1});
  ASSERT_TRUE(probe_of(window).viewport()->picks().selected_face);
  window.on_start_interactive_sketch();
  window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  // C++ does not fix which point is added first. The two are opposite corners, so the rectangle is
  // the same 10 x 10 square either way.
  sketch.add_rectangle(sketch.add_point(-5, -5), sketch.add_point(5, 5));
  window.on_finish_sketch();
  ASSERT_FALSE(probe_of(window).viewport()->in_sketch());
  ASSERT_TRUE(probe_of(window).document()->sketches.contains("Sketch 3"));

  window.on_extrude();
  EXPECT_EQ(shown(fields_of(probe_of(window).feature_panel()).combo_sketch), QStringLiteral("Sketch 3"));
  // Closes the extrude form without adding a feature, so the revolve form chooses from the same
  // document.
  probe_of(window).feature_panel()->on_cancel_clicked();
  window.on_revolve();
  EXPECT_EQ(shown(fields_of(probe_of(window).feature_panel()).combo_sketch), QStringLiteral("Sketch 3"));
}

// Two blocks of one body side by side: their top faces share a description, yet each gets a name of its own
// in the list, and extruding that name builds on that face.
TEST(ProfileFaceNames, EveryFaceHasOneNameOfItsOwn) {
  // A window of its own instead of the fixture's, whose box and sketches would add entries to the
  // list and upset the count below.
  MainWindow window(nullptr, false);
  Document& document = *probe_of(window).document();
  SketchParams blocks;
  const auto square = [](double x) {
    return Value{{"type", "rectangle"}, {"width", 20.0}, {"height", 20.0}, {"center_x", x}, {"center_y", 0.0}};
  };
  // The squares span x from -40 to -20 and from 20 to 40. They do not touch, so the extrusion
  // makes two separate blocks within "Body 1".
  blocks.entities = Value::array({square(-30), square(30)});
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1", blocks));
  ExtrudeParams extrusion;
  extrusion.distance = 10.0;
  document.add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrusion));
  const MeshData* mesh = document.body_meshes.find("Body 1");
  ASSERT_NE(mesh, nullptr) << document.features.back()->error_message;
  ASSERT_FALSE(mesh->faces_info.empty()) << document.features.back()->error_message;

  // Taken before any face is extruded, while the document holds just this sketch and body.
  const QStringList list = MainWindowProbe::profiles_and_surfaces(window);
  std::set<std::string> names;
  int planar = 0;
  for (const FaceInfo& face : mesh->faces_info) {
    if (!face.is_planar) continue;
    ++planar;
    const std::string name = listed_face_name(document, "Body 1", face);
    EXPECT_TRUE(list.contains(QString::fromStdString(name))) << name;
    // insert() reports false in `second` when the name is already there, which catches two faces
    // sharing one.
    EXPECT_TRUE(names.insert(name).second) << name << " names two faces";
  }
  // Two blocks with six planar faces each make 12 entries, and the sketch makes 13. An exact count
  // also rules out stray or repeated entries.
  EXPECT_EQ(list.size(), planar + 1);  // and the sketch

  for (const double x : {-30.0, 30.0}) {
    mesh = document.body_meshes.find("Body 1");  // each recompute makes the meshes anew
    const FaceInfo* top = nullptr;
    for (const FaceInfo& face : mesh->faces_info)
      if (face.is_planar && face.normal[2] > 0.9 && std::abs(face.center[0] - x) < 1e-6) top = &face;
    ASSERT_NE(top, nullptr);
    // The name is worked out before add_feature() recomputes, since `top` points into the current
    // mesh and must not be used after that.
    const std::string name = listed_face_name(document, "Body 1", *top);
    ExtrudeParams on_face;
    on_face.sketch_name = name;
    on_face.distance = 5.0;
    // Holds the feature's id, not a body name; remove_feature() needs it at the end of the pass.
    const std::string body = document.add_feature(std::make_unique<ExtrudeFeature>("Extrude", on_face)).feature_id;
    // The extrusion on the face adds a body of its own, expected as the last key.
    const TopoDS_Shape* made = document.bodies.find(document.bodies.keys().back());
    ASSERT_NE(made, nullptr) << name;
    const kernel::Bounds bounds = kernel::bounding_box(*made);
    // The centre's x tells which block the name led to, -30 or 30. A lowest z of 10, the height of
    // the first extrusion, shows that the new body stands on the top face.
    EXPECT_NEAR(bounds.center().X(), x, 1e-6) << name;
    EXPECT_NEAR(bounds.min.Z(), 10.0, 1e-6) << name;
    // Undone so that the second pass starts from the same two blocks and the same face names.
    document.remove_feature(body);
  }
}

}  // namespace
}  // namespace corvalen::ui
