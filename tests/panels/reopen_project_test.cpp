// The history panels over a design that is opened again and again: the tiles and tree items of the
// first load must never be touched after the second replaced them (run under the sanitizers).
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QTreeWidget>

#include "core/document/document.h"
#include "core/features/base_feature.h"
#include "core/kernel/guard.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"
#include "ui/panels/browser_tree.h"
#include "ui/panels/timeline_bar.h"
#include "ui/panels/timeline_node_widget.h"

namespace corvalen::ui {
namespace {

// Lets queued refreshes and deferred widget deletions run.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

std::filesystem::path saved_sample(const char* id) {
  Document source;
  find_sample_project(id)->builder(source);
  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / (std::string(id) + ".cvln");
  EXPECT_TRUE(save_project(source, path.string()).ok);
  return path;
}

TEST(ReopenProject, TwiceWithTheTimelineAndTreeShowingIt) {
  const std::filesystem::path flange = saved_sample("flange_bearing_mount");
  const std::filesystem::path block = saved_sample("machined_mounting_block");

  Document document;
  TimelineBar timeline(document);
  BrowserTree tree(document);
  timeline.show();
  tree.show();

  for (const std::filesystem::path& path : {flange, flange, block, flange}) {
    ASSERT_TRUE(load_project(path.string(), document).ok) << path;
    settle();
    ASSERT_EQ(timeline.node_widgets.size(), static_cast<qsizetype>(document.features.size()));
    for (int i = 0; i < timeline.node_widgets.size(); ++i)
      EXPECT_EQ(timeline.node_widgets[i]->feature_id, QString::fromStdString(document.features[static_cast<std::size_t>(i)]->feature_id));

    // Roll back and forward through the freshly loaded history, then click every tree item.
    timeline.on_roll_first();
    settle();
    timeline.on_roll_last();
    settle();
    EXPECT_EQ(document.timeline_index, static_cast<int>(document.features.size()));
    for (QTreeWidgetItemIterator it(tree.tree); *it; ++it) {
      tree.on_item_clicked(*it, 0);
      settle();
    }
  }
}

}  // namespace
}  // namespace corvalen::ui

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Plain widgets only: no display is needed, also while the tests are listed at build time.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  corvalen::kernel::initialize();  // as the program starts: before Qt's threads
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
