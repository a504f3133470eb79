/*
 * Checks that dialog calls made while a ScriptedDialogs object is alive are answered from its
 * prepared answers and recorded for later inspection, and that operation warning boxes depend on
 * the Qt platform variable.
 */
#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"

namespace corvalen::ui {
namespace {

TEST(DialogSeam, ScriptedAnswersAreReturnedInOrderAndRecorded) {
  test::ScriptedDialogs scripted;
  scripted.answer_button(QMessageBox::No);
  scripted.answer_file(QStringLiteral("/tmp/a.cvln"));

  EXPECT_EQ(ask_question(nullptr, "Question", "Proceed?"), QMessageBox::No);
  // The question used up the one button answer, and the warning still comes back as Ok.
  EXPECT_EQ(show_warning(nullptr, "Cannot Apply", "Nope"), QMessageBox::Ok);
  EXPECT_EQ(ask_open_file(nullptr, "Open", "/tmp", "Projects (*.cvln)"), "/tmp/a.cvln");
  EXPECT_EQ(ask_save_file(nullptr, "Save", "/tmp", "Projects (*.cvln)"), "");

  ASSERT_EQ(scripted.messages.size(), 2u);
  EXPECT_EQ(scripted.messages[0].kind, MessageKind::question);
  EXPECT_EQ(scripted.messages[1].title, "Cannot Apply");
  ASSERT_EQ(scripted.file_requests.size(), 2u);
  EXPECT_EQ(scripted.file_requests[1].mode, FileMode::save);
}

TEST(DialogSeam, OffscreenPlatformShowsNoOperationWarningBoxes) {
  const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
  // The variable is read at call time, so both outcomes can be checked in one process.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  EXPECT_FALSE(operation_warning_boxes_enabled());
  qputenv("QT_QPA_PLATFORM", "xcb");
  EXPECT_TRUE(operation_warning_boxes_enabled());
  qputenv("QT_QPA_PLATFORM", saved);
}

}  // namespace
}  // namespace corvalen::ui
