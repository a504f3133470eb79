// Every box the overlay paints holds its text in the font it is drawn in and stays inside the
// viewport, for the longest values its fields take; the top bars stack, the hover badge keeps off the
// open entry frame, and dimension labels keep below the bars and inside the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTest>

#include "core/features/primitive_features.h"
#include "core/sample_projects/sample_projects.h"
#include "core/sketcher/sketch_manager.h"
#include "sketch_screen_fixture.h"
#include "support/artifacts.h"
#include "support/screen_grab.h"
#include "support/scripted_dialogs.h"
#include "support/shown_viewport.h"
#include "ui/viewport/dimension_annotations.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/overlay_painter.h"
#include "ui/viewport/view_cube.h"
#include "ui/shell/main_window.h"
#include "ui/shell/tutorial_coach.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// The longest names the five samples give a body, a face description and a face's plane.
struct SampleNames {
  std::string body, face_desc, face_plane;
};

// Builds all samples once and keeps the result in a static, since many cases ask for these names.
const SampleNames& longest_sample_names() {
  static const SampleNames names = [] {
    SampleNames out;
    // Width is measured in the overlay font and not in characters, because a shorter name with
    // wide letters can take more room.
    const QFontMetricsF metrics(overlay_font(9));
    // The kept string starts empty, and on equal width the first name stays.
    const auto keep_wider = [&](std::string& kept, const std::string& candidate) {
      if (metrics.horizontalAdvance(QString::fromStdString(candidate)) >
          metrics.horizontalAdvance(QString::fromStdString(kept)))
        kept = candidate;
    };
    for (const SampleProject& sample : SAMPLE_PROJECTS) {
      // A new document for each sample keeps the bodies of one from mixing with those of the next.
      Document document;
      sample.builder(document);
      for (const auto& [body, mesh] : document.body_meshes) {
        keep_wider(out.body, body);
        for (const FaceInfo& face : mesh.faces_info) {
          keep_wider(out.face_desc, get_string(face.plane_data, "desc"));
          keep_wider(out.face_plane, get_string(face.plane_data, "name"));
        }
      }
    }
    return out;
  }();
  return names;
}

// Keeps the painting order, which the tests rely on when they take index 0 for the banner and
// index 1 for the hint or hover badge.
std::vector<OverlayBadge> badges(const std::vector<OverlayItem>& items) {
  std::vector<OverlayBadge> out;
  for (const OverlayItem& item : items)
    if (const auto* b = std::get_if<OverlayBadge>(&item)) out.push_back(*b);
  return out;
}

// One overlay state per item the painter can produce, each with the longest values of its fields.
struct LongestStates {
  using SetUp = std::function<void(OverlayState&, SketchManager&)>;
  // The set-up is stored and not run at once, because the cases share one sketch; it is applied
  // only when the state of its case is asked for.
  struct Case {
    std::string what;
    OverlayState base;
    SetUp set_up;
  };
  // The states hold a pointer to this sketch and one case captures this object, so an instance
  // must stay where it was made and not be copied or moved.
  SketchManager sketch;
  // The face case stores a pointer to this record, so it has to live as long as the states do.
  Value face_plane;
  std::vector<Case> cases;

  LongestStates() {
    const SampleNames& names = longest_sample_names();
    face_plane = Value{{"desc", names.face_desc}};
    OverlayState sketching;
    sketching.is_sketch_mode = true;
    sketching.sketch = &sketch;
    sketching.plane_name = names.face_plane;

    // With the start at (-9999.9, -9999.9) and the pointer at the opposite corner, each side spans
    // 19999.8, so the size texts get their full number of digits.
    for (const char* tool : {"rect", "center_rect", "ellipse", "circle", "line", "slot", "polygon",
                             "circular_pattern"})
      add(std::string("size badge, ") + tool, sketching, [tool](OverlayState& s, SketchManager& m) {
        // The result is dereferenced without a check, so each name in the list must be one the
        // lookup knows.
        m.active_tool = *sketch_tool_of(std::string_view(tool));
        m.temp_start_point = m.add_point(-9999.9, -9999.9);
        s.snapped_uv = {9999.9, 9999.9};
      });
    add("project hint", sketching, [](OverlayState&, SketchManager& m) { m.active_tool = SketchTool::project; });
    add("dimension hint", sketching, [](OverlayState&, SketchManager& m) { m.active_tool = SketchTool::dimension; });
    add("dimension hint, first entity", sketching, [](OverlayState& s, SketchManager& m) {
      m.active_tool = SketchTool::dimension;
      s.dimension_first_entity = m.add_point(1, 1);  // "Point / Vertex", the longest kind
    });
    add("dimension hint, placing", sketching, [](OverlayState& s, SketchManager& m) {
      m.active_tool = SketchTool::dimension;
      s.dimension_placement_active = true;
    });
    add("hover, body edge", sketching, [](OverlayState& s, SketchManager&) {
      s.hovered_edge_body = longest_sample_names().body;
    });
    add("hover, dimension", sketching, [](OverlayState& s, SketchManager& m) {
      const CirclePtr circle = m.add_circle(m.add_point(0, 0), 4999.99);
      s.dimension_hovered = std::make_shared<SketchDimension>(circle, SketchEntity{}, 9999.99, true, "circle_d");
    });
    add("hover, vertex", sketching,
        [](OverlayState& s, SketchManager& m) { s.hovered_entity = m.add_point(-9999.9, -9999.9); });
    // The flag is what sets this case apart from the plain line further down; the geometry alone
    // would not.
    add("hover, projected edge", sketching, [](OverlayState& s, SketchManager& m) {
      const LinePtr line = m.add_line_segment(m.add_point(0, 0), m.add_point(9999.9, 0));
      line->is_projected = true;
      s.hovered_entity = line;
    });
    // The hovered entity is a line that belongs to a rectangle, unlike the later case in which the
    // rectangle itself is hovered.
    add("hover, rectangle edge", sketching, [](OverlayState& s, SketchManager& m) {
      s.hovered_entity = m.add_rectangle(m.add_point(0, 0), m.add_point(9999.9, 9999.8))->lines.at(0);
    });
    add("hover, line", sketching, [](OverlayState& s, SketchManager& m) {
      s.hovered_entity = m.add_line_segment(m.add_point(0, 0), m.add_point(0, 9999.9));
    });
    add("hover, circle", sketching,
        [](OverlayState& s, SketchManager& m) { s.hovered_entity = m.add_circle(m.add_point(0, 0), 9999.9); });
    add("hover, arc", sketching, [](OverlayState& s, SketchManager& m) {
      // All three points lie on the circle of radius 9999.9 around the origin, so the arc has a
      // radius as long as the field allows.
      s.hovered_entity = m.add_arc(m.add_point(9999.9, 0), m.add_point(0, 9999.9), m.add_point(-9999.9, 0));
    });
    add("hover, rectangle", sketching, [](OverlayState& s, SketchManager& m) {
      s.hovered_entity = m.add_rectangle(m.add_point(-9999.9, -9999.9), m.add_point(0, 0));
    });

    // No sketch is set here; the plane picker runs before one is open.
    OverlayState picking;
    picking.selection_mode = SelectionMode::plane_picker;
    add("plane picker, origin plane", picking, [](OverlayState& s, SketchManager&) { s.hovered_origin_plane = "XZ Plane"; });
    add("plane picker, construction plane", picking,
        [](OverlayState& s, SketchManager&) { s.hovered_construction_plane = "Construction Plane 999"; });
    add("plane picker, face", picking, [this](OverlayState& s, SketchManager&) {
      s.face_hovered = true;
      s.hovered_face_plane = &face_plane;
    });
    OverlayState edges;
    edges.selection_mode = SelectionMode::edge_picker;
    edges.selected_edge_count = 9999;
    edges.edge_hovered = true;
    // The base already describes this case, so there is nothing left to set up; the next case
    // differs by one flag.
    add("edge picker, add", edges, [](OverlayState&, SketchManager&) {});
    add("edge picker, remove", edges, [](OverlayState& s, SketchManager&) { s.hovered_edge_selected = true; });
    OverlayState extruding;
    extruding.extrude_visible = true;
    // The sign chooses the wording: a negative distance is a cut, a positive one a join.
    add("extrude pill, cut", extruding, [](OverlayState& s, SketchManager&) { s.extrude_distance = -9999.9; });
    add("extrude pill, join", extruding, [](OverlayState& s, SketchManager&) { s.extrude_distance = 9999.9; });
  }

  void add(std::string what, const OverlayState& base, SetUp set_up) {
    cases.push_back({std::move(what), base, std::move(set_up)});
  }
  // The case's state over a sketch with only its own set-up applied.
  OverlayState state(const Case& c) {
    // Undoes what an earlier case left in the shared sketch. Entities that were added stay there,
    // so a set-up must point the state at its own entity and not count on an empty sketch.
    sketch.active_tool = SketchTool::select;
    sketch.temp_start_point = nullptr;
    // Works on a copy, so the base stays as it was and the case can be asked for again at another
    // size.
    OverlayState s = c.base;
    c.set_up(s, sketch);
    return s;
  }
};

// Where the text lands when drawn in the badge's box, in the font the painter uses.
QRectF drawn_text(const OverlayBadge& badge) {
  // Uses the same text rectangle and flags as the layout, so wrapping is measured and not just the
  // length of a single line.
  return QFontMetricsF(overlay_font(badge.point_size))
      .boundingRect(overlay_text_rect(badge), kOverlayTextFlags, badge.text);
}

// 28 cases at three sizes and five pointer positions make 420 layouts.
TEST(OverlayFit, EveryTextFitsItsBoxInsideTheViewport) {
  LongestStates longest;
  const std::vector<QSize> sizes{{800, 600}, {1100, 620}, {520, 380}};
  // Some positions lie outside the view, as they do during a drag, and (790, 8) lies outside the
  // 520 wide one. Badges that follow the pointer must still be held inside.
  const std::vector<QPoint> mice{{400, 300}, {0, 0}, {5000, 5000}, {-40, 500}, {790, 8}};
  for (const QSize& size : sizes)
    for (const QPoint& mouse : mice)
      for (const LongestStates::Case& c : longest.cases) {
        OverlayState state = longest.state(c);
        state.size = size;
        state.mouse = mouse;
        const std::string& what = c.what;
        const std::vector<OverlayBadge> shown = badges(overlay_items(state));
        // Without this a state that produced no badge would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(shown.empty()) << what;
        const QRectF viewport(0, 0, size.width(), size.height());
        for (const OverlayBadge& badge : shown) {
          const std::string where = what + " / \"" + badge.text.toStdString() + "\" at " +
                                    std::to_string(size.width()) + "x" + std::to_string(size.height());
          // The text inside the box, clear of its rounded border.
          EXPECT_TRUE(badge.rect.adjusted(3, 2, -3, -2).contains(drawn_text(badge))) << where;
          EXPECT_TRUE(viewport.contains(badge.rect)) << where;
          EXPECT_GE(badge.rect.height(), 24) << where;  // never below the layout's own height
        }
      }
}

// How far two boxes overlap, in square pixels (touching is no overlap).
double overlap(const QRectF& a, const QRectF& b) {
  // Boxes that share just an edge have an intersection of zero width or height, which is not valid
  // and so counts as 0.
  const QRectF common = a.intersected(b);
  return common.isValid() ? common.width() * common.height() : 0.0;
}

// The tutorial coach's card in its corner of the viewport, at about its height for a step.
QRectF coach_card(QSize viewport) {
  const QSize card(400, 260);
  // The corner comes from the placement function of the coach itself, so the test follows it if
  // the card is moved.
  return QRectF(QRect(tutorial_coach_position(viewport, card), card));
}

// At viewport widths from 400 to 1600, with the pointer anywhere, also over the cube: no box overlaps
// the view cube, the coach's card or another box, and each still holds its text inside the viewport.
TEST(OverlayFit, BoxesKeepClearOfTheViewCubeTheCoachAndEachOther) {
  // For each case 13 widths, two heights, with and without the coach, and eight pointer positions
  // give 416 layouts.
  LongestStates longest;
  for (const LongestStates::Case& c : longest.cases) {
    // Made once for each case and then only resized, because running the set-up for every layout
    // would keep adding entities to the shared sketch.
    OverlayState state = longest.state(c);
    for (int width = 400; width <= 1600; width += 100)
      for (const int height : {480, 720})
        for (const bool coach : {false, true}) {
          const QSize size(width, height);
          const std::vector<QPoint> mice{{width / 2, height / 2}, {0, 0},          {width - 60, 40},
                                         {width - 160, 60},       {5000, 5000},    {-40, height - 100},
                                         {width / 2, 20},         {width - 20, 150}};
          // These rectangles are given to the layout as areas to avoid and are then used to judge
          // it.
          std::vector<QRectF> covered{QRectF(view_cube_geometry(size))};
          if (coach) covered.push_back(coach_card(size));
          for (const QPoint& mouse : mice) {
            state.size = size;
            state.mouse = mouse;
            state.covered = covered;
            const std::vector<OverlayBadge> shown = badges(overlay_items(state));
            const std::string what = c.what + " at " + std::to_string(width) + "x" + std::to_string(height) +
                                     (coach ? " with the coach" : "") + ", mouse " + std::to_string(mouse.x()) + "," +
                                     std::to_string(mouse.y());
            for (std::size_t i = 0; i < shown.size(); ++i) {
              const std::string where = what + " \"" + shown[i].text.toStdString() + "\"";
              EXPECT_TRUE(QRectF(0, 0, width, height).contains(shown[i].rect)) << where;
              EXPECT_TRUE(shown[i].rect.adjusted(3, 2, -3, -2).contains(drawn_text(shown[i]))) << where;
              // The small tolerance allows for rounding in the floating point rectangles.
              for (const QRectF& frame : covered) EXPECT_LT(overlap(shown[i].rect, frame), 0.01) << where;
              // Starting after i compares each pair once and never a box with itself.
              for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_LT(overlap(shown[i].rect, shown[j].rect), 0.01)
                    << where << " over \"" << shown[j].text.toStdString() << "\"";
            }
          }
        }
  }
}

// Guards the other direction: growing boxes for long texts must not shrink those with short ones
// below their normal width.
TEST(OverlayFit, BoxesKeepTheirLayoutSizeWhenTheTextIsShort) {
  OverlayState state;
  state.size = {800, 600};
  state.mouse = {100, 100};
  state.selection_mode = SelectionMode::edge_picker;
  state.edge_hovered = true;
  const std::vector<OverlayBadge> shown = badges(overlay_items(state));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_GE(shown[0].rect.width(), 480);
  EXPECT_EQ(shown[0].rect.center().x(), 400);  // the banner stays centred
  // With the pointer at (100, 100) the badge starts 15 to the right and 30 above, so it does not
  // lie under the pointer.
  EXPECT_EQ(shown[1].rect.topLeft(), QPointF(115, 70));
  EXPECT_GE(shown[1].rect.width(), 150);
}

// Wrapping makes the banner taller, so positions based on a fixed height would let the hint and
// the labels run into it.
TEST(OverlayFit, TheHintStacksUnderTheBannerAndTheLabelsUnderBoth) {
  SketchManager sketch;
  sketch.active_tool = SketchTool::dimension;
  OverlayState state;
  state.size = {420, 400};  // narrow: the banner and the hint wrap
  state.is_sketch_mode = true;
  state.sketch = &sketch;
  state.plane_name = longest_sample_names().face_plane;
  state.dimension_first_entity = sketch.add_point(0, 0);
  const std::vector<OverlayItem> items = overlay_items(state);
  const std::vector<OverlayBadge> shown = badges(items);
  ASSERT_EQ(shown.size(), 2u);
  // Touching is allowed between banner and hint, while the label area below must begin strictly
  // under the hint.
  EXPECT_GE(shown[1].rect.top(), shown[0].rect.bottom());
  // The area for labels is not a badge but part of the dimension layer, so it has to be looked up
  // in the full list of items.
  const auto layer = std::find_if(items.begin(), items.end(), [](const OverlayItem& item) {
    return std::holds_alternative<SketchDimensionsLayer>(item);
  });
  ASSERT_NE(layer, items.end());
  const QRectF area = std::get<SketchDimensionsLayer>(*layer).label_area;
  EXPECT_GT(area.top(), shown[1].rect.bottom());
  EXPECT_TRUE(QRectF(0, 0, 420, 400).contains(area));
}

// A banner and a hover badge make 2; opening the entry frame must remove the badge and leave the
// banner.
TEST(OverlayFit, NoHoverBadgeWhileTheEntryFrameIsOpen) {
  SketchManager sketch;
  OverlayState state;
  state.size = {800, 600};
  state.is_sketch_mode = true;
  state.sketch = &sketch;
  state.hovered_entity = sketch.add_point(1, 2);
  EXPECT_EQ(badges(overlay_items(state)).size(), 2u);
  state.dimension_entry_open = true;
  EXPECT_EQ(badges(overlay_items(state)).size(), 1u);
}

TEST(OverlayFit, DimensionLabelsStayInsideTheirArea) {
  SketchManager sketch;
  const LinePtr top_line = sketch.add_line_segment(sketch.add_point(-20, 140), sketch.add_point(20, 140));
  const LinePtr right_line = sketch.add_line_segment(sketch.add_point(190, -20), sketch.add_point(190, 20));
  // At 2 pixels to a unit around (400, 300), y is 300 - 2 * 140 = 20 and x is 400 + 2 * 190 = 780.
  const SketchScreen screen = test::straight_on_screen(2.0, {400, 300});  // v = 140 at y 20, u = 190 at x 780
  // Reaches from x 4 to 796 and from y 80 to 596, so the first line itself lies above the area.
  const QRectF area(4, 80, 792, 516);
  for (const LinePtr& line : {top_line, right_line}) {
    SketchDimension dimension(line, SketchEntity{}, line->length(), false, "line_l", line->p2->pos());
    // For the top line this gives v = 170, which is y -40; for the right line u = 220, which is x
    // 840. Both are outside the area, each across a different border.
    dimension.pos = {line->p1->u + 30, line->p1->v + 30};  // the label offset outward
    const std::optional<DimensionAnnotation> free = annotate_dimension(dimension, screen);
    const std::optional<DimensionAnnotation> kept = annotate_dimension(dimension, screen, area);
    ASSERT_TRUE(free && kept);
    EXPECT_FALSE(area.contains(free->label));  // the case: left alone it would run out
    EXPECT_TRUE(area.contains(kept->label));
    // The label has to be moved and not shrunk, or its text would no longer fit.
    EXPECT_EQ(kept->label.size(), free->label.size());
    EXPECT_EQ(kept->line_from, free->line_from);  // only the label moves
  }
}

// Delivers the event straight to the widget and returns once it is handled, so results can be
// checked in the next line and the real pointer is not needed.
void send_mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}
void hover(QWidget* w, QPointF pos) { send_mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
void click(QWidget* w, QPointF pos) {
  send_mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
  // On release the button is named as the cause but is no longer among those held down, as Qt
  // reports it.
  send_mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

QPointF screen_of(const Viewport3D& viewport, const Vec3& world) {
  // A point that cannot be projected marks the test as failed and gives a null position, so the
  // caller goes on without dereferencing an empty value.
  const auto p = world_to_screen(viewport.pick_frame(), world);
  EXPECT_TRUE(p);
  return p ? QPointF((*p)[0], (*p)[1]) : QPointF();
}

// The viewport's overlay as the themed main window shows it, at both window sizes: each box inside
// the viewport with its text inside the box. Kept for review.
void expect_overlay_on_screen(MainWindow& window, const QString& artifact) {
  Viewport3D& vp = *probe_of(window).viewport();
  const QImage shot = test::grab_from_screen(window, vp);
  test::save_artifact(shot, artifact);
  // The layout is worked out again from the live state of the viewport, so the checks do not
  // depend on reading the picture.
  const std::vector<OverlayBadge> shown = badges(overlay_items(vp.overlay_state()));
  // Stops here if there is nothing to check, since the loop would otherwise pass without a single
  // box.
  ASSERT_FALSE(shown.empty()) << artifact.toStdString();
  for (const OverlayBadge& badge : shown) {
    const std::string what = artifact.toStdString() + " \"" + badge.text.toStdString() + "\"";
    EXPECT_TRUE(QRectF(vp.rect()).contains(badge.rect)) << what;
    EXPECT_TRUE(badge.rect.adjusted(3, 2, -3, -2).contains(drawn_text(badge))) << what;
  }
}

// Goes through a whole session at each size with a new window: pick the top face of a box, sketch
// on it, and take a first entity for a dimension. Each step needs the state left by the one
// before.
TEST(OverlayFit, InTheMainWindowAtBothSizes) {
  for (const QSize size : {QSize(1366, 768), QSize(1600, 1000)}) {
    test::ScriptedDialogs dialogs;
    MainWindow window(nullptr, false);
    BoxParams box;
    box.length = 60;
    box.width = 40;
    box.height = 12;
    probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box", box));
    window.resize(size);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Viewport3D& vp = *probe_of(window).viewport();
    vp.zoom_to_fit();
    // Draws the view at once, so the projection used below belongs to the fitted camera. The same
    // is done after each change of mode.
    vp.grabFramebuffer();
    const QString at = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());

    // The plane picker's banner and the badge naming the hovered top face.
    window.on_start_interactive_sketch();
    ASSERT_EQ(selection_mode_name(vp.selection_mode()), "plane_picker");
    vp.grabFramebuffer();
    const auto& bbox = probe_of(window).document()->body_meshes.begin()->second.bbox;
    // Off the middle, where the origin planes' tiles cross the face.
    const QPointF top = screen_of(vp, {(bbox[0] + 3 * bbox[3]) / 4, (bbox[1] + 3 * bbox[4]) / 4, bbox[5]});
    hover(&vp, top);
    // Either kind of hover will do, because a tile of an origin plane may still lie over the face
    // at this point.
    ASSERT_TRUE(vp.picks().hovered_face || !vp.picks().hovered_origin_plane.empty());
    expect_overlay_on_screen(window, "overlay_plane_picker_face" + at);

    // Sketching on that face with the dimension tool, its first entity taken near the view's top.
    click(&vp, top);
    ASSERT_TRUE(vp.in_sketch());
    probe_of(window).on_sketch_tool_changed(QStringLiteral("dimension"));
    vp.grabFramebuffer();
    // The sketch may open without lines of its own; one is then added so that the dimension tool
    // has something to take.
    if (vp.sketch_session().sketch_manager->lines.empty())
      vp.sketch_session().sketch_manager->add_line_segment(vp.sketch_session().sketch_manager->add_point(-20, 10),
                                                           vp.sketch_session().sketch_manager->add_point(20, 10));
    const LinePtr edge = vp.sketch_session().sketch_manager->lines.front();
    // The middle is as far as possible from both end points, where a vertex could be picked in
    // place of the line.
    const auto middle = vp.plane_uv_to_screen((edge->p1->u + edge->p2->u) / 2, (edge->p1->v + edge->p2->v) / 2);
    ASSERT_TRUE(middle);
    // The pointer moves there before the press, as it would with a real mouse, so the line is
    // under it when the click arrives.
    hover(&vp, *middle);
    click(&vp, *middle);
    ASSERT_FALSE(is_empty(vp.sketch_session().dimension_first_entity));
    // Four pixels from the right border, where a badge placed beside the pointer would run out of
    // the view unless it is held back.
    hover(&vp, QPointF(vp.width() - 4, 60));
    expect_overlay_on_screen(window, "overlay_sketch_dimension_hint" + at);
  }
}

}  // namespace
}  // namespace corvalen::ui
