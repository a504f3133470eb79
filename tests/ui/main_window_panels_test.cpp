/*
 * Checks how the main window ties its panels together: changes to the document reach the tree and
 * timeline, clicks in the tree reach the viewport, and form values, cancels and errors of the
 * inspector reach the viewport, status bar and banner. The tests plant state through the probes or
 * the document, trigger one handler or signal, and read the effect from another panel. Only the
 * first test shows the window. The others therefore ask isHidden(), which tells whether a widget
 * itself was hidden, where isVisible() would be false for any child of an unshown window.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "core/features/primitive_features.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "support/viewport_probe.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/timeline_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

QString status(const MainWindow& window) { return window.statusBar()->currentMessage(); }

TEST(MainWindowPanes, TreeViewportAndHiddenInspectorAboveTheTimeline) {
  MainWindow window(nullptr, false);
  // Fatal on purpose: the lines below index the three panes, and widget() returns null for an
  // index out of range.
  ASSERT_EQ(probe_of(window).splitter()->count(), 3);
  EXPECT_EQ(probe_of(window).splitter()->widget(0), probe_of(window).browser_tree());
  EXPECT_EQ(probe_of(window).splitter()->widget(1), probe_of(window).viewport());
  EXPECT_EQ(probe_of(window).splitter()->widget(2), probe_of(window).feature_panel());
  EXPECT_EQ(probe_of(window).browser_tree()->minimumWidth(), 190);
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  EXPECT_EQ(probe_of(window).main_layout()->indexOf(probe_of(window).ribbon()), 0);
  EXPECT_EQ(probe_of(window).main_layout()->indexOf(probe_of(window).splitter()), 1);
  EXPECT_EQ(probe_of(window).main_layout()->indexOf(probe_of(window).timeline()), 2);
  // Index 1 is the splitter, so spare height goes to it and not to the ribbon or timeline.
  EXPECT_EQ(probe_of(window).main_layout()->stretch(1), 1);

  window.show();
  // Splitter sizes mean something only after a real layout, so the window has to be on screen
  // before they are read.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QList<int> sizes = probe_of(window).splitter()->sizes();
  EXPECT_EQ(sizes[2], 0);  // the hidden inspector takes no room
  EXPECT_GE(sizes[0], 190);
  // With the tree at its minimum of 190 pixels, the viewport has to be wider than 570.
  EXPECT_GT(sizes[1], 3 * sizes[0]);
}

TEST(MainWindowPanes, PanelsFollowTheDesignThatNewReplaces) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  // The feature goes straight into the document and no refresh is called, so the counts below show
  // that the panels listen to the document.
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  EXPECT_EQ(probe_of(window).timeline()->node_widgets.size(), 1);
  EXPECT_EQ(probe_of(window).browser_tree()->bodies_folder->childCount(), 1);

  // The added box is an unsaved change, so New asks first; Discard lets it go on. One message in
  // all means it asked just once.
  dialogs.answer_button(QMessageBox::Discard);
  window.on_new_file();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  // Both panels keep a plain pointer to the document. After New it must be the new one, as the old
  // one may be gone.
  EXPECT_EQ(probe_of(window).browser_tree()->document, probe_of(window).document().get());
  EXPECT_EQ(probe_of(window).timeline()->document, probe_of(window).document().get());
  EXPECT_EQ(probe_of(window).timeline()->node_widgets.size(), 0);
  EXPECT_EQ(probe_of(window).browser_tree()->bodies_folder->childCount(), 0);

  // Adding to the new document proves that the panels' listeners moved along with the pointers.
  // Counts of 1, not 2, show that nothing of the old design was left over.
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  EXPECT_EQ(probe_of(window).timeline()->node_widgets.size(), 1);
  EXPECT_EQ(probe_of(window).browser_tree()->bodies_folder->childCount(), 1);
}

TEST(MainWindowTree, NamedViewsTurnTheCameraAndBodiesBecomeSelected) {
  MainWindow window(nullptr, false);
  probe_of(window).document()->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  probe_of(window).browser_tree()->on_item_clicked(probe_of(window).browser_tree()->item_right, 0);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->camera().azimuth, -90.0);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->camera().elevation, 0.0);
  probe_of(window).browser_tree()->on_item_clicked(probe_of(window).browser_tree()->item_top, 0);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->camera().azimuth, 0.0);
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->camera().elevation, 90.0);

  // Read after the view clicks, so only the click on the body could make a difference: selecting a
  // body must leave the status text alone.
  const QString before = status(window);
  probe_of(window).browser_tree()->on_item_clicked(probe_of(window).browser_tree()->bodies_folder->child(0), 0);
  EXPECT_EQ(probe_of(window).viewport()->picks().selected_body, "Body 1");
  // The selection is held twice, in the viewport's picks and in the document, and one click has to
  // set both.
  EXPECT_EQ(probe_of(window).document()->selected_body, std::optional<std::string>("Body 1"));
  EXPECT_EQ(status(window), before);
}

TEST(MainWindowInspector, CancelDropsPicksPreviewsAndTheArrow) {
  MainWindow window(nullptr, false);
  // The state of an unfinished command is planted first: picker mode, a picked edge, a hole
  // preview, the arrow and an edit id. Cancel must leave none of it, or the next command would
  // start with leftovers.
  probe_of(window).viewport()->set_selection_mode(SelectionMode::edge_picker);
  ViewportProbe::picks(*probe_of(window).viewport()).selected_edges.insert(EdgeRef{"Body 1", 2});
  ViewportProbe::solid_preview(*probe_of(window).viewport()).hole_preview_params = Value{{"diameter", 5.0}};
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {1, 2, 3}, 40.0);
  // No feature has this id; cancel has to forget it without looking for one.
  probe_of(window).editing_feature_id() = "abc";
  probe_of(window).feature_panel()->show_box();
  probe_of(window).feature_panel()->show();
  probe_of(window).feature_panel()->on_cancel_clicked();
  EXPECT_FALSE(probe_of(window).editing_feature_id().has_value());
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "auto");
  EXPECT_TRUE(probe_of(window).viewport()->picks().selected_edges.empty());
  EXPECT_TRUE(probe_of(window).viewport()->solid_preview().hole_preview_params.is_null());
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(status(window), QStringLiteral("Command cancelled."));
}

TEST(MainWindowInspector, LivePreviewsFollowTheForm) {
  MainWindow window(nullptr, false);
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, 25.0);
  // The sign is kept: a negative distance reaches the arrow as -12.5 and is not clamped to zero.
  probe_of(window).on_feature_panel_param_changed(QStringLiteral("extrude"), Value{{"distance", -12.5}});
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.distance, -12.5);
  // A form that gives no distance does not keep the last one: the arrow goes from -12.5 back to
  // 25, the figure it started with above.
  probe_of(window).on_feature_panel_param_changed(QStringLiteral("extrude"), Value::object());
  EXPECT_DOUBLE_EQ(probe_of(window).viewport()->solid_preview().extrude_gizmo.distance, 25.0);

  const Value hole{{"diameter", 6.0}, {"depth", 10.0}};
  probe_of(window).on_feature_panel_param_changed(QStringLiteral("hole"), hole);
  EXPECT_EQ(probe_of(window).viewport()->solid_preview().hole_preview_params, hole);
  // The form is named circular_pattern while its values say grid_pattern. They are passed on whole
  // and unchecked, and land in the sketch session, not in the solid preview that holds the hole.
  const Value pattern{{"pattern_type", "grid_pattern"}, {"count_x", 3}};
  probe_of(window).on_feature_panel_param_changed(QStringLiteral("circular_pattern"), pattern);
  EXPECT_EQ(probe_of(window).viewport()->sketch_session().pattern_preview_params, pattern);
  // A value changed in the box form leaves the hole preview as it was. Opening another form is
  // what drops it, as the next test checks.
  probe_of(window).on_feature_panel_param_changed(QStringLiteral("box"), Value{{"length", 1.0}});
  EXPECT_EQ(probe_of(window).viewport()->solid_preview().hole_preview_params, hole);
}

TEST(MainWindowInspector, AnotherFormDropsTheArrowAndTheHolePreview) {
  MainWindow window(nullptr, false);
  ViewportProbe::solid_preview(*probe_of(window).viewport()).extrude_gizmo.set_active(true, {0, 0, 0}, 30.0);
  ViewportProbe::solid_preview(*probe_of(window).viewport()).hole_preview_params = Value{{"diameter", 6.0}};
  probe_of(window).feature_panel()->show_box();
  EXPECT_FALSE(probe_of(window).viewport()->solid_preview().extrude_gizmo.visible);
  EXPECT_TRUE(probe_of(window).viewport()->solid_preview().hole_preview_params.is_null());
}

TEST(MainWindowInspector, EdgeClearedClearsTheViewportsEdges) {
  MainWindow window(nullptr, false);
  ViewportProbe::picks(*probe_of(window).viewport()).selected_edges.insert(EdgeRef{"Body 1", 4});
  // Qt signals are public, so the test can send this one itself, without finding the control that
  // normally would. Only the window's connection to the viewport is under test.
  Q_EMIT probe_of(window).feature_panel()->edge_cleared();
  EXPECT_TRUE(probe_of(window).viewport()->picks().selected_edges.empty());
}

TEST(MainWindowInspector, AnErrorShowsInTheBannerOnlyWhileTheInspectorIsOpen) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  probe_of(window).show_operation_error(QStringLiteral("Sketch Error"), QStringLiteral("Nothing to trim."));
  // The inspector is still closed, so the banner stays hidden and the message box alone carries
  // the error.
  EXPECT_TRUE(frame_of(probe_of(window).feature_panel()).error_banner_frame->isHidden());
  probe_of(window).feature_panel()->show_box();
  probe_of(window).feature_panel()->show();
  probe_of(window).show_operation_error(QStringLiteral("Cannot Apply Box"), QStringLiteral("Too small."));
  EXPECT_FALSE(frame_of(probe_of(window).feature_panel()).error_banner_frame->isHidden());
  // The banner shows the warning sign and the text but leaves out the title, which goes to the
  // message box.
  EXPECT_EQ(frame_of(probe_of(window).feature_panel()).lbl_error_banner->text(), QStringLiteral("⚠ Too small."));
  // One box for each error: the banner comes in addition to the box and does not replace it.
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace corvalen::ui
