/*
 * Runs the browser panel against a real Document and checks both directions between them. Changes
 * in the model must show up as new folder rows, while clicks on rows must come back as signals or,
 * for a sketch, as a visibility change written to its feature. Rows are looked up again through
 * their folder after each change, since a refresh may replace the items. A sketch click takes
 * effect only once the event loop has run, so those tests wait for the new text before they look
 * at the model.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"
#include "support/artifacts.h"
#include "ui/panels/browser_tree.h"

namespace corvalen::ui {
namespace {

// Lists direct children only, in display order. The icon and any leading spaces belong to the
// text, so the expected strings have to include them.
QStringList child_texts(const QTreeWidgetItem* folder) {
  QStringList texts;
  for (int i = 0; i < folder->childCount(); ++i) texts << folder->child(i)->text(0);
  return texts;
}

// Each test makes its browser as a local variable on the fixture's document, so the browser is
// gone before the document it refers to.
class BrowserTreeTest : public ::testing::Test {
 protected:
  // Mouse clicks need a laid-out, exposed window. A failed assertion here leaves only this helper,
  // not the calling test.
  void show(BrowserTree& browser) {
    browser.resize(260, 600);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  }

  // Sends a real mouse click to the middle of the row. visualItemRect is relative to the viewport,
  // so the row is scrolled into view first, and its parent folders must be expanded or it has no
  // rectangle to hit.
  void click(BrowserTree& browser, QTreeWidgetItem* item) {
    browser.tree->scrollToItem(item);
    QTest::mouseClick(browser.tree->viewport(), Qt::LeftButton, {}, browser.tree->visualItemRect(item).center());
  }

  Document document{"Bracket"};
};

TEST_F(BrowserTreeTest, OutlineFollowsTheModel) {
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}),
      false);
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1"), false);
  document.add_feature(std::make_unique<SketchFeature>("Sketch 2"));
  BrowserTree browser(document);

  EXPECT_EQ(browser.root_doc->text(0), "📄 Bracket");
  EXPECT_EQ(child_texts(browser.root_doc),
            (QStringList{"📁 Named Views", "📁 Origin", "📁 Construction", "📁 Bodies", "📁 Sketches"}));
  EXPECT_EQ(child_texts(browser.root_doc->child(0)),
            (QStringList{"👁 Home", "👁 Top", "👁 Front", "👁 Right"}));
  EXPECT_EQ(child_texts(browser.root_doc->child(1)),
            (QStringList{"👁 XY Plane", "👁 XZ Plane", "👁 YZ Plane", "   X Axis", "   Y Axis", "   Z Axis"}));
  EXPECT_FALSE(browser.root_doc->child(1)->isExpanded());
  EXPECT_TRUE(browser.sketches_folder->isExpanded());
  EXPECT_EQ(child_texts(browser.construction_folder), QStringList{"👁 📐 Plane 1"});
  EXPECT_EQ(child_texts(browser.bodies_folder), QStringList{"👁 🧊 Body 1"});
  // Sketch 1 is hidden by default because Extrude 1 uses it; Sketch 2 feeds no feature and stays
  // visible.
  EXPECT_EQ(child_texts(browser.sketches_folder), (QStringList{"⊘ 📐 Sketch 1", "👁 📐 Sketch 2"}));

  // The new name is checked only after the timeline moves. Index 0 puts every feature out of
  // effect, so the bodies and sketches folders empty along with it.
  document.name = "Bracket v2";
  document.set_timeline_index(0);
  EXPECT_EQ(browser.root_doc->text(0), "📄 Bracket v2");
  EXPECT_EQ(browser.bodies_folder->childCount(), 0);
  EXPECT_EQ(browser.sketches_folder->childCount(), 0);
}

TEST_F(BrowserTreeTest, NamedViewsAndPlanesEmitTheirSignals) {
  document.add_feature(std::make_unique<PlaneFeature>("Plane 1"));
  BrowserTree browser(document);
  show(browser);
  QSignalSpy views(&browser, &BrowserTree::named_view_clicked);
  QSignalSpy planes(&browser, &BrowserTree::plane_selected);
  QSignalSpy bodies(&browser, &BrowserTree::body_selected);

  const struct {
    QTreeWidgetItem* item;
    double azimuth;
    double elevation;
  } cases[] = {
      {browser.item_home, 45, 30}, {browser.item_top, 0, 90}, {browser.item_front, 0, 0}, {browser.item_right, -90, 0}};
  for (const auto& c : cases) {
    click(browser, c.item);
    ASSERT_EQ(views.count(), 1) << c.item->text(0).toStdString();
    // Taking the signal out empties the spy again, so the count of 1 holds for each row in turn
    // and is 0 after the loop.
    const QList<QVariant> angles = views.takeFirst();
    EXPECT_EQ(angles[0].toDouble(), c.azimuth) << c.item->text(0).toStdString();
    EXPECT_EQ(angles[1].toDouble(), c.elevation) << c.item->text(0).toStdString();
  }

  // The Origin folder starts collapsed, and its rows can't be clicked until it is opened.
  browser.root_doc->child(1)->setExpanded(true);
  click(browser, browser.root_doc->child(1)->child(1));  // "XZ Plane"
  click(browser, browser.construction_folder->child(0));
  ASSERT_EQ(planes.count(), 2);
  EXPECT_EQ(planes[0][0].toString(), "XZ Plane");
  EXPECT_EQ(planes[1][0].toString(), "Plane 1");

  // The root, folders and axes mean nothing.
  for (QTreeWidgetItem* inert : {browser.root_doc, browser.bodies_folder, browser.root_doc->child(1)->child(4)}) {
    // Calls the handler directly, so these rows need not be on screen. Child 4 of Origin is the Y
    // axis, after three planes and the X axis.
    browser.on_item_clicked(inert, 0);
  }
  EXPECT_EQ(views.count(), 0);
  EXPECT_EQ(planes.count(), 2);
  EXPECT_EQ(bodies.count(), 0);
}

TEST_F(BrowserTreeTest, SelectedBodyStaysSelectedAfterRefresh) {
  document.add_feature(std::make_unique<BoxFeature>("Box 1"), false);
  document.add_feature(std::make_unique<BoxFeature>("Box 2", BoxParams{5, 5, 5, 100, 0.0, 0.0, std::nullopt}));
  BrowserTree browser(document);
  show(browser);
  QSignalSpy bodies(&browser, &BrowserTree::body_selected);

  click(browser, browser.bodies_folder->child(1));
  ASSERT_EQ(bodies.count(), 1);
  EXPECT_EQ(bodies[0][0].toString(), "Body 2");

  // The test sets the document's selection itself, as the receiver of body_selected would. The
  // recompute then refreshes the tree, which has to mark the row named by selected_body again.
  document.selected_body = "Body 2";
  document.recompute();
  ASSERT_EQ(browser.bodies_folder->childCount(), 2);
  EXPECT_FALSE(browser.bodies_folder->child(0)->isSelected());
  EXPECT_TRUE(browser.bodies_folder->child(1)->isSelected());

  // Feature 1 is Box 2, so its body goes. The remaining row must not pick up the selection in its
  // place.
  document.remove_feature_at(1);
  ASSERT_EQ(browser.bodies_folder->childCount(), 1);
  EXPECT_FALSE(browser.bodies_folder->child(0)->isSelected());
}

TEST_F(BrowserTreeTest, SketchToggleWritesItsOwnFeatureAndSurvivesRecompute) {
  // Two sketch features share a name; the record belongs to the later one.
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"));
  BaseFeature& first = *document.features[0];
  BaseFeature& second = *document.features[1];
  // The record carries the id of the feature it came from, which is what tells the two apart when
  // the name can't.
  ASSERT_EQ(document.sketches.find("Sketch 1")->feature_id, second.feature_id);
  BrowserTree browser(document);
  show(browser);
  int notifications = 0;
  document.add_change_callback([&] { ++notifications; });

  click(browser, browser.sketches_folder->child(0));
  EXPECT_EQ(browser.sketches_folder->child(0)->text(0), "👁 📐 Sketch 1") << "no rebuild inside the click";
  QTRY_COMPARE_WITH_TIMEOUT(browser.sketches_folder->child(0)->text(0), QString("⊘ 📐 Sketch 1"), 2000);
  // One click gives exactly one change notification.
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(second.parameters["visible"], false);
  // Had the toggle looked the feature up by name, it could have written to the first one.
  EXPECT_FALSE(first.parameters.contains("visible"));
  test::save_artifact(browser.grab().toImage(), "browser_sketch_hidden");

  // A recompute makes the visibility follow from the features again, so the sketch stays hidden
  // only because the choice is stored in the feature's parameters.
  document.recompute();
  EXPECT_FALSE(document.sketches.find("Sketch 1")->visible);
  EXPECT_EQ(browser.sketches_folder->child(0)->text(0), "⊘ 📐 Sketch 1");

  click(browser, browser.sketches_folder->child(0));
  QTRY_COMPARE_WITH_TIMEOUT(browser.sketches_folder->child(0)->text(0), QString("👁 📐 Sketch 1"), 2000);
  document.recompute();
  EXPECT_TRUE(document.sketches.find("Sketch 1")->visible);
  EXPECT_FALSE(second.parameters.contains("visible")) << "shown again as by default: the feature is as before";
  EXPECT_EQ(browser.sketches_folder->child(0)->text(0), "👁 📐 Sketch 1");
}

// Here the default is hidden, because the extrude uses the sketch. Showing it must therefore be
// remembered as a choice of its own, or the next recompute would hide it again.
TEST_F(BrowserTreeTest, ShownSketchStaysShownDespiteItsExtrude) {
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"), false);
  document.add_feature(
      std::make_unique<ExtrudeFeature>("Extrude 1", ExtrudeParams{"Sketch 1", 25.0, false, "New Body", std::nullopt}));
  BrowserTree browser(document);
  show(browser);
  EXPECT_EQ(browser.sketches_folder->child(0)->text(0), "⊘ 📐 Sketch 1");
  click(browser, browser.sketches_folder->child(0));
  QTRY_COMPARE_WITH_TIMEOUT(browser.sketches_folder->child(0)->text(0), QString("👁 📐 Sketch 1"), 2000);
  document.recompute();
  EXPECT_EQ(browser.sketches_folder->child(0)->text(0), "👁 📐 Sketch 1");
}

TEST_F(BrowserTreeTest, ClickOnASketchNoLongerInTheModelDoesNothing) {
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1"));
  BrowserTree browser(document);
  QTreeWidgetItem* stale = browser.sketches_folder->child(0);
  // Clears the records directly, without a recompute, so the tree still holds the old row and the
  // pointer to it stays valid.
  document.sketches.clear();
  int notifications = 0;
  document.add_change_callback([&] { ++notifications; });
  browser.on_item_clicked(stale, 0);
  // Runs whatever the click might have queued. Without this, the zero count could merely mean that
  // the change had not arrived yet.
  QCoreApplication::processEvents();
  EXPECT_EQ(notifications, 0);
  EXPECT_FALSE(document.features[0]->parameters.contains("visible"));
}

}  // namespace
}  // namespace corvalen::ui
