/*
 * Drives the main window through its openers, its dispatch by command id, browser signals and
 * viewport picks, then checks the status line, the side panel and the viewport. Probes give the
 * tests the window's inner parts, so a pick or an arrow can be planted without mouse input. The
 * usual path is an opener that shows a form and may arm a picking mode, then a pick or signal that
 * feeds the form, and in one test the OK that builds the feature. Openers, picks and OK share the
 * id of the edited feature, the selection mode, the plane callback, the chosen reference plane and
 * the extrude arrow, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QSignalSpy>

#include "core/features/plane_feature.h"
#include "main_window_test_support.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "support/main_window_probe.h"
#include "support/viewport_probe.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

using test::add_box;
using test::add_rectangle_sketch;
using test::face_facing;
using test::status_of;

// One row of a table of openers. The opener is a pointer to a member function, so one loop can
// call each of them on a fresh window. The texts are UTF-8 and have to be converted with fromUtf8
// before they are compared.
struct OpenerCase {
  const char* name;
  void (MainWindow::*opener)();
  const char* status;  // the refusal or hint on an empty design
  const char* tool;    // the form that opens, empty when refused
};

// Commands that work on something already in the design refuse here, while box, cylinder, sweep,
// loft and the three planes open their forms even with nothing to choose from.
TEST(MainWindowOpeners, OnAnEmptyDesignEachRefusesOrOpensItsForm) {
  const OpenerCase cases[] = {
      {"extrude", &MainWindow::on_extrude,
       "⚠ No sketches or 3D surfaces available. Please create a sketch or 3D body first.", ""},
      {"revolve", &MainWindow::on_revolve, "⚠ No sketches or 3D surfaces available to revolve.", ""},
      {"hole", &MainWindow::on_hole, "⚠ No 3D bodies available to place hole in.", ""},
      {"fillet", &MainWindow::on_fillet, "⚠ No 3D bodies available to fillet.", ""},
      {"chamfer", &MainWindow::on_chamfer, "⚠ No 3D bodies available to chamfer.", ""},
      {"shell", &MainWindow::on_shell, "⚠ No 3D bodies available to shell.", ""},
      {"mirror", &MainWindow::on_mirror, "⚠ No 3D bodies available to mirror.", ""},
      {"rib", &MainWindow::on_rib, "⚠ No sketches or surfaces available for Rib.", ""},
      {"emboss", &MainWindow::on_emboss, "⚠ No sketches or surfaces available for Emboss.", ""},
      {"move", &MainWindow::on_move, "⚠ No 3D bodies available to move or copy.", ""},
      {"scale", &MainWindow::on_scale, "⚠ No 3D bodies available to scale.", ""},
      {"box", &MainWindow::on_create_box, "BOX: Enter dimensions in side panel and press Enter or click OK.", "box"},
      {"cylinder", &MainWindow::on_create_cylinder,
       "CYLINDER: Enter radius & height in side panel and press Enter or click OK.", "cylinder"},
      {"sweep", &MainWindow::on_sweep, "SWEEP: Click a 3D surface or select Profile and Path sketches, then click OK.",
       "sweep"},
      {"loft", &MainWindow::on_loft, "LOFT: Click 3D surfaces or select start & end profiles, then click OK.", "loft"},
      {"offset_plane", &MainWindow::on_offset_plane,
       "OFFSET PLANE: Click face or plane in viewport (or choose from list), specify distance, then click OK.",
       "offset_plane"},
      {"angle_plane", &MainWindow::on_angle_plane,
       "PLANE AT ANGLE: Click face or plane in viewport (or choose from list), specify rotation angle, then click OK.",
       "angle_plane"},
      {"midplane", &MainWindow::on_midplane,
       "MIDPLANE: Click face or plane in viewport (or choose from list), specify span distance, then click OK.",
       "midplane"},
  };
  for (const OpenerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A window per case keeps the form, status text and selection mode of one opener from reaching
    // the next.
    MainWindow window(nullptr, false);
    // A planted id tells the two outcomes apart: an opener that shows its form has to clear it,
    // since the form is for a new feature, and a refusal has to leave a running edit as it was.
    probe_of(window).editing_feature_id() = "kept-when-refused";
    (window.*c.opener)();
    EXPECT_EQ(status_of(window), QString::fromUtf8(c.status));
    const bool opens = *c.tool != '\0';
    EXPECT_EQ(probe_of(window).feature_panel()->isHidden(), !opens);
    if (opens) {
      EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QString::fromUtf8(c.tool));
      EXPECT_FALSE(probe_of(window).editing_feature_id().has_value());
    } else {
      EXPECT_EQ(probe_of(window).editing_feature_id(), std::optional<std::string>("kept-when-refused"));
      // A refusal must leave no trace beyond the status text: no tool in the panel and no picking
      // mode in the viewport.
      EXPECT_TRUE(tool_id(probe_of(window).feature_panel()->current_tool()).isEmpty());
      EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
    }
    // Opening a form adds nothing to the design, whichever way the case went.
    EXPECT_TRUE(probe_of(window).document()->features.empty());
  }
}

// One body is enough for all the commands refused above, including extrude, revolve, rib and
// emboss, which can take a face in place of a sketch.
TEST(MainWindowOpeners, OpenersWithABodyShowTheirHintsAndPickers) {
  const OpenerCase cases[] = {
      {"fillet", &MainWindow::on_fillet,
       "FILLET: Click edges directly on the 3D body with your mouse to select, then click OK or press Enter.",
       "fillet"},
      {"chamfer", &MainWindow::on_chamfer,
       "CHAMFER: Click edges directly on the 3D body with your mouse to select, then click OK or press Enter.",
       "chamfer"},
      {"shell", &MainWindow::on_shell,
       "SHELL: Click any 3D surface on the body to choose the opening face, adjust thickness, and click OK.", "shell"},
      {"mirror", &MainWindow::on_mirror, "MIRROR: Choose symmetry plane in side panel, then click OK or press Enter.",
       "mirror"},
      {"move", &MainWindow::on_move,
       "MOVE / COPY: Select target body, enter translation/rotation offsets, then click OK.", "move"},
      {"scale", &MainWindow::on_scale, "SCALE: Select target body, enter uniform scale factor, then click OK.",
       "scale"},
      {"hole", &MainWindow::on_hole,
       "HOLE & THREAD: Click any 3D surface on a body to place hole graphically, configure threads, and click OK.",
       "hole"},
      {"revolve", &MainWindow::on_revolve,
       "REVOLVE: Click any 3D surface or select a profile & axis in side panel, then click OK.", "revolve"},
      {"rib", &MainWindow::on_rib, "RIB: Select sketch profile or surface, thickness, and depth, then click OK.", "rib"},
      {"emboss", &MainWindow::on_emboss,
       "EMBOSS: Click a 3D surface or select sketch with text/shapes/logo, then click OK.", "emboss"},
      {"extrude", &MainWindow::on_extrude,
       "EXTRUDE: Click any 3D surface or select a sketch profile, drag the 3D arrow, then press Enter.", "extrude"},
  };
  for (const OpenerCase& c : cases) {
    SCOPED_TRACE(c.name);
    MainWindow window(nullptr, false);
    add_box(*probe_of(window).document());
    // Plants an edge pick before the opener runs, to show which openers throw away earlier picks.
    ViewportProbe::picks(*probe_of(window).viewport()).selected_edges.insert(EdgeRef{"Body 1", 3});
    (window.*c.opener)();
    EXPECT_EQ(status_of(window), QString::fromUtf8(c.status));
    EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QString::fromUtf8(c.tool));
    // The tool is a plain character pointer, so it is compared with a std::string. Comparing two
    // pointers would compare addresses, not text.
    const bool edges = c.tool == std::string("fillet") || c.tool == std::string("chamfer");
    EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), edges ? "edge_picker" : "auto");
    // Fillet and chamfer start picking with an empty set, so the planted edge must be gone. For
    // the other openers both sides are false: the set still holds the edge.
    EXPECT_EQ(probe_of(window).viewport()->picks().selected_edges.empty(), edges);
  }
}

// With both a picked face and a sketch at hand, the face wins. The next test covers the case
// without a picked face.
TEST(MainWindowOpeners, ExtrudePresetsThePickedFaceByItsListedNameEvenWithSketches) {
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  ViewportProbe::picks(*probe_of(window).viewport()).selected_face = face_facing(*probe_of(window).document(), "Body 1", {0, 0, 1});
  ASSERT_TRUE(probe_of(window).viewport()->picks().selected_face);

  window.on_extrude();
  // The face is chosen under the one name its list gives it; no second name is added for it.
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_sketch->currentText(), QStringLiteral("Body 1: Top Face (+Z = 40.0 mm)"));
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_sketch->count(), MainWindowProbe::profiles_and_surfaces(window).size());
  const ExtrudeArrowGizmo& arrow = probe_of(window).viewport()->solid_preview().extrude_gizmo;
  ASSERT_TRUE(arrow.visible);
  // The arrow stands on the picked face, so its base is at the 40.0 mm that the face's listed name
  // gives, and it points out of the body along +Z.
  EXPECT_FLOAT_EQ(arrow.base_pos[2], 40.0f);
  EXPECT_DOUBLE_EQ(arrow.direction[2], 1.0);
  // 25 is the distance a fresh opening starts with. It differs from the 40 planted next, so the
  // second opening cannot pass by falling back to it.
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_dist->value(), 25.0);

  // A second press keeps the shown arrow and takes its distance.
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.distance = 40.0;
  window.on_extrude();
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_dist->value(), 40.0);
  // This 40 is the height of the face and not the distance planted above: changing the distance
  // must not move the arrow's base.
  EXPECT_FLOAT_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.base_pos[2], 40.0f);
}

TEST(MainWindowOpeners, ExtrudeWithoutAPickedFacePresetsTheLastSketchOnItsPlane) {
  MainWindow window(nullptr, false);
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  // The height of 15 and the downward normal set this plane apart from the one under Sketch 1, so
  // the arrow's base and direction show which sketch was taken.
  const Value lifted{{"name", "Lifted"}, {"origin", {0.0, 0.0, 15.0}}, {"normal", {0.0, 0.0, -1.0}}};
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 2", lifted, "Lifted");
  window.on_extrude();
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_sketch->currentText(), QStringLiteral("Sketch 2"));
  EXPECT_FLOAT_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.base_pos[2], 15.0f);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.direction[2], -1.0);
}

TEST(MainWindowOpeners, HoleAndShellPresetThePickedFace) {
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  ViewportProbe::picks(*probe_of(window).viewport()).selected_face = face_facing(*probe_of(window).document(), "Body 1", {0, 0, 1});
  // A copy, so the expected values stay the same whatever the openers do to the viewport's picks.
  const FaceInfo top = probe_of(window).viewport()->picks().selected_face->face;
  const QString top_name = QString::fromStdString(get_string(top.plane_data, "name"));

  window.on_hole();
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).hole_face_index, Value(top.face_idx));
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).hole_face_desc, top_name);
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).hole_face_origin, Value::array({top.center[0], top.center[1], top.center[2]}));

  // No face is picked again here, so the pick has to survive the opening of the hole form for the
  // shell form to find it.
  window.on_shell();
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).selected_shell_face_index, std::optional<int>(top.face_idx));
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).selected_shell_face_desc, top_name);
}

TEST(MainWindowOpeners, SphereIsAddedAtOnceUnderTheLowestFreeName) {
  MainWindow window(nullptr, false);
  // Sphere has no form to fill in and builds its feature at once. It therefore has to leave the id
  // of a running edit alone, unlike the openers that show a form and clear it.
  probe_of(window).editing_feature_id() = "left-alone";
  window.on_create_sphere();
  ASSERT_EQ(probe_of(window).document()->features.size(), 1u);
  EXPECT_EQ(probe_of(window).document()->features[0]->name, "Sphere 1");
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Created Sphere 1 (Radius: 20 mm)"));
  EXPECT_EQ(probe_of(window).editing_feature_id(), std::optional<std::string>("left-alone"));
}

TEST(MainWindowDispatch, CommandIdsReachTheirHandlers) {
  // The grid pattern command raises a message, which this object records for the checks. Declared
  // before the window, it also outlives it.
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // This id comes first because the ready text can only be checked while no other command has
  // written to the status line.
  window.on_tool_selected(QStringLiteral("combine"));
  EXPECT_EQ(status_of(window), READY_STATUS);
  window.on_tool_selected(QStringLiteral("box"));
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("box"));
  window.on_tool_selected(QStringLiteral("sphere"));
  EXPECT_EQ(probe_of(window).document()->features.size(), 1u);

  // Outside a sketch a pattern command is turned down twice: in the status line and in a message
  // box.
  window.on_tool_selected(QStringLiteral("grid_pattern"));
  EXPECT_EQ(status_of(window),
            QStringLiteral("⚠ Sketch Mode Required: Sketch patterns (Grid Pattern, Revolve Pattern, Linear Pattern) "
                           "operate inside a 2D Sketch. Click 'Create Sketch' first or double-click a Sketch in the "
                           "timeline."));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Sketch Mode Required"));

  probe_of(window).viewport()->enter_sketch_mode(default_sketch_plane_record());
  // A spy records from the moment it is made. Made after sketch mode is entered, it counts just
  // the signal sent by the command.
  QSignalSpy tools(probe_of(window).ribbon(), &RibbonBar::sketch_tool_selected);
  // Inside a sketch the same kind of id is not refused but passed on as a sketch tool through the
  // ribbon's signal, with the id unchanged.
  window.on_tool_selected(QStringLiteral("circular_pattern"));
  ASSERT_EQ(tools.size(), 1);
  EXPECT_EQ(tools[0][0].toString(), QStringLiteral("circular_pattern"));
}

TEST(MainWindowConstructionPlanes, AViewportPickSelectsOrAppendsTheReference) {
  MainWindow window(nullptr, false);
  window.on_offset_plane();
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "plane_picker");
  ASSERT_TRUE(probe_of(window).viewport()->picks().on_plane_picked_callback);
  // The size of the list before any pick tells the two outcomes apart: a plane already listed is
  // selected and adds nothing, an unlisted one adds an entry.
  const int before = fields_of(probe_of(window).feature_panel()).combo_ref_plane->count();

  probe_of(window).viewport()->picks().on_plane_picked_callback(origin_plane_record("YZ Plane"));
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_ref_plane->currentText(), QStringLiteral("YZ Plane"));
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_ref_plane->count(), before);
  EXPECT_EQ(status_of(window),
            QStringLiteral("Selected reference 'YZ Plane' for construction plane. Adjust parameters and click OK."));

  // This record has no name, so the list shows it as "Custom Plane". The callback is still set
  // after the first pick, which lets the user click another plane until one fits.
  probe_of(window).viewport()->picks().on_plane_picked_callback(Value{{"origin", {0.0, 0.0, 5.0}}, {"normal", {0.0, 0.0, 1.0}}});
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_ref_plane->currentText(), QStringLiteral("Custom Plane"));
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_ref_plane->count(), before + 1);
}

TEST(MainWindowConstructionPlanes, ABrowserPlaneGoesToTheWaitingCommandNotToASketch) {
  MainWindow window(nullptr, false);
  window.on_offset_plane();
  // The list is moved off XY Plane first. Otherwise the check after the signal could pass on a
  // selection that was there before.
  fields_of(probe_of(window).feature_panel()).combo_ref_plane->setCurrentText(QStringLiteral("YZ Plane"));
  Q_EMIT probe_of(window).browser_tree()->plane_selected(QStringLiteral("XY Plane"));
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_ref_plane->currentText(), QStringLiteral("XY Plane"));
  // A plane chosen in the browser ends the picking: the mode returns to auto and the callback is
  // dropped, while a viewport pick keeps it waiting.
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
  EXPECT_FALSE(probe_of(window).viewport()->picks().on_plane_picked_callback);
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  // The chosen plane's record is kept by the window as well as shown in the list, and it must
  // match the list for the plane to be built from the right reference.
  ASSERT_TRUE(probe_of(window).active_construction_ref_data());
  EXPECT_EQ(get_string(*probe_of(window).active_construction_ref_data(), "name"), "XY Plane");
}

TEST(MainWindowConstructionPlanes, AnotherCommandDropsTheWaitingPick) {
  MainWindow window(nullptr, false);
  window.on_midplane();
  ASSERT_TRUE(probe_of(window).viewport()->picks().on_plane_picked_callback);
  // The box form has no reference plane, so its opener has to disarm the picking that midplane
  // started. A callback left behind would still take clicks meant for the new command.
  window.on_create_box();
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
  EXPECT_FALSE(probe_of(window).viewport()->picks().on_plane_picked_callback);
}

TEST(MainWindowConstructionPlanes, AReferenceChosenInTheListReplacesTheViewportPick) {
  // The stored reference is compared with this record as a whole, so an axis lost or changed on
  // the way to the feature makes the test fail.
  const Value picked{{"name", "Lifted"}, {"origin", {0.0, 0.0, 30.0}}, {"normal", {0.0, 0.0, 1.0}},
                     {"x_dir", {1.0, 0.0, 0.0}}, {"y_dir", {0.0, 1.0, 0.0}}};
  for (const bool keep_pick : {true, false}) {
    SCOPED_TRACE(keep_pick);
    MainWindow window(nullptr, false);
    window.on_offset_plane();
    probe_of(window).viewport()->picks().on_plane_picked_callback(picked);
    // The list is changed after the pick, so the later choice has to win and the picked record
    // must not reach the feature.
    if (!keep_pick) fields_of(probe_of(window).feature_panel()).combo_ref_plane->setCurrentText(QStringLiteral("XZ Plane"));
    probe_of(window).feature_panel()->on_ok_clicked();
    ASSERT_EQ(probe_of(window).document()->features.size(), 1u);
    const BaseFeature& plane = *probe_of(window).document()->features[0];
    EXPECT_EQ(plane.name, "Plane 1");
    // With the pick kept, the feature stores the full record. With XZ Plane chosen from the list,
    // it stores an empty value.
    EXPECT_EQ(plane.parameters["reference_data"], keep_pick ? picked : Value());
    // OK uses up the reference, so the next plane does not start from this one.
    EXPECT_FALSE(probe_of(window).active_construction_ref_data());
    EXPECT_EQ(status_of(window), QStringLiteral("✔ Created Construction Plane 'Plane 1' (offset)"));
  }
}

TEST(MainWindowBrowser, AConstructionPlaneOutsidePickingIsHighlighted) {
  MainWindow window(nullptr, false);
  probe_of(window).document()->add_feature(std::make_unique<PlaneFeature>("Plane 1"));
  const QString before = status_of(window);
  // No command is waiting for a plane here. An origin plane then leaves the status line as it was,
  // while a plane feature of the design is highlighted and announced.
  Q_EMIT probe_of(window).browser_tree()->plane_selected(QStringLiteral("XY Plane"));
  EXPECT_EQ(status_of(window), before);
  Q_EMIT probe_of(window).browser_tree()->plane_selected(QStringLiteral("Plane 1"));
  EXPECT_EQ(probe_of(window).viewport()->picks().hovered_construction_plane, "Plane 1");
  EXPECT_EQ(status_of(window), QStringLiteral("Selected Construction Plane 'Plane 1' from Browser."));
}

TEST(MainWindowFacePicks, AClickedFaceGoesToTheOpenForm) {
  MainWindow window(nullptr, false);
  add_box(*probe_of(window).document());
  const BodyFace top = *face_facing(*probe_of(window).document(), "Body 1", {0, 0, 1});
  const QString name = QString::fromStdString(get_string(top.face.plane_data, "name"));
  // The hit point lies off the face's centre by 5.3 and -3.0, and the hole form's position boxes
  // must show exactly these offsets.
  const Vec3 hit{top.face.center[0] + 5.3, top.face.center[1] - 3.0, top.face.center[2]};

  // With no form open, a click just names the surface and the commands that can use it.
  window.on_face_selected_in_viewport("Body 1", top.face, hit);
  EXPECT_EQ(status_of(window), QStringLiteral("Selected Surface: %1  |  Click Extrude, Hole, Shell, Sketch, Loft, or "
                                              "Sweep to use this surface.")
                                   .arg(name));

  // From here on the same click is repeated under different forms. Each opener replaces the form
  // before it, so the click's effect depends on the one opened last.
  window.on_shell();
  window.on_face_selected_in_viewport("Body 1", top.face, hit);
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).selected_shell_face_index, std::optional<int>(top.face.face_idx));
  EXPECT_EQ(status_of(window), QStringLiteral("SHELL: Selected opening surface '%1'. Click OK or press Enter.").arg(name));

  window.on_hole();
  window.on_face_selected_in_viewport("Body 1", top.face, hit);
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_cx->value(), 5.3);
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_cy->value(), -3.0);
  EXPECT_EQ(status_of(window),
            QStringLiteral("HOLE: Placed on '%1' at (X: +5.3, Y: -3.0 mm). Adjust size/threads and click OK.").arg(name));

  window.on_extrude();
  // The arrow is switched off first, so the checks below test what the click does and not what the
  // opener left behind.
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(false);
  window.on_face_selected_in_viewport("Body 1", top.face, hit);
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_sketch->currentText(), name);  // the face's one name in the list
  EXPECT_EQ(fields_of(probe_of(window).feature_panel()).combo_sketch->count(), MainWindowProbe::profiles_and_surfaces(window).size());
  EXPECT_TRUE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.distance, 25.0);
  EXPECT_EQ(status_of(window), QStringLiteral("EXTRUDE: Graphically selected surface '%1'.").arg(name));

  window.on_fillet();
  // Fillet works on edges, so a click on a face must not touch its hint. The text is kept before
  // the click and compared with the status after it.
  const QString fillet_hint = status_of(window);
  window.on_face_selected_in_viewport("Body 1", top.face, hit);
  EXPECT_EQ(status_of(window), fillet_hint);
}

// The sign of the distance decides the operation shown: -12.5 reads as CUT and +30.0 as JOIN.
TEST(MainWindowArrow, DraggingTheArrowFeedsTheFormAndTellsTheOperation) {
  MainWindow window(nullptr, false);
  add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
  window.on_extrude();
  // Emitted by hand in place of a mouse drag. The form has to keep the minus sign, because the
  // direction of the extrusion is carried by it.
  Q_EMIT probe_of(window).viewport()->extrude_distance_changed(-12.5);
  EXPECT_DOUBLE_EQ(fields_of(probe_of(window).feature_panel()).spin_dist->value(), -12.5);
  EXPECT_EQ(status_of(window), QStringLiteral("Extrude distance: -12.5 mm [CUT] (Press Enter or click OK in side panel "
                                              "to commit)"));
  Q_EMIT probe_of(window).viewport()->extrude_distance_changed(30.0);
  EXPECT_EQ(status_of(window), QStringLiteral("Extrude distance: +30.0 mm [JOIN] (Press Enter or click OK in side "
                                              "panel to commit)"));
}

}  // namespace
}  // namespace corvalen::ui
