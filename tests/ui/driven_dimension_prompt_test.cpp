/*
 * Checks the question asked when a new dimension would over-constrain the sketch, and the driven
 * dimension made for a single shape. The question goes through the scripted dialogs, so its
 * wording and buttons can be read back from the recorded request. The dimension tests call the
 * creating function directly, without the question, and compare its measured value with the
 * shape's known size.
 */
#include <gtest/gtest.h>

#include "support/scripted_dialogs.h"
#include "ui/viewport/driven_dimension_prompt.h"

namespace corvalen::ui {
namespace {

TEST(OverConstrainedQuestion, AsksThroughTheSeamAndOnlyTheFirstButtonSaysYes) {
  test::ScriptedDialogs dialogs;
  // Answers are handed out in this order, one for each call below. Anything but Ok has to count as
  // no.
  dialogs.answer_button(QMessageBox::Ok);
  dialogs.answer_button(QMessageBox::Cancel);
  dialogs.answer_button(QMessageBox::NoButton);  // closed another way
  EXPECT_TRUE(prompt_over_constrained_dimension(nullptr));
  EXPECT_FALSE(prompt_over_constrained_dimension(nullptr));
  EXPECT_FALSE(prompt_over_constrained_dimension(nullptr));
  ASSERT_EQ(dialogs.messages.size(), 3u);
  // A reference into the list is fine here because no further dialog is asked after it is taken.
  const MessageRequest& asked = dialogs.messages[0];
  EXPECT_EQ(asked.kind, MessageKind::question);
  EXPECT_EQ(asked.title, "Over-Constrained Sketch");
  EXPECT_EQ(asked.text,
            "Adding this dimension will over-constrain the sketch.\n\nDo you want to create a driven dimension?");
  EXPECT_EQ(asked.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(asked.default_button, QMessageBox::Ok);
  EXPECT_EQ(asked.button_texts.value(QMessageBox::Ok), "Create Driven Dimension");
  EXPECT_EQ(asked.button_texts.value(QMessageBox::Cancel), "Cancel");
  EXPECT_TRUE(asked.style_sheet.contains("#24272c"));
}

TEST(OverConstrainedQuestion, DrivenSingleEntityDimensions) {
  SketchManager sketch;
  const RectPtr rect = sketch.add_rectangle(sketch.add_point(0, 0), sketch.add_point(40, 20));
  const CenterRectPtr crect = sketch.add_center_rectangle(sketch.add_point(100, 0), sketch.add_point(106, 5));
  const LinePtr line = sketch.add_line_segment(sketch.add_point(0, 50), sketch.add_point(30, 90));
  const CirclePtr circle = sketch.add_circle(sketch.add_point(-50, 0), 7);
  const ArcPtr arc = sketch.add_arc(sketch.add_point(0, -30), sketch.add_point(10, -20), sketch.add_point(20, -30));
  const PointPtr point = sketch.add_point(9, 9);
  // A rectangle of either kind gets its width only. The centre rectangle reaches 6 to the side,
  // giving 12; the line runs 30 across and 40 up, giving 50; the circle's 7 is doubled to 14. A
  // point has no size, so it falls to a distance of 0.
  const struct {
    SketchEntity entity;
    const char* kind;
    double value;
  } cases[] = {
      {rect, "rect_w", 40}, {crect, "rect_w", 12},  {line, "line_l", 50},
      {circle, "circle_d", 14}, {arc, "arc_r", 10}, {point, "distance", 0},
  };
  // All cases share one sketch and the dimensions pile up, so the one just made is the last.
  for (const auto& c : cases) {
    const std::size_t snapshots = sketch.undo_stack.size();
    _create_single_entity_driven_dimension(c.entity, sketch, {3, 4});
    const SketchDimension& made = *sketch.dimensions.back();
    EXPECT_EQ(made.dim_type, c.kind);
    EXPECT_NEAR(made.value, c.value, 1e-9) << c.kind;
    EXPECT_TRUE(made.is_driven) << c.kind;
    EXPECT_EQ(made.entity1, c.entity) << c.kind;
    EXPECT_TRUE(is_empty(made.entity2)) << c.kind;
    EXPECT_DOUBLE_EQ(made.pos.u, 3) << c.kind;
    EXPECT_EQ(sketch.undo_stack.size(), snapshots + 1) << c.kind;
  }
}

}  // namespace
}  // namespace corvalen::ui
