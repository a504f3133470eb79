// Bodies, face overlays and edge highlights: the colour rules as tables, then framebuffer pixels.
#include <gtest/gtest.h>

#include "core/kernel/primitives.h"
#include "core/tessellation/tessellate.h"
#include "support/artifacts.h"
#include "support/gl_probe_widget.h"
#include "ui/viewport/body_renderer.h"
#include "ui/viewport/gl_state.h"

namespace corvalen::ui {
namespace {

using test::GlProbeWidget;
using test::pixel_rgb;

// The solid is centred on the origin in x and y and stands on z = 0, so it spans -20 to 20 in x
// and 0 to 20 in z; the pixel tests aim at points worked out from that. The name is used both as
// the map key and in the mesh itself.
OrderedMap<MeshData> box_meshes(const std::string& name = "Body 1") {
  OrderedMap<MeshData> meshes;
  meshes.set(name, *tessellate_solid(kernel::make_box(40, 30, 20, {0, 0, 0}), 0.05, name));
  return meshes;
}

// Returns the first face whose normal matches within 1e-6 per component. The reference points into
// the mesh's own faces_info, and tests store its address in a BodyView, so the mesh must stay in
// place while that view is drawn. Throwing on no match keeps a test from going on with a dangling
// or null face.
const FaceInfo& face_with_normal(const MeshData& mesh, double nx, double ny, double nz) {
  for (const FaceInfo& f : mesh.faces_info)
    if (std::abs(f.normal[0] - nx) < 1e-6 && std::abs(f.normal[1] - ny) < 1e-6 && std::abs(f.normal[2] - nz) < 1e-6)
      return f;
  throw std::runtime_error("no such face");
}

// Sketch mode beats selection, selection beats hover, and hover beats plain.
TEST(BodyColours, FirstMatchingRowWins) {
  struct Case {
    bool sketch;
    std::string selected, hovered, body;
    Rgba expected;
  };
  const Rgba grey{0.3f, 0.33f, 0.37f, 1}, blue{0.22f, 0.58f, 0.9f, 1}, light{0.8f, 0.84f, 0.9f, 1},
      plain{0.73f, 0.76f, 0.8f, 1};
  // The first row meets the sketch, selected and hovered conditions at once and still gives grey;
  // the second drops sketch mode and gives blue; the third selects another body, so the hover
  // colour shows. In the last row both names belong to other bodies, so A stays plain.
  const std::vector<Case> cases{
      {true, "A", "A", "A", grey},   {false, "A", "A", "A", blue}, {false, "B", "A", "A", light},
      {false, "", "", "A", plain},   {false, "B", "C", "A", plain},
  };
  for (const Case& c : cases) {
    BodyView view;
    view.is_sketch_mode = c.sketch;
    view.selected_body = c.selected;
    view.hovered_body = c.hovered;
    EXPECT_EQ(body_colour(c.body, view), c.expected) << c.selected << "/" << c.hovered;
  }
}

// Sketch mode greys the fill of a selected body but leaves its edge style alone, so fill and edges
// follow separate rules.
TEST(BodyColours, SelectedBodyKeepsCyanEdgesInSketchMode) {
  BodyView view;
  view.is_sketch_mode = true;
  view.selected_body = "A";
  EXPECT_EQ(body_edge_style("A", view).width, 2.2f);
  EXPECT_EQ(body_edge_style("A", view).colour, (Rgba{0.0f, 0.85f, 1.0f, 1.0f}));
  EXPECT_EQ(body_edge_style("B", view).width, 1.6f);
}

// Both pointers name the same face, which must still give two overlays, one for each role.
TEST(FaceOverlays, SelectedThenHoveredAndNoneInSketchMode) {
  FaceInfo face;
  face.triangles = {{0, 1, 2}};
  FaceInfo bare;  // no triangles
  BodyView view;
  view.selected_face = &face;
  view.hovered_face = &face;
  std::vector<FaceOverlay> overlays = face_overlays(view);
  ASSERT_EQ(overlays.size(), 2u);
  EXPECT_EQ(overlays[0].offset, -1.5f);
  EXPECT_EQ(overlays[1].offset, -2.0f);  // hovered last: on top
  EXPECT_EQ(overlays[1].fill, (Rgba{0.0f, 0.78f, 1.0f, 0.38f}));
  // A face without triangles gives no overlay, so only the selected face's one remains.
  view.hovered_face = &bare;
  EXPECT_EQ(face_overlays(view).size(), 1u);
  view.is_sketch_mode = true;
  EXPECT_TRUE(face_overlays(view).empty());
}

TEST(EdgeHighlights, SelectedEdgesThenHoveredUnderlayAndMissingKeysSkipped) {
  const OrderedMap<MeshData> meshes = box_meshes("A");
  BodyView view;
  // Edge 999 does not exist in the box and no mesh is called Missing. Both entries must be passed
  // over silently, leaving one drawable selected edge.
  view.selected_edges = {{"A", 0}, {"A", 999}, {"Missing", 0}};
  view.hovered_edge = EdgeRef{"A", 1};
  EXPECT_TRUE(edge_highlights(meshes, view).empty());  // "auto" mode outside a sketch

  view.selection_mode = SelectionMode::edge_picker;
  std::vector<Primitive3D> lines = edge_highlights(meshes, view);
  // Each drawable edge gives two lines, a wide dark one and a narrower coloured one over it: one
  // selected edge and one hovered edge make 2 x 2 = 4.
  ASSERT_EQ(lines.size(), 4u);
  const Rgba underlay{0.04f, 0.04f, 0.06f, 1.0f};
  // The selected edge on its dark underlay, then the hovered one on its own.
  EXPECT_EQ(lines[0].width, 8.0f);
  EXPECT_EQ(lines[0].colour, underlay);
  EXPECT_EQ(lines[0].points, find_edge_info(*meshes.find("A"), 0)->polyline);
  EXPECT_EQ(lines[1].width, 5.0f);
  EXPECT_EQ(lines[1].colour, (Rgba{0.0f, 0.9f, 1.0f, 1.0f}));
  EXPECT_EQ(lines[1].points, lines[0].points);
  EXPECT_EQ(lines[2].width, 8.0f);
  EXPECT_EQ(lines[2].colour, underlay);
  EXPECT_EQ(lines[3].colour, (Rgba{1.0f, 0.82f, 0.08f, 1.0f}));
  EXPECT_EQ(lines[3].points, find_edge_info(*meshes.find("A"), 1)->polyline);

  // In sketch mode the hovered edge decides whether anything is highlighted. Once it is reset, the
  // selected edge's two lines go as well, although selected_edges still holds that edge.
  view.selection_mode = SelectionMode::sketch;
  view.is_sketch_mode = true;
  EXPECT_EQ(edge_highlights(meshes, view).size(), 4u);  // while an edge is hovered
  view.hovered_edge.reset();
  EXPECT_TRUE(edge_highlights(meshes, view).empty());
}

// Draws one box through a BodyRenderer into a probe widget. The draw callback reads meshes and
// view afresh for each frame, so a test changes those members and renders again without setting
// the callback anew.
class BodyPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    meshes = box_meshes();
    // Half the box's height, so the middle of the image falls on the box from whichever side it is
    // seen.
    probe.target = {0, 0, 10};
    probe.draw = [this] { renderer.render_bodies(meshes, view); };
  }
  void TearDown() override {
    // The renderer's GL objects can only be freed with the probe's context current. The probe is
    // declared last and so destroyed first, which means the release has to happen here and not be
    // left to the renderer's destructor.
    probe.makeCurrent();
    renderer.release();
    probe.doneCurrent();
  }
  QPoint centre() const { return {probe.width() / 2, probe.height() / 2}; }

  OrderedMap<MeshData> meshes;
  BodyView view;
  BodyRenderer renderer;
  GlProbeWidget probe;
};

TEST_F(BodyPixels, BoxShowsItsLitFaceAtTheCentreFromAllSixNamedViews) {
  struct View {
    const char* name;
    double azimuth, elevation;
  };
  const std::vector<View> views{{"top", 0, 90},    {"bottom", 0, -90}, {"front", 0, 0},
                                {"back", 180, 0},  {"right", -90, 0},  {"left", 90, 0}};
  // The first view's colour is the reference that the other five are compared with.
  std::array<float, 3> first{};
  for (const View& v : views) {
    probe.azimuth = v.azimuth;
    probe.elevation = v.elevation;
    const QImage image = probe.render();
    const auto rgb = pixel_rgb(image, centre());
    // The eye-fixed lights light a face turned to the eye the same way in every view; a face seen
    // from inside (wrong winding or culling) would get ambient light only.
    EXPECT_GT(rgb[0], 0.7f) << v.name;
    if (&v == &views.front()) first = rgb;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[static_cast<std::size_t>(i)], first[static_cast<std::size_t>(i)], 0.02f) << v.name;
    test::save_artifact(image, QStringLiteral("body_box_%1").arg(v.name));
  }
  EXPECT_EQ(renderer.builds(), 1);  // the lists were built once and replayed by every frame
}

TEST_F(BodyPixels, SelectedBodyColourWinsOverHoverAndHoverOverPlain) {
  probe.elevation = 20;
  probe.azimuth = 15;
  probe.render();
  const QPoint side = probe.project({-20, 0, 10});  // the left face, seen at a slant so no channel saturates
  // Sets both names on each call, so no case inherits a selection or hover from the one before.
  auto colour_at = [&](std::string selected, std::string hovered) {
    view.selected_body = std::move(selected);
    view.hovered_body = std::move(hovered);
    return pixel_rgb(probe.render(), side);
  };
  const auto plain = colour_at("", "");
  const auto hovered = colour_at("", "Body 1");
  const auto selected = colour_at("Body 1", "");
  const auto both = colour_at("Body 1", "Body 1");
  // Exact equality holds because hovering a body that is already selected must change nothing in
  // the frame.
  EXPECT_EQ(both, selected);
  EXPECT_LT(selected[0], hovered[0] - 0.2f);  // blue body
  EXPECT_GT(hovered[0], plain[0] + 0.02f) << plain[0] << " " << plain[1] << " " << plain[2];
}

// The three frames build on each other: the selected face alone, then the same face hovered too,
// then sketch mode with both pointers still set.
TEST_F(BodyPixels, HoveredFaceOverlayLiesOverTheSelectedOne) {
  probe.elevation = 90;
  probe.azimuth = 0;
  const FaceInfo& top = face_with_normal(*meshes.find("Body 1"), 0, 0, 1);
  view.selected_face = &top;
  const auto selected = pixel_rgb(probe.render(), centre());
  EXPECT_GT(selected[1], selected[2] + 0.02f);  // (0, 0.88, 0.72) over the body: more green than blue
  view.hovered_face = &top;
  const auto both = pixel_rgb(probe.render(), centre());
  EXPECT_GT(both[2], both[1] + 0.02f);  // (0, 0.78, 1.0) on top: more blue than green
  view.is_sketch_mode = true;
  const auto sketch = pixel_rgb(probe.render(), centre());
  // The sketch grey is 0.33 green against 0.37 blue, so the two channels stay close unless an
  // overlay tints them.
  EXPECT_NEAR(sketch[1], sketch[2], 0.1f);  // grey body, no overlay
}

TEST_F(BodyPixels, HoveredEdgeIsYellowInTheEdgePicker) {
  const MeshData& mesh = *meshes.find("Body 1");
  const EdgeInfo& edge = mesh.edge_infos.front();
  const auto& a = edge.polyline.front();
  const auto& b = edge.polyline.back();
  view.selection_mode = SelectionMode::edge_picker;
  view.hovered_edge = EdgeRef{"Body 1", edge.edge_idx};
  // The fixture's callback draws bodies only. The hovered edge is a separate pass that goes after
  // them, so it is added here.
  probe.draw = [this] {
    renderer.render_bodies(meshes, view);
    renderer.render_hovered_edge(meshes, view);
  };
  const QImage image = probe.render();
  // A box edge is straight, so the average of its polyline's end points lies on the edge.
  const QPoint mid = probe.project({(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0});
  const auto rgb = pixel_rgb(image, mid);
  // The bounds leave room around the hover yellow (1.0, 0.82, 0.08) for blending at the line's
  // border.
  EXPECT_GT(rgb[0], 0.8f);
  EXPECT_GT(rgb[1], 0.6f);
  EXPECT_LT(rgb[2], 0.3f);
}

TEST_F(BodyPixels, StateLeftMatchesTheTable) {
  GlStateSnapshot plain, overlay;
  const FaceInfo& top = face_with_normal(*meshes.find("Body 1"), 0, 0, 1);
  probe.draw = [&] {
    // The state is read inside the draw callback, straight after render_bodies, before the probe
    // can alter it. The selected face decides which snapshot is filled: the first render fills
    // plain, the second overlay.
    renderer.render_bodies(meshes, view);
    (view.selected_face ? overlay : plain) = read_gl_state();
  };
  probe.render();
  view.selected_face = &top;
  probe.render();
  const GLint src = GL_SRC_ALPHA, dst = GL_ONE_MINUS_SRC_ALPHA;
  EXPECT_EQ(plain, (GlStateSnapshot{true, true, false, false, true, src, dst}));
  EXPECT_EQ(overlay, (GlStateSnapshot{true, true, true, false, false, src, dst}));
}

// An unchanged frame reuses the last build. Either an invalidate or a change in the set of bodies
// leads to exactly one more.
TEST_F(BodyPixels, ChangedMeshesAreBuiltAgainAfterInvalidate) {
  probe.render();
  probe.render();
  EXPECT_EQ(renderer.builds(), 1);
  renderer.invalidate();
  probe.render();
  EXPECT_EQ(renderer.builds(), 2);
  meshes.set("Body 2", *meshes.find("Body 1"));  // a new body is noticed even without invalidate
  probe.render();
  EXPECT_EQ(renderer.builds(), 3);
}

// Tells builds from uploads: a build happens again after each invalidate, while a mesh goes to the
// GPU only when its revision is new to the renderer.
TEST_F(BodyPixels, AMeshKeptUnderItsRevisionKeepsItsBuffersAndAReplacedOneIsUploaded) {
  meshes.set("Body 2", *box_meshes("Body 2").find("Body 2"));
  probe.render();
  EXPECT_EQ(renderer.uploads(), 2);
  // As a recompute hands the meshes on: into a new map, the unchanged one under its revision.
  OrderedMap<MeshData> next;
  // Passing on the old revision marks the moved mesh as unchanged. Body 2 goes in through set as a
  // new mesh, so the uploads rise from 2 to 3 and not to 4.
  next.put("Body 1", std::move(*meshes.find("Body 1")), meshes.revision("Body 1"));
  next.set("Body 2", *box_meshes("Body 2").find("Body 2"));
  meshes = std::move(next);
  renderer.invalidate();
  probe.render();
  EXPECT_EQ(renderer.uploads(), 3);
  // Both bodies are the same box in the same place, so Body 2 has to go before the centre pixel
  // can show that Body 1 still draws from the buffers uploaded for the first frame.
  meshes.erase("Body 2");  // only the kept body is left to draw
  renderer.invalidate();
  const QImage image = probe.render();
  EXPECT_EQ(renderer.uploads(), 3);
  EXPECT_EQ(renderer.builds(), 3);
  EXPECT_GT(pixel_rgb(image, centre())[0], 0.7f);
}

}  // namespace
}  // namespace corvalen::ui
