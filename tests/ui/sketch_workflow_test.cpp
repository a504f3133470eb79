// The sketch workflow through the main window: plane choice, sketch mode, tools, constraints, Finish
// and Cancel of new and reopened sketches, artwork import, and open commands closed before the design
// changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <QCursor>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/features/extrude_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "core/sketcher/sketch_record_rebuild.h"
#include "sketcher/sketch_test_helpers.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "support/viewport_probe.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/main_window.h"
#include "ui/shell/sketch_plane_options.h"
#include "ui/shell/sketch_workflow_rules.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

namespace corvalen::ui {
namespace {

using corvalen::testing::same_record;

std::string artwork(const std::string& name) { return std::string(CORVALEN_TEST_DATA_DIR) + "/artwork/" + name; }

// Adds up the areas of the built faces. For surface properties, the mass that OpenCASCADE reports
// is the area, with holes already taken off. A sketch without faces gives 0.
double face_area(const SketchRecord& sketch) {
  double total = 0.0;
  for (const TopoDS_Face& face : sketch.faces) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    total += props.Mass();
  }
  return total;
}

// Builds a record centred on the origin. Several tests compare stored entities with it for full
// equality, so its keys and values must match what the sketcher exports for such a rectangle, the
// centre included.
Value rectangle(double width, double height) {
  return {{"type", "rectangle"}, {"width", width}, {"height", height}, {"center_x", 0.0}, {"center_y", 0.0}};
}

// ---- Decisions without a window ----

TEST(SketchWorkflowRules, ToolCursorsAndHints) {
  // The pattern tools, dimension, select and fillet have texts of their own. The center_rect case
  // shows the general form, which puts the upper-case tool name into a common sentence.
  struct Case {
    const char* tool;
    Qt::CursorShape cursor;
    const char* status;
  };
  const Case cases[] = {
      {"grid_pattern", Qt::PointingHandCursor,
       "GRID PATTERN: Click shapes in canvas to select (or leave unselected to pattern all), adjust Rows/Cols & "
       "Spacing, then click OK."},
      {"circular_pattern", Qt::PointingHandCursor,
       "REVOLVE / CIRCULAR PATTERN: Click shapes in canvas, pick or enter Center of Revolution & Instance Count, "
       "then click OK."},
      {"linear_pattern", Qt::PointingHandCursor,
       "LINEAR PATTERN: Click shapes in canvas, set Copy Count, Step Distance & Angle, then click OK."},
      {"dimension", Qt::CrossCursor, "DIMENSION TOOL: Click any rectangle, circle, line, or body edge to dimension."},
      {"select", Qt::ArrowCursor, "Select mode. Click any entity to inspect or choose a sketch tool."},
      {"fillet", Qt::CrossCursor,
       "2D FILLET: Click near a corner where two lines or rectangle edges meet to round the corner."},
      {"center_rect", Qt::CrossCursor, "Selected Tool: CENTER_RECT. Click on the canvas to draw."},
  };
  for (const Case& c : cases) {
    const SketchToolHint hint = sketch_tool_hint(QString::fromLatin1(c.tool));
    EXPECT_EQ(hint.cursor, c.cursor) << c.tool;
    EXPECT_EQ(hint.status, QString::fromUtf8(c.status)) << c.tool;
  }
}

// The display name is preferred as the label; a record made without one falls back to its plain
// name, and an empty record to a fixed text. At finish, an empty list is replaced by the 50 x 30
// rectangle, while drawn records pass through unchanged.
TEST(SketchWorkflowRules, PlaneLabelAndFinishRecords) {
  EXPECT_EQ(sketch_plane_label(origin_plane_record("XZ Plane")), QStringLiteral("🌐 XZ Plane (Front)"));
  EXPECT_EQ(sketch_plane_label(origin_plane_record("XZ Plane", false)), QStringLiteral("XZ Plane"));
  EXPECT_EQ(sketch_plane_label(Value::object()), QStringLiteral("Sketch Plane"));
  EXPECT_EQ(records_for_finish(Value::array()), Value::array({rectangle(50.0, 30.0)}));
  const Value drawn = Value::array({rectangle(10.0, 5.0)});
  EXPECT_EQ(records_for_finish(drawn), drawn);
}

TEST(SketchWorkflowRules, NewSketchNamesCountSketchesAndSkipNamesInUse) {
  Document document;
  EXPECT_EQ(next_sketch_name(document, "Sketch"), "Sketch 1");
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"));
  document.add_feature(std::make_unique<SketchFeature>("Sketch 2"));
  // The number comes from the count of all sketches and not from the prefix: two sketches exist,
  // so the first "Logo Sketch" is number 3.
  EXPECT_EQ(next_sketch_name(document, "Logo Sketch"), "Logo Sketch 3");
  // Rolled back before the second: one sketch counts, but "Sketch 2" is still a feature's name.
  document.set_timeline_index(1);
  // One sketch counts after the rollback, which would give "Sketch 2". That name is taken, so the
  // number moves on to 3.
  EXPECT_EQ(next_sketch_name(document, "Sketch"), "Sketch 3");
}

// The list has a fixed order that the indices below rely on: three origin planes, then the
// construction planes, then the planar faces of the bodies. A box adds six faces, so 3 + 1 + 6 =
// 10 options are expected.
TEST(SketchWorkflowRules, PlaneOptionsListOriginConstructionAndFacePlanes) {
  Document document;
  BoxParams box;
  box.length = 60.0;
  box.width = 40.0;
  box.height = 20.0;
  document.add_feature(std::make_unique<BoxFeature>("Box 1", box));
  PlaneParams plane;
  plane.distance = 30.0;
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1", plane));
  ASSERT_EQ(document.construction_planes.size(), 1u);

  std::ostringstream log;
  const std::vector<Value> options = sketch_plane_options(document, log);
  // Building the options from a sound model must not report anything to the log.
  EXPECT_TRUE(log.str().empty());
  ASSERT_EQ(options.size(), 3u + 1u + 6u);
  EXPECT_EQ(options[0], origin_plane_record("XY Plane"));
  EXPECT_EQ(options[1]["display_name"], "🌐 XZ Plane (Front)");
  EXPECT_EQ(options[2]["name"], "YZ Plane");
  EXPECT_EQ(options[3]["display_name"], "📐 Plane 1 (Construction Plane)");
  EXPECT_EQ(options[3]["is_construction"], true);
  // The plane has a distance of 30 and otherwise default parameters, which puts its origin 30
  // above the world origin.
  EXPECT_EQ(options[3]["origin"], Value::array({0.0, 0.0, 30.0}));
  int tops = 0;
  for (std::size_t i = 4; i < options.size(); ++i) {
    const Value& face = options[i];
    EXPECT_EQ(face["is_surface"], true);
    // An option becomes the plane record of a sketch, so these working fields of a face must not
    // travel along with it.
    EXPECT_FALSE(face.contains("body_name") || face.contains("face_index") || face.contains("boundary_polys"));
    const std::string name = face["name"];
    // Searching backwards from position 0 is a prefix test. The prefix "Body 1: " has 8
    // characters, so substr(8) leaves the bare face name for the display name.
    EXPECT_EQ(name.rfind("Body 1: ", 0), 0u) << name;
    EXPECT_EQ(face["display_name"], "🧊 Body 1 — " + name.substr(8));
    // Exactly one face may point straight up, and its origin must lie at the box height of 20.
    // This catches a flipped normal on the bottom face as well as an origin left at zero.
    if (face["normal"] == Value::array({0.0, 0.0, 1.0})) {
      ++tops;
      EXPECT_DOUBLE_EQ(face["origin"][2].get<double>(), 20.0);
    }
  }
  EXPECT_EQ(tops, 1);
}

// The message depends on two things: whether the sketch records any constraint of the named kind,
// and the solver's answer passed as the last argument. A circle records none, so even an answer of
// true must not be reported as success; a rectangle brings two vertical constraints, one for each
// upright side.
TEST(SketchWorkflowRules, ConstraintOutcomeNamesWhatHappened) {
  SketchManager sketch;
  sketch.add_circle(sketch.add_point(0, 0), 5.0);
  EXPECT_EQ(constraint_outcome("horizontal", sketch, true),
            QStringLiteral("No 'horizontal' constraint to solve: this sketch records none (rectangles record "
                           "theirs)."));
  corvalen::testing::draw_rect(sketch, 0, 0, 20, 10);
  EXPECT_EQ(constraint_count(sketch, "vertical"), 2);
  EXPECT_EQ(constraint_outcome("vertical", sketch, true),
            QStringLiteral("SolveSpace constraint 'vertical' satisfied successfully."));
  EXPECT_EQ(constraint_outcome("vertical", sketch, false), QStringLiteral("Constraint could not be solved."));
}

// ---- The main window ----

class SketchWorkflow : public ::testing::Test {
 protected:
  QString status() const { return window.statusBar()->currentMessage(); }
  // Looks up the session's sketch manager on every call, so a test that leaves a sketch and opens
  // another one does not keep a reference to the earlier drawing. Call it only where the session
  // has a manager.
  SketchManager& sketch() { return *probe_of(window).viewport()->sketch_session().sketch_manager; }
  // Takes the same two steps as a user: the command that offers the planes, then the choice of
  // one. Afterwards the window is in sketch mode with an empty drawing.
  void start_on(const std::string& plane) {
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record(plane));
  }
  // Throws when the name is absent, so a wrong name ends the test with a readable message instead
  // of a null dereference. The reference stays valid only while the feature is in the document.
  const BaseFeature& feature_named(const std::string& name) const {
    for (const auto& feature : probe_of(window).document()->features)
      if (feature->name == name) return *feature;
    throw std::runtime_error("no feature " + name);
  }
  // A sketch with these records and, unless told not to, a 25 mm extrude of it.
  std::string add_sketch(const Value& records, bool extrude = true) {
    // Returns the id of the sketch feature, not of the extrude. The names are fixed as "Sketch 1"
    // and "Extrude 1", so a test that calls this again clears the document first.
    SketchParams params;
    params.entities = records;
    const std::string id = probe_of(window).document()->add_feature(std::make_unique<SketchFeature>("Sketch 1", params)).feature_id;
    if (extrude) {
      ExtrudeParams extrusion;
      // The extrude refers to its sketch by name, so the sketch feature has to be in the document
      // before it.
      extrusion.sketch_name = "Sketch 1";
      extrusion.distance = 25.0;
      extrusion.operation = "New Body";
      probe_of(window).document()->add_feature(std::make_unique<ExtrudeFeature>("Extrude 1", extrusion));
    }
    return id;
  }
  // A missing body counts as volume 0. That lets a sketch that cannot be extruded be compared
  // before and after an edit in the same way as one that can.
  double body_volume() const {
    const TopoDS_Shape* body = probe_of(window).document()->bodies.find("Body 1");
    return body ? kernel::volume(*body) : 0.0;
  }

  // Declared before the window on purpose: members are destroyed in reverse order, so the scripted
  // answers outlive the window and still serve a dialog it opens while closing.
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
};

TEST_F(SketchWorkflow, SketchCommandOffersThePlanesAndAPlaneOpensSketchMode) {
  window.on_start_interactive_sketch();
  EXPECT_EQ(status(), QStringLiteral(
                          "SKETCH: Click any surface directly on a 3D model with your mouse, or pick an origin plane."));
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "plane_picker");
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("select_plane"));

  // Emitting the panel's signal tests the connection to the window as well as its handler. The
  // plane record then has to arrive in two places: the viewport's session and the window's own
  // plane data.
  Q_EMIT probe_of(window).feature_panel()->plane_selected(origin_plane_record("XZ Plane"));
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(probe_of(window).viewport()->sketch_session().active_plane_info["name"], "XZ Plane");
  EXPECT_EQ(probe_of(window).active_sketch_plane_data(), origin_plane_record("XZ Plane"));
  // Tab 1 of the ribbon holds the sketch tools and tab 0 is shown again once a sketch ends; other
  // tests check the way back. Sketch mode starts with the rectangle tool active.
  EXPECT_EQ(probe_of(window).ribbon()->tab_widget->currentIndex(), 1);
  EXPECT_EQ(sketch_tool_name(sketch().active_tool), "rect");
  EXPECT_EQ(status(), QStringLiteral("SKETCH MODE on 🌐 XZ Plane (Front). Draw with Rectangle (R), Line (L), "
                                     "Circle (C)."));
}

// Walks the different ways into the workflow: palette command, browser tree, timeline and the edit
// call of the tutorials. Each must end in the same sketch mode, and each sketch is cancelled
// before the next route is tried.
TEST_F(SketchWorkflow, PaletteBrowserAndTimelineReachTheSketchWorkflow) {
  window.on_tool_selected(QStringLiteral("sketch"));
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "plane_picker");
  Q_EMIT probe_of(window).browser_tree()->plane_selected(QStringLiteral("YZ Plane"));
  ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(probe_of(window).viewport()->sketch_session().active_plane_info["name"], "YZ Plane");
  window.on_cancel_sketch();

  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  Q_EMIT probe_of(window).timeline()->edit_feature_requested(QString::fromStdString(id));
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  // The id matters as much as the open sketcher. It is what makes Finish update this feature
  // instead of adding a new one.
  EXPECT_EQ(probe_of(window).editing_sketch_feature(), id);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  window.on_cancel_sketch();
  window.on_edit_feature(QString::fromStdString(id));  // as the tutorial steps open it
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(probe_of(window).editing_sketch_feature(), id);
  window.on_cancel_sketch();

  // The answer is queued before the command, since the file dialog is asked for and answered
  // inside the call.
  dialogs.answer_file(QString::fromStdString(artwork("square_hole.dxf")));
  window.on_tool_selected(QStringLiteral("import_logo"));
  // One sketch is in the document by now, so the imported artwork gets number 2.
  EXPECT_EQ(probe_of(window).document()->features.back()->name, "Logo Sketch 2");
}

TEST_F(SketchWorkflow, EmptySketchesFinishAsTheDefaultRectangleAndCountUp) {
  start_on("XY Plane");
  window.on_finish_sketch();
  EXPECT_EQ(status(), QStringLiteral("✔ Finished 'Sketch 1'! Click Extrude, Revolve, or other Solid tools to create "
                                     "3D features."));
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(probe_of(window).ribbon()->tab_widget->currentIndex(), 0);
  const BaseFeature& first = feature_named("Sketch 1");
  EXPECT_EQ(first.parameters["entities"], Value::array({rectangle(50.0, 30.0)}));
  EXPECT_EQ(first.parameters["plane_name"], "XY Plane");
  EXPECT_EQ(first.parameters["plane_data"], origin_plane_record("XY Plane"));
  // The default rectangle is really built: 50 x 30 gives one face of 1500.
  EXPECT_NEAR(face_area(*probe_of(window).document()->sketches.find("Sketch 1")), 1500.0, 1e-6);

  // A sketch holding only a projected edge exports nothing either.
  start_on("YZ Plane");
  sketch().project_3d_edge(std::vector<gp_Pnt>{gp_Pnt(0, 0, 0), gp_Pnt(0, 10, 10)},
                           probe_of(window).viewport()->sketch_session().active_plane_info);
  // Proves that the projection did add a line. Without this check the default rectangle below
  // could just as well come from a sketch that was empty.
  ASSERT_FALSE(sketch().lines.empty());
  window.on_finish_sketch();
  EXPECT_EQ(feature_named("Sketch 2").parameters["entities"], Value::array({rectangle(50.0, 30.0)}));
  EXPECT_EQ(probe_of(window).document()->features.size(), 2u);
}

TEST_F(SketchWorkflow, ToolSwitchSetsCursorHintAndThePatternForm) {
  start_on("XY Plane");
  corvalen::testing::draw_rect(sketch(), 0, 0, 20, 10);
  // Sets up what an interrupted action leaves behind: a dimension waiting to be placed and a first
  // click without its second. The tool switch below must clear both, or the next click would
  // continue the old action.
  ViewportProbe::sketch_session(*probe_of(window).viewport()).dimension_placement_active = true;
  sketch().temp_start_point = sketch().add_point(1, 1);

  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("line"));
  EXPECT_EQ(sketch_tool_name(sketch().active_tool), "line");
  EXPECT_EQ(sketch().temp_start_point, nullptr);
  EXPECT_FALSE(probe_of(window).viewport()->sketch_session().dimension_placement_active);
  EXPECT_EQ(probe_of(window).viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(status(), QStringLiteral("Selected Tool: LINE. Click on the canvas to draw."));

  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("grid_pattern"));
  EXPECT_EQ(probe_of(window).viewport()->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("grid_pattern"));
  // The drawing holds one rectangle and nothing is selected, so the pattern covers the whole
  // drawing and counts one entity.
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).pattern_total_count, 1);
  EXPECT_TRUE(probe_of(window).viewport()->sketch_session().pattern_preview_params.is_object());

  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("circular_pattern"));
  EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("circular_pattern"));

  // Going back to a drawing tool must also end the pattern: the form closes and the preview
  // parameters return to null. While a pattern tool is active they are an object, and that
  // difference tells whether a preview is on.
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("line"));
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_TRUE(probe_of(window).viewport()->sketch_session().pattern_preview_params.is_null());
}

TEST_F(SketchWorkflow, PatternSelectionAndCentrePick) {
  start_on("XY Plane");
  corvalen::testing::draw_rect(sketch(), 0, 0, 20, 10);
  sketch().add_circle(sketch().add_point(40, 0), 5.0);
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("circular_pattern"));
  Q_EMIT probe_of(window).feature_panel()->pattern_select_all_requested();
  EXPECT_EQ(probe_of(window).viewport()->sketch_session().pattern_selected_entities.size(), 2u);
  Q_EMIT probe_of(window).feature_panel()->pattern_clear_selection_requested();
  EXPECT_TRUE(probe_of(window).viewport()->sketch_session().pattern_selected_entities.empty());
  // Clearing empties the selection but leaves the total at 2, the rectangle and the circle. The
  // total counts what could be patterned, not what is picked.
  EXPECT_EQ(state_of(probe_of(window).feature_panel()).pattern_total_count, 2);

  Q_EMIT probe_of(window).feature_panel()->pattern_pick_center_toggled(true);
  EXPECT_TRUE(probe_of(window).viewport()->sketch_session().pattern_picking_center);
  EXPECT_EQ(probe_of(window).viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(status(), QStringLiteral(
                          "REVOLVE PATTERN: Click any point in the 2D sketch canvas to set the Center of Revolution."));
  // Stands for the click on the canvas. The picked point has to end the picking mode, appear in
  // the status with signs and one decimal, and reach the form's own parameters, from which the
  // pattern is made.
  Q_EMIT probe_of(window).viewport()->pattern_center_picked(12.5, -3.0);
  EXPECT_FALSE(probe_of(window).viewport()->sketch_session().pattern_picking_center);
  EXPECT_EQ(status(), QStringLiteral("REVOLVE PATTERN: Picked center of revolution at (X: +12.5, Y: -3.0 mm)."));
  const Value params = probe_of(window).feature_panel()->_gather_sketch_pattern_params();
  EXPECT_DOUBLE_EQ(params["center_x"].get<double>(), 12.5);
  EXPECT_DOUBLE_EQ(params["center_y"].get<double>(), -3.0);
  // When picking ends, the cursor returns to the hand of the pattern tools and not to the arrow,
  // since the pattern tool is still active.
  Q_EMIT probe_of(window).feature_panel()->pattern_pick_center_toggled(false);
  EXPECT_EQ(probe_of(window).viewport()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SketchWorkflow, ConstraintCommandsReportTheSolversAnswer) {
  start_on("XY Plane");
  sketch().add_circle(sketch().add_point(0, 0), 5.0);
  // The steps share one sketch and build on each other, so their order matters. Each prepares the
  // drawing, sends the command through the ribbon and reads the answer from the status bar.
  struct Step {
    const char* kind;
    std::function<void(SketchManager&)> prepare;
    const char* status;
  };
  const Step steps[] = {
      {"horizontal", [](SketchManager&) {},
       "No 'horizontal' constraint to solve: this sketch records none (rectangles record theirs)."},
      {"vertical", [](SketchManager& s) { corvalen::testing::draw_rect(s, 0, 0, 30, 12); },
       "SolveSpace constraint 'vertical' satisfied successfully."},
      {"horizontal", [](SketchManager&) {}, "SolveSpace constraint 'horizontal' satisfied successfully."},
      // Two fixed end points that are not level cannot make their line horizontal.
      {"horizontal",
       [](SketchManager& s) {
         // Both ends are fixed, at heights 0 and 5, so no solution can bring them level. The
         // constraint is added straight to the list, which leaves it as the last entry for the
         // next step to remove.
         const LinePtr slanted = s.add_line_segment(s.add_point(50, 0, true), s.add_point(60, 5, true));
         s.constraints.push_back({ConstraintType::HORIZONTAL, {slanted}, 0.0});
       },
       "Constraint could not be solved."},
      // A solution that would move two points held 10 mm apart by a driving dimension is not taken.
      {"vertical",
       [](SketchManager& s) {
         // Takes out the unsolvable constraint of the step before, which would otherwise make this
         // solve fail for the wrong reason. What remains can be solved: the points 10 apart would
         // move to the 5 of the new constraint. That contradicts the driving dimension of 10, so
         // the result is refused with both values named.
         s.constraints.pop_back();
         const PointPtr a = s.add_point(0, 80);
         const PointPtr b = s.add_point(10, 80);
         s.constraints.push_back({ConstraintType::DISTANCE, {a, b}, 5.0});
         s.add_dimension(a, b, 10.0);
       },
       "⚠ Cannot solve the constraints: it would change the driving dimension 10.00 mm between two points to "
       "5.00 mm. Make that dimension driven to let it follow."},
  };
  for (const Step& step : steps) {
    step.prepare(sketch());
    Q_EMIT probe_of(window).ribbon()->apply_constraint_requested(QString::fromLatin1(step.kind));
    EXPECT_EQ(status(), QString::fromUtf8(step.status)) << step.kind;
  }

  dialogs.answer_button(QMessageBox::Discard);  // the drawing goes
  window.on_cancel_sketch();
  // The sketch is closed by now, so the command must answer with a hint and not reach for a
  // drawing.
  window.on_apply_constraint(QStringLiteral("vertical"));
  EXPECT_EQ(status(), QStringLiteral("Constraints apply inside a sketch: click 'Create Sketch' first."));
}

TEST_F(SketchWorkflow, ReopeningAndFinishingKeepsEveryRecordAndTheExtrudeVolume) {
  Value records = corvalen::testing::every_record_type();
  // The list joins the record types that the sketcher rebuilds with those it only carries along.
  // Both must come back from an edit without changes.
  for (const Value& kept : corvalen::testing::records_kept_as_they_are()) records.push_back(kept);
  for (const Value& record : records) {
    SCOPED_TRACE(record.dump());
    // Each record starts in an empty document, since add_sketch reuses the same feature names and
    // body_volume looks only at "Body 1".
    probe_of(window).document()->clear();
    const std::string id = add_sketch(Value::array({record}));
    const std::string before = project_file_text(*probe_of(window).document());
    const double volume = body_volume();

    // Some records do not build a sketch at all. Whether this one does is read before the edit,
    // because the expected result of Finish depends on it.
    const bool builds = probe_of(window).document()->get_feature(id)->error_message.empty();

    window.on_edit_sketch_feature(QString::fromStdString(id));
    ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
    window.on_finish_sketch();
    // A sketch that did not build before does not build now: the sketcher stays open to mend it.
    EXPECT_EQ(probe_of(window).viewport()->in_sketch(), !builds) << status().toStdString();
    if (!builds) window.on_cancel_sketch();
    const Value after = probe_of(window).document()->get_feature(id)->parameters["entities"];
    // Guards the index below and catches a record that was split, lost or replaced by several
    // others.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(same_record(after[0], record)) << after[0].dump();
    // The tolerance grows with the volume and never falls below 1e-6, so it works for a large body
    // and also where no body exists and both volumes are 0.
    EXPECT_NEAR(body_volume(), volume, 1e-6 * std::max(1.0, volume));
    // same_record can accept a record that is not strictly equal. The saved text is compared byte
    // for byte only where the record came back equal.
    if (after[0] == record) {
      EXPECT_EQ(project_file_text(*probe_of(window).document()), before);
    }
  }
}

TEST_F(SketchWorkflow, AnEditReplacesTheRecordsAndReRunsTheDependants) {
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  // The extrude is 25 high, so the volume goes from 60 x 40 x 25 = 60000 to 80 x 40 x 25 = 80000
  // once the width is edited. The second value can only come from the extrude having run again
  // after Finish.
  EXPECT_NEAR(body_volume(), 60.0 * 40.0 * 25.0, 1e-6);
  window.on_edit_sketch_feature(QString::fromStdString(id));
  EXPECT_EQ(probe_of(window).editing_sketch_feature(), id);
  EXPECT_EQ(status(), QStringLiteral("Editing 'Sketch 1': Modify geometry or dimensions, then click '✔ Finish Sketch' "
                                     "to recompute."));
  ASSERT_EQ(sketch().rects.size(), 1u);
  ASSERT_TRUE(sketch().update_rect_dimensions(sketch().rects[0], 80.0, 40.0));
  window.on_finish_sketch();
  // Still the sketch and its extrude: Finish replaced the records inside the existing feature,
  // which keeps its id and name, so the extrude's reference by name still holds.
  EXPECT_EQ(probe_of(window).document()->features.size(), 2u);
  EXPECT_EQ(probe_of(window).document()->get_feature(id)->name, "Sketch 1");
  EXPECT_DOUBLE_EQ(probe_of(window).document()->get_feature(id)->parameters["entities"][0]["width"].get<double>(), 80.0);
  EXPECT_NEAR(body_volume(), 80.0 * 40.0 * 25.0, 1e-6);
  EXPECT_FALSE(probe_of(window).editing_sketch_feature());
  EXPECT_EQ(status(), QStringLiteral("✔ Finished 'Sketch 1'! Click Extrude, Revolve, or other Solid tools to create "
                                     "3D features."));
}

TEST_F(SketchWorkflow, ReopeningRebuildsOnTheStoredPlaneAndUndoRemovesTheLastShape) {
  SketchParams params;
  params.plane_name = "XZ Plane";
  // The circle has no centre in its record and must still be rebuilt. It comes last in the list,
  // which makes it the shape that undo removes first.
  params.entities = Value::array({rectangle(20.0, 10.0), Value{{"type", "circle"}, {"radius", 3.0}}});
  const std::string id = probe_of(window).document()->add_feature(std::make_unique<SketchFeature>("Side", params)).feature_id;
  window.on_edit_sketch_feature(QString::fromStdString(id));
  EXPECT_EQ(probe_of(window).viewport()->sketch_session().active_plane_info["name"], "XZ Plane");
  EXPECT_EQ(sketch().rects.size(), 1u);
  EXPECT_EQ(sketch().circles.size(), 1u);
  // While a sketch is open, undo acts on the drawing. The rectangle stays, so one call takes back
  // one shape and not the whole rebuilt sketch.
  window.on_undo();
  EXPECT_TRUE(sketch().circles.empty());
  EXPECT_EQ(sketch().rects.size(), 1u);
}

TEST_F(SketchWorkflow, CancelLeavesTheSavedDesignByteIdentical) {
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  // The project text is the measure for "unchanged". It covers the whole saved design, so a side
  // effect of the edit on another feature would show too.
  const std::string before = project_file_text(*probe_of(window).document());

  window.on_edit_sketch_feature(QString::fromStdString(id));
  sketch().update_rect_dimensions(sketch().rects[0], 10.0, 10.0);
  sketch().add_circle(sketch().add_point(0, 0), 4.0);
  // One answer for each of the two cancels below. Both sketches have changes, so each cancel asks
  // before it drops them.
  dialogs.answer_button(QMessageBox::Discard);
  dialogs.answer_button(QMessageBox::Discard);
  Q_EMIT probe_of(window).ribbon()->cancel_sketch_requested();
  EXPECT_EQ(status(), QStringLiteral("Sketch cancelled. Changes discarded."));
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_FALSE(probe_of(window).editing_sketch_feature());
  EXPECT_EQ(project_file_text(*probe_of(window).document()), before);

  // The second round cancels a new sketch instead of an edit. No feature may be left behind, which
  // again leaves the saved text as it was.
  start_on("XY Plane");
  corvalen::testing::draw_rect(sketch(), 0, 0, 5, 5);
  window.on_cancel_sketch();
  EXPECT_EQ(project_file_text(*probe_of(window).document()), before);
  // Two messages in all means that each cancel asked exactly once.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const MessageRequest& asked : dialogs.messages) EXPECT_EQ(asked.title, QStringLiteral("Cancel Sketch"));
}

TEST_F(SketchWorkflow, AFailingFinishKeepsTheDrawingOpen) {
  // Artwork whose file is gone is the whole drawing: the sketch has no face to build.
  start_on("XY Plane");
  sketch().logos.push_back({{"type", "svg_logo"}, {"file_path", artwork("missing.svg")}, {"center_x", 0.0},
                            {"center_y", 0.0}, {"scale", 1.0}});
  window.on_finish_sketch();
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  // The drawing must survive the failed attempt, with no feature added to the document, so that
  // the user can mend it and finish again.
  EXPECT_EQ(sketch().logos.size(), 1u);
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_TRUE(status().startsWith(QStringLiteral("⚠ Cannot Apply Sketch: "))) << status().toStdString();
  // The check mark belongs to the success message. Finding it here would mean that success was
  // reported after the failure.
  EXPECT_FALSE(status().contains(QStringLiteral("✔")));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cannot Apply Sketch"));

  // The same drawing as an edit: the stored records stay and the sketcher stays open.
  dialogs.answer_button(QMessageBox::Discard);
  window.on_cancel_sketch();
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  window.on_edit_sketch_feature(QString::fromStdString(id));
  window.on_undo();  // takes the rebuilt rectangle out again
  // After the undo this artwork is again the whole drawing, so the update has no face to build and
  // must be refused.
  sketch().logos.push_back({{"type", "svg_logo"}, {"file_path", artwork("missing.svg")}});
  window.on_finish_sketch();
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(status().startsWith(QStringLiteral("⚠ Cannot Update Sketch 1: "))) << status().toStdString();
  // The edit may not be half applied: the stored record is still the old rectangle, and the
  // extrude still has its volume of 60000.
  EXPECT_EQ(probe_of(window).document()->get_feature(id)->parameters["entities"], Value::array({rectangle(60.0, 40.0)}));
  EXPECT_NEAR(body_volume(), 60.0 * 40.0 * 25.0, 1e-6);
}

TEST_F(SketchWorkflow, ASketchDeletedDuringItsEditIsReportedGone) {
  // Made without the extrude, so that removing the sketch leaves the document empty and the
  // feature counts below concern the sketch alone.
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}), false);
  window.on_edit_sketch_feature(QString::fromStdString(id));
  probe_of(window).document()->remove_feature(id);
  window.on_finish_sketch();
  // The first Finish adds nothing. It keeps the drawing open and says what happened, and the user
  // decides with a second Finish whether the drawing becomes a new sketch.
  EXPECT_TRUE(probe_of(window).viewport()->in_sketch());
  EXPECT_EQ(status(), QStringLiteral("⚠ Cannot Finish Sketch: The sketch being edited was deleted. Finish again to "
                                     "store the drawing as a new sketch, or cancel it."));
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  window.on_finish_sketch();
  // The second Finish no longer looks for the deleted feature. It stores the drawing as a new one,
  // with the same rectangle that was being edited.
  ASSERT_EQ(probe_of(window).document()->features.size(), 1u);
  EXPECT_EQ(probe_of(window).document()->features[0]->parameters["entities"], Value::array({rectangle(60.0, 40.0)}));
}

TEST_F(SketchWorkflow, OpeningASketchClosesAnOpenFormSoReturnFinishes) {
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  probe_of(window).feature_panel()->show_box();
  // features[1] is the extrude added after the sketch. This imitates an edit form that was left
  // open, with its feature id still set.
  probe_of(window).editing_feature_id() = probe_of(window).document()->features[1]->feature_id;
  window.on_edit_sketch_feature(QString::fromStdString(id));
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_FALSE(probe_of(window).editing_feature_id());
  // With the form closed, Return belongs to the sketch. Had the form or its id stayed behind, the
  // key could have gone to that edit instead of finishing the sketch.
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_TRUE(status().startsWith(QStringLiteral("✔ Finished 'Sketch 1'")));
}

TEST_F(SketchWorkflow, StartingASketchWhileOneIsOpenDropsItOnceAsked) {
  const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
  const std::string before = project_file_text(*probe_of(window).document());
  window.on_edit_sketch_feature(QString::fromStdString(id));
  // The edit gives the drawing something to lose, so the new command has to ask before it drops
  // the sketch.
  sketch().update_rect_dimensions(sketch().rects[0], 10.0, 10.0);
  dialogs.answer_button(QMessageBox::Discard);
  Q_EMIT probe_of(window).ribbon()->create_sketch_requested();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Cancel Sketch"));
  EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
  EXPECT_FALSE(probe_of(window).editing_sketch_feature());
  // After the Discard answer the command carries on by itself: the plane choice is open, the old
  // edit id is gone, and the design is saved just as before.
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "plane_picker");
  EXPECT_EQ(project_file_text(*probe_of(window).document()), before);
}

TEST_F(SketchWorkflow, ArtworkImportInAndOutsideASketch) {
  // Outside a sketch: a sketch of its own on XY, named by the sketch count.
  SketchParams away;
  away.entities = Value::array({rectangle(50.0, 30.0)});
  // Moves the 50 wide rectangle to x from 75 to 125, away from the artwork imported near the
  // origin. The two areas can then simply be added up further down.
  away.entities[0]["center_x"] = 100.0;
  probe_of(window).document()->add_feature(std::make_unique<SketchFeature>("Sketch 1", away));
  probe_of(window).document()->add_feature(std::make_unique<SketchFeature>("Sketch 2"));
  dialogs.answer_file(QString::fromStdString(artwork("square_hole_evenodd.svg")));
  Q_EMIT probe_of(window).ribbon()->import_logo_requested();
  ASSERT_EQ(dialogs.file_requests.size(), 1u);
  EXPECT_EQ(dialogs.file_requests[0].caption, QStringLiteral("Import Logo / Artwork"));
  EXPECT_EQ(dialogs.file_requests[0].filter, QStringLiteral("Vector Artwork Files (*.svg *.dxf)"));
  // Two sketches exist already, and neither is a logo, yet the new one gets number 3 because the
  // count covers them all.
  EXPECT_EQ(status(), QStringLiteral("✔ Created 'Logo Sketch 3' from square_hole_evenodd.svg! Ready to Extrude or "
                                     "Emboss."));
  const SketchRecord* logo = probe_of(window).document()->sketches.find("Logo Sketch 3");
  ASSERT_NE(logo, nullptr);
  // The 300 is the area with the hole taken off, so the inner square was read as a hole and not as
  // a second filled face.
  EXPECT_NEAR(face_area(*logo), 300.0, 1e-6);
  EXPECT_EQ(feature_named("Logo Sketch 3").parameters["plane_name"], "XY Plane");

  // Inside a sketch being edited: stored by Finish.
  const std::string id = probe_of(window).document()->features[0]->feature_id;
  window.on_edit_sketch_feature(QString::fromStdString(id));
  dialogs.answer_file(QString::fromStdString(artwork("square_hole.dxf")));
  // Inside a sketch the import only adds to the open drawing. The feature itself changes at
  // Finish, which is why the status points to that step.
  window.on_import_logo();
  EXPECT_EQ(status(), QStringLiteral("✔ Imported logo: square_hole.dxf! Click '✔ Finish Sketch' to extrude or emboss."));
  window.on_finish_sketch();
  const Value entities = probe_of(window).document()->get_feature(id)->parameters["entities"];
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(entities[1]["type"], "svg_logo");
  // The rectangle gives 1500 and the artwork 300. A sum of 1800 shows that they do not overlap and
  // that the hole survived being stored with the sketch.
  EXPECT_NEAR(face_area(*probe_of(window).document()->sketches.find("Sketch 1")), 1500.0 + 300.0, 1e-6);

  // Imported and then cancelled: gone; a cancelled dialog does nothing.
  const std::string before = project_file_text(*probe_of(window).document());
  window.on_edit_sketch_feature(QString::fromStdString(id));
  dialogs.answer_file(QString::fromStdString(artwork("square_hole.dxf")));
  window.on_import_logo();
  window.on_cancel_sketch();
  // No file answer is left in the queue for this call. It runs outside a sketch, where an accepted
  // file would have created a feature and changed the saved text.
  window.on_import_logo();
  EXPECT_EQ(project_file_text(*probe_of(window).document()), before);
}

// What the artwork left out follows the status, whether imported alone or finished in a sketch.
TEST_F(SketchWorkflow, ArtworkPartsLeftOutAreNamedInTheStatus) {
  // The window is shown at a fixed size so that the saved picture can be used to judge how the
  // long status text fits.
  window.resize(1366, 768);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const std::string path = artwork("rectangle_and_broken_spline.dxf");
  const QString note =
      QString::fromStdString(" Artwork file '" + path + "' left out spline 1: its knots decrease.");
  dialogs.answer_file(QString::fromStdString(path));
  window.on_import_logo();
  EXPECT_EQ(status(),
            QStringLiteral("✔ Created 'Logo Sketch 1' from rectangle_and_broken_spline.dxf! Ready to Extrude or Emboss.") +
                note);
  // The readable rectangle is still built, with an area of 1200: one broken part does not cost the
  // rest of the artwork.
  EXPECT_NEAR(face_area(*probe_of(window).document()->sketches.find("Logo Sketch 1")), 1200.0, 1e-6);
  test::save_artifact(window.grab().toImage(), QStringLiteral("artwork_note_in_status"));

  start_on("XY Plane");
  dialogs.answer_file(QString::fromStdString(path));
  window.on_import_logo();
  // Here the note must appear again at Finish, following the message for the finished sketch. The
  // logo sketch made above counts, so this one is number 2.
  window.on_finish_sketch();
  EXPECT_EQ(status(),
            QStringLiteral("✔ Finished 'Sketch 2'! Click Extrude, Revolve, or other Solid tools to create 3D features.") +
                note);
}

TEST_F(SketchWorkflow, ArtworkThatCannotBeReadLeavesNoSketch) {
  dialogs.answer_file(QString::fromStdString(artwork("missing.dxf")));
  window.on_import_logo();
  // The import creates its own sketch feature, so a failure has to take it back. An empty feature
  // list shows that nothing half made stays in the design.
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  EXPECT_TRUE(status().startsWith(QStringLiteral("⚠ Cannot Apply Sketch: "))) << status().toStdString();
}

// Bytes that are not DXF at all are refused at once, naming the line, and the window goes on.
TEST_F(SketchWorkflow, ArtworkOfRandomBytesIsRefusedAtOnce) {
  window.resize(1366, 768);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const std::string path = std::string(CORVALEN_TEST_DATA_DIR) + "/../fuzz/corpus/dxf_artwork/random-bytes-2048.dxf";
  dialogs.answer_file(QString::fromStdString(path));
  window.on_import_logo();
  EXPECT_TRUE(probe_of(window).document()->features.empty());
  // The comparison stops after "line ", so the test demands that a line is named without fixing
  // its number.
  EXPECT_TRUE(status().startsWith(QStringLiteral("⚠ Cannot Apply Sketch: Artwork file '") + QString::fromStdString(path) +
                                  QStringLiteral("' is not DXF: line ")))
      << status().toStdString();
  test::save_artifact(window.grab().toImage(), QStringLiteral("artwork_random_bytes_refused"));
}

// New, Open, Import, a sample and a tutorial each first close the open sketch or form and drop the
// edit state and the picks.
TEST_F(SketchWorkflow, DesignCommandsCloseOpenCommandsFirst) {
  QTemporaryDir folder;
  const QString saved = folder.filePath(QStringLiteral("design.cvln"));
  // This design exists only to be saved as the file that the open and import commands read. The
  // loop below clears it and builds its own.
  add_sketch(Value::array({rectangle(60.0, 40.0)}));
  ASSERT_TRUE(save_project(*probe_of(window).document(), saved.toStdString()).ok);

  // The commands capture by reference and run later, while folder, saved and the fixture are still
  // alive. Open and import queue their file answer just before the call, so no answer is left over
  // for another command.
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"new", [&] { window.on_new_file(); }},
      {"open", [&] { dialogs.answer_file(saved); window.on_open_design(); }},
      {"import", [&] { dialogs.answer_file(saved); window.on_import_design(); }},
      {"sample", [&] { window.on_load_sample_project(QStringLiteral("flange_bearing_mount")); }},
      {"tutorial", [&] { window.on_start_tutorial(QStringLiteral("tut_sketch_dimensions")); }},
  };
  // The design has changes each time; the question is answered Discard.
  const auto run_discarding = [&](const std::function<void()>& run) {
    // The Discard answer is queued only if the question is going to be asked. An unused answer
    // would stay in the queue and be given to a later dialog.
    if (probe_of(window).has_unsaved_changes()) dialogs.answer_button(QMessageBox::Discard);
    run();
  };
  for (const auto& [name, run] : commands) {
    SCOPED_TRACE(name);
    // Puts every command in front of the same starting state, whatever the one before it loaded.
    probe_of(window).document()->clear();
    const std::string id = add_sketch(Value::array({rectangle(60.0, 40.0)}));
    // An edit form left open, then a sketch reopened over it, a face picked before.
    ViewportProbe::picks(*probe_of(window).viewport()).selected_face = BodyFace{"Body 1", FaceInfo{}};
    // A picked face and edge refer to bodies of the current design. They must be gone after the
    // command, since the same names and indices could mean something else in the next design.
    ViewportProbe::picks(*probe_of(window).viewport()).selected_edges.insert(EdgeRef{"Body 1", 2});
    window.on_edit_sketch_feature(QString::fromStdString(id));
    ASSERT_TRUE(probe_of(window).viewport()->in_sketch());
    run_discarding(run);
    EXPECT_FALSE(probe_of(window).viewport()->in_sketch());
    EXPECT_EQ(probe_of(window).ribbon()->tab_widget->currentIndex(), 0);
    EXPECT_FALSE(probe_of(window).editing_sketch_feature());
    EXPECT_FALSE(probe_of(window).editing_feature_id());
    EXPECT_FALSE(probe_of(window).active_sketch_plane_data());
    EXPECT_FALSE(probe_of(window).viewport()->picks().selected_face);
    EXPECT_TRUE(probe_of(window).viewport()->picks().selected_edges.empty());

    // The second round runs the same command with a form open instead of a sketch. The id is made
    // up: what is checked is that it gets cleared, not that a feature is found.
    probe_of(window).feature_panel()->show_box();
    probe_of(window).editing_feature_id() = "0badf00d";
    run_discarding(run);
    EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
    EXPECT_FALSE(probe_of(window).editing_feature_id());
  }
}

TEST_F(SketchWorkflow, ADimensionValueNotMadeAsTypedIsToldInTheStatus) {
  start_on("XY Plane");
  const LinePtr a = corvalen::testing::draw_line(sketch(), 0, 0, 40, 0);
  const LinePtr b = corvalen::testing::draw_line(sketch(), 0, 30, 40, 30);
  const PointPtr p = sketch().add_point(20, -20);
  // A reference to the viewport's entry frame, which is used for every dimension below; each show
  // call sets it up for another pair or dimension.
  DimensionHUDOverlay& frame = *probe_of(window).viewport()->dimension_entry();
  // Types into the first field of the frame and confirms with Return, the way a user commits a
  // value. The field is looked up on each call because its spin boxes depend on what the frame is
  // showing.
  const auto enter = [&frame](double value) {
    QDoubleSpinBox* field = frame.spinboxes.at(0).second;
    field->setValue(value);
    QTest::keyClick(field, Qt::Key_Return);
  };

  // The line-point distance moves the point, which leaves the line-line distance as it is; a distance that
  // would change one of them whichever entity moves is refused.
  frame.show_for_entity_pair(a, b, 30, sketch(), {200, 200}, UV{20, 15});
  // The starting values passed in show how the drawing moves. The lines are at heights 0 and 30;
  // entering 20 lifts line a to 10, which puts it 30 from the point at -20. Entering 12 then moves
  // the point up to -2, which is 32 from line b.
  enter(20);
  frame.show_for_entity_pair(a, p, 30, sketch(), {200, 200}, UV{30, -10});
  enter(12);
  ASSERT_EQ(sketch().dimensions.size(), 2u);
  frame.show_for_entity_pair(b, p, 32, sketch(), {200, 200}, UV{50, 10});
  enter(40);
  const QString refusal = QStringLiteral(
      "Cannot set this value: it would change the driving dimension 20.00 mm between two lines to 28.00 mm. Make "
      "that dimension driven to let it follow.");
  EXPECT_EQ(status(), QStringLiteral("⚠ Cannot Set Dimension: ") + refusal);
  ASSERT_FALSE(dialogs.messages.empty());
  EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("Cannot Set Dimension"));
  EXPECT_EQ(dialogs.messages.back().text, refusal);
  EXPECT_FALSE(frame.isHidden()) << "the frame stays open for another value";
  // The refused value must leave no trace: no third dimension, the old labels, and the measured
  // distances as they were.
  ASSERT_EQ(sketch().dimensions.size(), 2u);
  EXPECT_EQ(sketch().dimensions[0]->get_display_text(), "20.00 mm");
  EXPECT_EQ(sketch().dimensions[1]->get_display_text(), "12.00 mm");
  EXPECT_NEAR(sketch().calc_distance_between(a, b), 20.0, 1e-9);
  EXPECT_NEAR(sketch().calc_distance_between(a, p), 12.0, 1e-9);
  // The refused entry left the frame open. It is closed here so that the fillet click below opens
  // it afresh.
  QTest::keyClick(frame.spinboxes.at(0).second, Qt::Key_Escape);

  // A fillet radius too large for its corner, typed after the fillet tool's click and then on its R
  // dimension: the status gives the radius made, and so does the label.
  const PointPtr corner = sketch().add_point(100, 0);
  sketch().add_line_segment(corner, sketch().add_point(150, 0));
  sketch().add_line_segment(corner, sketch().add_point(100, 50));
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("fillet"));
  // The click falls on the shared end point of the two new lines, which is how the fillet tool
  // learns the corner.
  probe_of(window).viewport()->handle_sketch_click(100, 0);
  ASSERT_FALSE(frame.isHidden());
  EXPECT_EQ(frame.title_lbl->text(), QStringLiteral("FILLET / ARC RADIUS"));
  const QString reduced = QStringLiteral(
      "⚠ Fillet Radius Reduced: A 50 mm fillet does not fit this corner: made R 42.50 mm, the largest radius that "
      "fits.");
  // At a right angle a fillet begins one radius away from the corner, so 50 would use up both 50
  // mm legs completely. The radius made is 42.5, which is 0.85 of a leg, and the status must name
  // both numbers.
  enter(50);
  EXPECT_TRUE(frame.isHidden());
  EXPECT_EQ(status(), reduced);
  ASSERT_EQ(sketch().dimensions.size(), 3u);
  // The two distance dimensions come first, so index 2 is the radius dimension that the fillet
  // added.
  const DimensionPtr radius = sketch().dimensions[2];
  EXPECT_EQ(radius->get_display_text(), "R 42.50 mm");

  // Clears the first message so that the check below can only be met by a message from the second
  // entry.
  window.statusBar()->clearMessage();
  frame.show_for_dimension(radius, sketch(), {200, 200});
  enter(50);
  EXPECT_EQ(status(), reduced);
  EXPECT_EQ(radius->get_display_text(), "R 42.50 mm");
  // The label and the arc itself must agree. A label that showed the typed 50 over a smaller arc
  // would fail one of these two checks.
  EXPECT_NEAR(sketch().arcs.back()->radius(), 42.5, 1e-9);
}

TEST_F(SketchWorkflow, ScreenshotOfSketchModeWithADrawing) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  start_on("XY Plane");
  // The rectangle and the circle both cross the horizontal line through the sketch origin, which
  // gives the pixel row examined below several outlines to meet.
  corvalen::testing::draw_rect(sketch(), -30, -20, 30, 20);
  sketch().add_circle(sketch().add_point(0, 0), 8.0);
  corvalen::testing::draw_line(sketch(), -40, 30, 40, 30);
  probe_of(window).ribbon()->select_sketch_tool(QStringLiteral("line"));
  const QImage frame = probe_of(window).viewport()->grabFramebuffer();
  test::save_artifact(window.grab().toImage(), QStringLiteral("sketch_mode_window"));
  // The canvas is drawn: the centre of the circle's rim is not the background colour.
  const QColor background = frame.pixelColor(5, frame.height() / 2);
  // Samples every fourth pixel along the middle row and compares it with a pixel near the left
  // edge, taken as the background. More than four must differ, so a blank canvas of one colour
  // fails, while the exact picture is left to the saved image.
  int differing = 0;
  for (int x = 0; x < frame.width(); x += 4)
    if (frame.pixelColor(x, frame.height() / 2) != background) ++differing;
  EXPECT_GT(differing, 4);
}

}  // namespace
}  // namespace corvalen::ui
