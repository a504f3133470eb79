// A timeline destroyed before its document is never called back by the document's later changes (run under
// the sanitizers, which report the use of a destroyed bar), while a living bar still follows them.
#include <gtest/gtest.h>

#include <memory>

#include "core/document/document.h"
#include "core/features/primitive_features.h"
#include "ui/panels/timeline_bar.h"

namespace corvalen::ui {
namespace {

TEST(OutlivedTimeline, TheDocumentCallsOnlyTheLivingBar) {
  Document document;
  document.add_feature(std::make_unique<BoxFeature>("Box 1", BoxParams{}));
  { TimelineBar gone(document); }
  TimelineBar living(document);
  ASSERT_EQ(living.node_widgets.size(), 1);

  document.add_feature(std::make_unique<BoxFeature>("Box 2", BoxParams{}));
  document.recompute();
  EXPECT_EQ(living.node_widgets.size(), 2);
}

}  // namespace
}  // namespace corvalen::ui
