// Hovering repaints the viewport only when the hovered face or edge changes; each verb repaints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "core/features/primitive_features.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

// Counts real paints by hooking paintGL, so a test can compare the count before and after an
// action. The base class still draws, which keeps picking and hovering working on true frames.
class CountingViewport : public Viewport3D {
 public:
  using Viewport3D::Viewport3D;
  int frames = 0;

 protected:
  void paintGL() override {
    ++frames;
    Viewport3D::paintGL();
  }
};

// Sends the move straight to the widget, so the real mouse pointer plays no part. Running the
// event loop before returning means a repaint asked for by this move is already counted when the
// caller reads the counter.
void move_to(QWidget& widget, QPointF pos) {
  QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
  QCoreApplication::processEvents();  // a requested repaint happens here
}

// Frames painted by moving the mouse along the points.
int frames_for(CountingViewport& viewport, const std::vector<QPointF>& points) {
  // Only the difference matters, so frames painted during setup do not count. Events are processed
  // after each point, so repaints caused by separate points are not merged into one.
  const int before = viewport.frames;
  for (const QPointF& p : points) move_to(viewport, p);
  return viewport.frames - before;
}

TEST(ViewportHover, RepaintsOnlyWhenTheHoveredItemChanges) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>());  // 40 x 30 x 20
  CountingViewport viewport(&document);
  viewport.resize(400, 300);
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  viewport.set_camera_orientation(0, 89.9);  // looking down at the top face
  viewport.zoom_to_fit();
  // Wait for a first frame, then drain what is still queued. A late repaint left over from
  // showing, turning or fitting the view would otherwise be charged to the first counted move.
  QTRY_VERIFY(viewport.frames > 0);
  QCoreApplication::processEvents();

  // The middle of the 400 x 300 widget, where the fitted box lies.
  move_to(viewport, {200, 150});
  ASSERT_TRUE(viewport.picks().hovered_face);
  const int top = viewport.picks().hovered_face->face.face_idx;
  EXPECT_EQ(frames_for(viewport, {{201, 150}, {205, 152}, {190, 148}, {210, 160}}), 0);  // still the top face
  EXPECT_EQ(viewport.picks().hovered_face->face.face_idx, top);
  // Exactly one frame: none would leave the old highlight on screen, and more would be wasted
  // drawing.
  EXPECT_EQ(frames_for(viewport, {{3, 3}}), 1);  // off the box: the hover is cleared
  EXPECT_FALSE(viewport.picks().hovered_face);
  EXPECT_EQ(frames_for(viewport, {{4, 3}, {6, 8}}), 0);  // still nothing

  viewport.set_selection_mode(SelectionMode::edge_picker);
  // Changing the mode may ask for a repaint of its own, which must be painted before the next
  // count begins.
  QCoreApplication::processEvents();
  // Beside the middle of an edge of the top face.
  const MeshData& mesh = *document.body_meshes.find("Body 1");
  // bbox[5] is the largest z, so an edge with both ends there bounds the top face. Whichever such
  // edge comes first will do.
  const auto top_edge = std::find_if(mesh.edge_infos.begin(), mesh.edge_infos.end(), [&](const EdgeInfo& e) {
    return e.polyline.front()[2] == mesh.bbox[5] && e.polyline.back()[2] == mesh.bbox[5];
  });
  ASSERT_NE(top_edge, mesh.edge_infos.end());
  const Vec3 middle = 0.5 * (to_vec3(top_edge->polyline.front()) + to_vec3(top_edge->polyline.back()));
  const std::optional<std::array<double, 2>> on_edge = world_to_screen(viewport.pick_frame(), middle);
  ASSERT_TRUE(on_edge);
  // One pixel off the line in x and y, so the picker has to find the edge by nearness and not by
  // an exact hit.
  const QPointF near_edge((*on_edge)[0] + 1, (*on_edge)[1] + 1);
  EXPECT_EQ(frames_for(viewport, {near_edge}), 1);
  ASSERT_TRUE(viewport.picks().hovered_edge);
  // Moving up to 6 pixels further must keep the same hover state, so nothing is redrawn.
  EXPECT_EQ(frames_for(viewport, {near_edge + QPointF(3, 0), near_edge + QPointF(6, 0)}), 0);
}

// Runs a table of verbs in order on one viewport, checking for each its effect and a single
// repaint. The order matters, because later rows build on the state earlier ones leave: the arrow
// is shown before its distance is set, and the sketch is entered before its tools are used.
// select_pattern_shapes takes the first sketch point, which exists only because edit_sketch added
// it. Put a new verb where its needed state already holds.
TEST(ViewportVerbs, EachVerbChangesItsStateAndRepaints) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>());
  CountingViewport viewport(&document);
  viewport.resize(400, 300);
  viewport.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewport));
  QTRY_VERIFY(viewport.frames > 0);
  QCoreApplication::processEvents();

  const Value hole{{"diameter", 6.0}};
  const Value pattern{{"pattern_type", "linear"}};
  struct Verb {
    // Names the row in failure messages, since all rows share the same two checks.
    const char* name;
    std::function<void(Viewport3D&)> run;
    // Reads the outcome through the const interface, so checking cannot itself change the
    // viewport.
    std::function<bool(const Viewport3D&)> done;
  } verbs[] = {
      {"show_extrude_arrow", [](Viewport3D& v) { v.show_extrude_arrow({{1, 2, 3}, {0, 0, 2}}, 15.0); },
       [](const Viewport3D& v) {
         // The direction was passed as {0, 0, 2} and must come back as {0, 0, 1}, so the verb has
         // to normalise it.
         const ExtrudeArrowGizmo& arrow = v.solid_preview().extrude_gizmo;
         return arrow.visible && arrow.base_pos == std::array<float, 3>{1, 2, 3} && arrow.direction == Vec3{0, 0, 1} &&
                arrow.distance == 15.0;
       }},
      {"set_extrude_arrow_distance", [](Viewport3D& v) { v.set_extrude_arrow_distance(-4.0); },
       [](const Viewport3D& v) { return v.solid_preview().extrude_gizmo.distance == -4.0; }},
      {"hide_extrude_arrow", [](Viewport3D& v) { v.hide_extrude_arrow(); },
       [](const Viewport3D& v) { return !v.solid_preview().extrude_gizmo.visible; }},
      {"set_hole_preview", [&](Viewport3D& v) { v.set_hole_preview(hole); },
       [&](const Viewport3D& v) { return v.solid_preview().hole_preview_params == hole; }},
      {"select_body", [](Viewport3D& v) { v.select_body("Body 1"); },
       [](const Viewport3D& v) { return v.picks().selected_body == "Body 1"; }},
      {"hover_construction_plane", [](Viewport3D& v) { v.hover_construction_plane("Plane 1"); },
       [](const Viewport3D& v) { return v.picks().hovered_construction_plane == "Plane 1"; }},
      {"clear_selection", [](Viewport3D& v) { v.clear_selection(); },
       [](const Viewport3D& v) { return v.picks().selected_body.empty() && !v.picks().selected_face; }},
      {"end_solid_command", [](Viewport3D& v) { v.end_solid_command(); },
       [](const Viewport3D& v) {
         // The hole preview was set a few rows earlier, so ending the command has something to
         // clear.
         return v.selection_mode() == SelectionMode::automatic && v.solid_preview().hole_preview_params.is_null();
       }},
      {"enter_sketch_mode", [](Viewport3D& v) { v.enter_sketch_mode(); },
       [](const Viewport3D& v) { return v.in_sketch() && v.selection_mode() == SelectionMode::sketch; }},
      {"use_sketch_tool", [](Viewport3D& v) { v.use_sketch_tool(SketchTool::line, Qt::CrossCursor); },
       [](const Viewport3D& v) { return v.sketch().active_tool == SketchTool::line && v.cursor().shape() == Qt::CrossCursor; }},
      {"edit_sketch", [](Viewport3D& v) { v.edit_sketch([](SketchManager& s) { s.add_point(1, 2); }); },
       [](const Viewport3D& v) { return v.sketch().points.size() == 1; }},
      {"set_pattern_preview", [&](Viewport3D& v) { v.set_pattern_preview(pattern); },
       [&](const Viewport3D& v) { return v.sketch_session().pattern_preview_params == pattern; }},
      {"select_pattern_shapes",
       [](Viewport3D& v) { v.select_pattern_shapes({SketchEntity(v.sketch().points.front())}); },
       [](const Viewport3D& v) { return v.sketch_session().pattern_selected_entities.size() == 1; }},
      {"pick_pattern_center", [](Viewport3D& v) { v.pick_pattern_center(true); },
       [](const Viewport3D& v) { return v.sketch_session().pattern_picking_center; }},
      {"drop_sketch_pattern", [](Viewport3D& v) { v.drop_sketch_pattern(); },
       [](const Viewport3D& v) {
         // The three rows before this one filled these fields, so each check can fail if the verb
         // forgets one.
         const SketchSession& s = v.sketch_session();
         return s.pattern_preview_params.is_null() && s.pattern_selected_entities.empty() && !s.pattern_picking_center;
       }},
      {"undo_sketch_step", [](Viewport3D& v) { v.undo_sketch_step(); },
       [](const Viewport3D& v) { return v.in_sketch(); }},
      {"exit_sketch_mode", [](Viewport3D& v) { v.exit_sketch_mode(); },
       [](const Viewport3D& v) { return !v.in_sketch() && v.selection_mode() == SelectionMode::automatic; }},
  };
  for (const Verb& verb : verbs) {
    const int before = viewport.frames;
    verb.run(viewport);
    // Checked before events are processed: the state must change within the call itself, not when
    // the repaint arrives.
    EXPECT_TRUE(verb.done(viewport)) << verb.name;
    QCoreApplication::processEvents();
    // Qt merges update requests made before the event loop runs, so a verb that asks twice still
    // paints once. A count of 0 means the verb changed state without asking for a repaint.
    EXPECT_EQ(viewport.frames - before, 1) << verb.name;
  }
}

}  // namespace
}  // namespace corvalen::ui
