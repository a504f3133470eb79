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

namespace corvalen::ui {
namespace {

QString status(const MainWindow& window) { return window.statusBar()->currentMessage(); }

TEST(MainWindowPanes, TreeViewportAndHiddenInspectorAboveTheTimeline) {
  MainWindow window(nullptr, false);
  ASSERT_EQ(window.splitter->count(), 3);
  EXPECT_EQ(window.splitter->widget(0), window.browser_tree);
  EXPECT_EQ(window.splitter->widget(1), window.viewport);
  EXPECT_EQ(window.splitter->widget(2), window.feature_panel);
  EXPECT_EQ(window.browser_tree->minimumWidth(), 190);
  EXPECT_TRUE(window.feature_panel->isHidden());
  EXPECT_EQ(window.main_layout->indexOf(window.ribbon), 0);
  EXPECT_EQ(window.main_layout->indexOf(window.splitter), 1);
  EXPECT_EQ(window.main_layout->indexOf(window.timeline), 2);
  EXPECT_EQ(window.main_layout->stretch(1), 1);

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QList<int> sizes = window.splitter->sizes();
  EXPECT_EQ(sizes[2], 0);  // the hidden inspector takes no room
  EXPECT_GE(sizes[0], 190);
  EXPECT_GT(sizes[1], 3 * sizes[0]);
}

TEST(MainWindowPanes, PanelsFollowTheDesignThatNewReplaces) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.document->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  EXPECT_EQ(window.timeline->node_widgets.size(), 1);
  EXPECT_EQ(window.browser_tree->bodies_folder->childCount(), 1);

  dialogs.answer_button(QMessageBox::Discard);
  window.on_new_file();
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(window.browser_tree->document, window.document.get());
  EXPECT_EQ(window.timeline->document, window.document.get());
  EXPECT_EQ(window.timeline->node_widgets.size(), 0);
  EXPECT_EQ(window.browser_tree->bodies_folder->childCount(), 0);

  window.document->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  EXPECT_EQ(window.timeline->node_widgets.size(), 1);
  EXPECT_EQ(window.browser_tree->bodies_folder->childCount(), 1);
}

TEST(MainWindowTree, NamedViewsTurnTheCameraAndBodiesBecomeSelected) {
  MainWindow window(nullptr, false);
  window.document->add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  window.browser_tree->on_item_clicked(window.browser_tree->item_right, 0);
  EXPECT_DOUBLE_EQ(window.viewport->camera().azimuth, -90.0);
  EXPECT_DOUBLE_EQ(window.viewport->camera().elevation, 0.0);
  window.browser_tree->on_item_clicked(window.browser_tree->item_top, 0);
  EXPECT_DOUBLE_EQ(window.viewport->camera().azimuth, 0.0);
  EXPECT_DOUBLE_EQ(window.viewport->camera().elevation, 90.0);

  const QString before = status(window);
  window.browser_tree->on_item_clicked(window.browser_tree->bodies_folder->child(0), 0);
  EXPECT_EQ(window.viewport->picks().selected_body, "Body 1");
  EXPECT_EQ(window.document->selected_body, std::optional<std::string>("Body 1"));
  EXPECT_EQ(status(window), before);
}

TEST(MainWindowInspector, CancelDropsPicksPreviewsAndTheArrow) {
  MainWindow window(nullptr, false);
  window.viewport->set_selection_mode(SelectionMode::edge_picker);
  ViewportProbe::picks(*window.viewport).selected_edges.insert(EdgeRef{"Body 1", 2});
  ViewportProbe::solid_preview(*window.viewport).hole_preview_params = Value{{"diameter", 5.0}};
  ViewportProbe::solid_preview(*window.viewport).extrude_gizmo.set_active(true, {1, 2, 3}, 40.0);
  window.editing_feature_id = "abc";
  window.feature_panel->show_box();
  window.feature_panel->show();
  window.feature_panel->on_cancel_clicked();
  EXPECT_FALSE(window.editing_feature_id.has_value());
  EXPECT_EQ(selection_mode_name(window.viewport->selection_mode()), "auto");
  EXPECT_TRUE(window.viewport->picks().selected_edges.empty());
  EXPECT_TRUE(window.viewport->solid_preview().hole_preview_params.is_null());
  EXPECT_FALSE(window.viewport->solid_preview().extrude_gizmo.visible);
  EXPECT_EQ(status(window), QStringLiteral("Command cancelled."));
}

TEST(MainWindowInspector, LivePreviewsFollowTheForm) {
  MainWindow window(nullptr, false);
  ViewportProbe::solid_preview(*window.viewport).extrude_gizmo.set_active(true, {0, 0, 0}, 25.0);
  window.on_feature_panel_param_changed(QStringLiteral("extrude"), Value{{"distance", -12.5}});
  EXPECT_DOUBLE_EQ(window.viewport->solid_preview().extrude_gizmo.distance, -12.5);
  window.on_feature_panel_param_changed(QStringLiteral("extrude"), Value::object());
  EXPECT_DOUBLE_EQ(window.viewport->solid_preview().extrude_gizmo.distance, 25.0);

  const Value hole{{"diameter", 6.0}, {"depth", 10.0}};
  window.on_feature_panel_param_changed(QStringLiteral("hole"), hole);
  EXPECT_EQ(window.viewport->solid_preview().hole_preview_params, hole);
  const Value pattern{{"pattern_type", "grid_pattern"}, {"count_x", 3}};
  window.on_feature_panel_param_changed(QStringLiteral("circular_pattern"), pattern);
  EXPECT_EQ(window.viewport->sketch_session().pattern_preview_params, pattern);
  window.on_feature_panel_param_changed(QStringLiteral("box"), Value{{"length", 1.0}});
  EXPECT_EQ(window.viewport->solid_preview().hole_preview_params, hole);
}

TEST(MainWindowInspector, AnotherFormDropsTheArrowAndTheHolePreview) {
  MainWindow window(nullptr, false);
  ViewportProbe::solid_preview(*window.viewport).extrude_gizmo.set_active(true, {0, 0, 0}, 30.0);
  ViewportProbe::solid_preview(*window.viewport).hole_preview_params = Value{{"diameter", 6.0}};
  window.feature_panel->show_box();
  EXPECT_FALSE(window.viewport->solid_preview().extrude_gizmo.visible);
  EXPECT_TRUE(window.viewport->solid_preview().hole_preview_params.is_null());
}

TEST(MainWindowInspector, EdgeClearedClearsTheViewportsEdges) {
  MainWindow window(nullptr, false);
  ViewportProbe::picks(*window.viewport).selected_edges.insert(EdgeRef{"Body 1", 4});
  Q_EMIT window.feature_panel->edge_cleared();
  EXPECT_TRUE(window.viewport->picks().selected_edges.empty());
}

TEST(MainWindowInspector, AnErrorShowsInTheBannerOnlyWhileTheInspectorIsOpen) {
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.show_operation_error(QStringLiteral("Sketch Error"), QStringLiteral("Nothing to trim."));
  EXPECT_TRUE(frame_of(window.feature_panel).error_banner_frame->isHidden());
  window.feature_panel->show_box();
  window.feature_panel->show();
  window.show_operation_error(QStringLiteral("Cannot Apply Box"), QStringLiteral("Too small."));
  EXPECT_FALSE(frame_of(window.feature_panel).error_banner_frame->isHidden());
  EXPECT_EQ(frame_of(window.feature_panel).lbl_error_banner->text(), QStringLiteral("⚠ Too small."));
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

}  // namespace
}  // namespace corvalen::ui
