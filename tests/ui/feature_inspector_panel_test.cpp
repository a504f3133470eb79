/*
 * Drives the inspector panel's frame through real clicks and checks what OK, Cancel and the error
 * banner do to its visibility, its current tool and its signals. Opening a form sets the tool and
 * replaces the body widgets; OK emits the confirmation and then hides the panel unless a listener
 * has left the banner raised. Cancel and close empty the tool, whereas a successful OK leaves it
 * set. Other tests cover the refusal of edge forms without edges, the deferred deletion of old
 * widgets and the dropping of previews when one form replaces another.
 */
#include <QCoreApplication>
#include <QScrollArea>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "inspector_test_support.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "ui/panels/forms/form_previews.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

using test::click_ok;
using test::PanelRecorder;

const QStringList BODIES = {"Body 1", "Body 2"};

TEST(FeatureInspectorFrame, StartsHiddenWithItsFrameTextsAndNames) {
  FeatureInspectorPanel panel{standard_commands()};
  EXPECT_EQ(panel.objectName(), "FeatureInspectorPanel");
  EXPECT_EQ(panel.minimumWidth(), 260);
  EXPECT_EQ(panel.maximumWidth(), 360);
  EXPECT_EQ(frame_of(panel).title_label->text(), "FEATURE INSPECTOR");
  EXPECT_EQ(frame_of(panel).badge_label->text(), "SOLID");
  EXPECT_EQ(frame_of(panel).btn_close->text(), "✕");
  EXPECT_EQ(frame_of(panel).btn_ok->objectName(), "ActionOk");
  EXPECT_EQ(frame_of(panel).btn_cancel->objectName(), "ActionCancel");
  EXPECT_TRUE(frame_of(panel).error_banner_frame->isHidden());
  EXPECT_TRUE(tool_id(panel.current_tool()).isEmpty());
  EXPECT_TRUE(panel.isHidden());
}

// Cancel empties the tool, and showing the panel by hand afterwards gives the otherwise unusual
// state of a visible panel without one. OK must then only hide it.
TEST(FeatureInspectorFrame, OkWithoutToolHidesAndEmitsNothing) {
  FeatureInspectorPanel panel{standard_commands()};
  QSignalSpy confirmed(&panel, &FeatureInspectorPanel::feature_confirmed);
  panel.show_box();
  QTest::mouseClick(frame_of(panel).btn_cancel, Qt::LeftButton);
  panel.show();
  click_ok(panel);
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(confirmed.count(), 0);
}

// Each pass builds its own panel, so the signal count of one applies to one button alone.
TEST(FeatureInspectorFrame, CancelAndCloseHideEmptyTheToolAndEmit) {
  for (const bool use_close : {false, true}) {
    FeatureInspectorPanel panel{standard_commands()};
    QSignalSpy cancelled(&panel, &FeatureInspectorPanel::feature_cancelled);
    panel.show_cylinder();
    ASSERT_TRUE(panel.isVisible());
    QTest::mouseClick(use_close ? frame_of(panel).btn_close : frame_of(panel).btn_cancel, Qt::LeftButton);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(tool_id(panel.current_tool()).isEmpty());
    EXPECT_EQ(cancelled.count(), 1);
  }
}

// The listener runs inside the click, so the panel can look at the banner after emitting and
// decide whether to hide. The user's input has to survive a failed attempt.
TEST(FeatureInspectorFrame, ListenerRaisingTheBannerKeepsTheFormOpen) {
  FeatureInspectorPanel panel{standard_commands()};
  PanelRecorder recorder(panel);
  // Captured by reference, so the same listener fails on the first click and accepts the second.
  bool fail = true;
  QObject::connect(&panel, &FeatureInspectorPanel::feature_confirmed, &panel, [&] {
    if (fail) panel.show_error_banner("Target body 'X' not found.");
  });
  panel.show_box();
  test::type_into(fields_of(panel).spin_l, "55");
  click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_FALSE(panel.isHidden());
  EXPECT_FALSE(frame_of(panel).error_banner_frame->isHidden());
  EXPECT_EQ(frame_of(panel).lbl_error_banner->text(), "⚠ Target body 'X' not found.");
  EXPECT_DOUBLE_EQ(fields_of(panel).spin_l->value(), 55.0);
  EXPECT_EQ(tool_id(panel.current_tool()), "box");
  test::save_artifact(panel.grab().toImage(), "inspector_banner");

  fail = false;
  click_ok(panel);
  ASSERT_EQ(recorder.confirmed.size(), 2u);
  // The second OK takes the old message down although the listener says nothing this time;
  // otherwise the stale banner would keep the panel open for good.
  EXPECT_TRUE(frame_of(panel).error_banner_frame->isHidden());
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(tool_id(panel.current_tool()), "box");
}

// What counts is the banner's state once the listeners are done, not whether it was raised in
// between.
TEST(FeatureInspectorFrame, ListenerClearingTheBannerLetsThePanelHide) {
  FeatureInspectorPanel panel{standard_commands()};
  QObject::connect(&panel, &FeatureInspectorPanel::feature_confirmed, &panel, [&] {
    panel.show_error_banner("transient");
    panel.clear_error_banner();
  });
  panel.show_scale(BODIES);
  click_ok(panel);
  EXPECT_TRUE(panel.isHidden());
  EXPECT_TRUE(frame_of(panel).lbl_error_banner->text().isEmpty());
}

// Both edge forms use the same warning label and the same refusal text, so one body serves both
// tools. The refusal comes before the signal, which is why nothing is recorded.
TEST(FeatureInspectorFrame, FilletWithoutPickedEdgesRefusesInLabelAndBanner) {
  for (const char* tool : {"fillet", "chamfer"}) {
    FeatureInspectorPanel panel{standard_commands()};
    PanelRecorder recorder(panel);
    if (QString(tool) == "fillet")
      panel.show_fillet(BODIES);
    else
      panel.show_chamfer(BODIES);
    click_ok(panel);
    const QString refusal =
        "⚠ Please click at least one edge in the 3D viewport to select it, or change Edge Scope to 'All Edges'.";
    EXPECT_TRUE(recorder.confirmed.empty()) << tool;
    EXPECT_EQ(fields_of(panel).lbl_fillet_warning->text(), refusal);
    EXPECT_EQ(frame_of(panel).lbl_error_banner->text(), refusal);
    EXPECT_FALSE(panel.isHidden());

    test::choose(fields_of(panel).combo_edges, "All Edges");
    click_ok(panel);
    ASSERT_EQ(recorder.confirmed.size(), 1u);
    // Choosing All Edges removes the need for picked edges: the same OK now goes through with
    // scope all and null indices.
    EXPECT_EQ(recorder.confirmed[0].map["selection_type"], "all");
    EXPECT_TRUE(recorder.confirmed[0].map["edge_indices"].is_null());
    EXPECT_TRUE(panel.isHidden());
  }
}

TEST(FeatureInspectorFrame, BannerMessagesReachTheFilletWarningWhileItsFormIsOpen) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_fillet(BODIES);
  panel.show_error_banner("Fillet failed.");
  EXPECT_EQ(fields_of(panel).lbl_fillet_warning->text(), "⚠ Fillet failed.");
  panel.clear_error_banner();
  // Clearing the banner leaves the label inside the form as it was, so the two texts can differ
  // from here on.
  EXPECT_EQ(fields_of(panel).lbl_fillet_warning->text(), "⚠ Fillet failed.");
  panel.show_box();
  panel.show_error_banner("Box failed.");  // the old label is gone: nothing to touch
  EXPECT_EQ(fields_of(panel).lbl_fillet_warning, nullptr);
}

// Old widgets live on until a deferred delete is handled. Until then they must be out of the
// fields and out of sight, or code could still read the previous form's input.
TEST(FeatureInspectorFrame, ClearingTheBodyNullsFieldsAndHidesOldWidgetsBeforeDeletion) {
  FeatureInspectorPanel panel{standard_commands()};
  panel.show_move(BODIES);
  // A QPointer turns null when its object is destroyed, which lets the test tell a widget that is
  // waiting for deletion from one that is gone.
  QPointer<QDoubleSpinBox> old_dx = fields_of(panel).spin_dx;
  QPointer<QComboBox> old_body = fields_of(panel).combo_body;
  panel.show_extrude({"Sketch 1"});
  // Not yet deleted (no event loop ran), but no field points at them and none is visible.
  ASSERT_TRUE(old_dx);
  EXPECT_EQ(fields_of(panel).spin_dx, nullptr);
  EXPECT_NE(fields_of(panel).combo_body.data(), old_body.data());
  EXPECT_EQ(fields_of(panel).combo_body, nullptr);
  EXPECT_FALSE(old_dx->isVisible());
  EXPECT_FALSE(old_body->isVisible());
  // Handles only the pending deletions, so no event loop has to run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(old_dx);
  // Searched after the deletion on purpose, because before it the move form's spin boxes could
  // still be found under the body widget.
  const auto boxes = frame_of(panel).body_widget->findChildren<QDoubleSpinBox*>();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], fields_of(panel).spin_dist.data());
}

// This form has no footer and so no OK button to click; its confirmation comes through the slot
// called directly, and the map is an empty object, not null.
TEST(FeatureInspectorFrame, SketchPlaneChooserHidesFooterAndConfirmsAnEmptyMap) {
  FeatureInspectorPanel panel{standard_commands()};
  PanelRecorder recorder(panel);
  panel.show_plane_selector({{{"name", "XY Plane"}, {"display_name", "XY Plane (Top)"}}});
  EXPECT_TRUE(frame_of(panel).footer_frame->isHidden());
  EXPECT_EQ(frame_of(panel).title_label->text(), "SKETCH PLANE");
  panel.on_ok_clicked();  // the main window forwards Enter
  ASSERT_EQ(recorder.confirmed.size(), 1u);
  EXPECT_EQ(recorder.confirmed[0].tool, "select_plane");
  EXPECT_EQ(recorder.confirmed[0].map, Value::object());
  EXPECT_TRUE(panel.isHidden());
  // The hidden footer must not carry over to the next form, which needs its buttons.
  panel.show_box();
  EXPECT_FALSE(frame_of(panel).footer_frame->isHidden());
}

// Counts the requests to drop each preview and draws nothing, so the test can see which form asked
// for what.
struct RecordingPreviews : FormPreviews {
  int arrows = 0, holes = 0;
  void drop_extrude_arrow() override { ++arrows; }
  void drop_hole_preview() override { ++holes; }
};

// A form spares its own preview and drops the other's. Extrude gives arrows 0 and holes 1, hole
// then gives 1 and 1, and fillet, which owns neither, raises both to 2.
TEST(FeatureInspectorFrame, ReplacingAFormDropsTheOtherFormsPreviews) {
  FeatureInspectorPanel panel{standard_commands()};
  RecordingPreviews previews;
  panel.set_form_previews(&previews);
  panel.show_extrude({"Sketch 1"});
  EXPECT_EQ(previews.arrows, 0);
  EXPECT_EQ(previews.holes, 1);
  panel.show_hole(BODIES);
  EXPECT_EQ(previews.arrows, 1);
  EXPECT_EQ(previews.holes, 1);
  panel.show_fillet(BODIES);
  EXPECT_EQ(previews.arrows, 2);
  EXPECT_EQ(previews.holes, 2);
}

}  // namespace
}  // namespace corvalen::ui
