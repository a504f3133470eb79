// The mouse wheel over a form field in the themed window at 1366 x 768: an unfocused field keeps its value and
// the form scrolls; a field the user clicked into takes the wheel.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include "core/records.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/window_on_screen.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// Layout and scroll range updates run from the event loop, so the tests let it turn before they
// read positions, focus or values.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Wheel notches over the middle of `widget`, delivered as the window system delivers them: a spontaneous
// event that an ignoring widget passes on to its parent.
void wheel_over(QWidget* widget, int notches) {
  const QPoint local = widget->rect().center();
  // One wheel notch is an angle delta of 120. A positive count turns the wheel up, a negative one
  // down.
  QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(local)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&event);
  // Calls notify directly because QCoreApplication::sendEvent would clear the spontaneous flag set
  // just above.
  QApplication::instance()->notify(widget, &event);
}

// Every number box and drop-down of a form, with what each shows now.
QList<QWidget*> fields_of(QWidget* form) {
  // Hidden fields are left out, since a form may keep boxes that do not apply at the moment and no
  // pointer can be over them.
  QList<QWidget*> fields;
  for (QWidget* widget : form->findChildren<QWidget*>())
    if ((qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget)) && widget->isVisible())
      fields << widget;
  return fields;
}

// Returns the texts in the order of the fields, so two calls on the same list can be compared as a
// whole. The second cast holds for lists made by fields_of, which admits just these two kinds.
QStringList shown_values(const QList<QWidget*>& fields) {
  QStringList values;
  for (QWidget* field : fields) {
    if (const auto* combo = qobject_cast<QComboBox*>(field))
      values << combo->currentText();
    else
      values << qobject_cast<QAbstractSpinBox*>(field)->text();
  }
  return values;
}

struct Form {
  const char* name;
  std::function<void(MainWindow&)> open;
};

class FormWheel : public testing::Test {
 protected:
  // Widgets report focus only in the active window, so the window must be shown and active before
  // a test relies on hasFocus. A fatal failure here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(test::show_on_screen(window, QSize(1366, 768)));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.on_load_sample_project(QStringLiteral("threaded_hex_block"));
    settle();
  }

  // Starts the sketch and then answers the plane choice with the XY plane, in that order.
  void enter_sketch() {
    window.on_start_interactive_sketch();
    window.on_plane_selected_from_panel(origin_plane_record("XY Plane"));
  }

  MainWindow window{nullptr, false};
};

// Opens each form in turn, turns the wheel over every visible field without focusing it, and
// checks that no value changed and that the form moved if it had room to.
TEST_F(FormWheel, AnUnfocusedFieldScrollsTheFormAndKeepsItsValue) {
  using W = MainWindow;
  std::vector<Form> forms = {
      {"extrude", [](W& w) { w.on_extrude(); }},     {"revolve", [](W& w) { w.on_revolve(); }},
      {"sweep", [](W& w) { w.on_sweep(); }},         {"loft", [](W& w) { w.on_loft(); }},
      {"rib", [](W& w) { w.on_rib(); }},             {"emboss", [](W& w) { w.on_emboss(); }},
      {"fillet", [](W& w) { w.on_fillet(); }},       {"chamfer", [](W& w) { w.on_chamfer(); }},
      {"shell", [](W& w) { w.on_shell(); }},         {"mirror", [](W& w) { w.on_mirror(); }},
      {"move", [](W& w) { w.on_move(); }},           {"scale", [](W& w) { w.on_scale(); }},
      {"box", [](W& w) { w.on_create_box(); }},      {"cylinder", [](W& w) { w.on_create_cylinder(); }},
      {"offset_plane", [](W& w) { w.on_offset_plane(); }}, {"angle_plane", [](W& w) { w.on_angle_plane(); }},
      {"midplane", [](W& w) { w.on_midplane(); }},   {"hole", [](W& w) { w.on_hole(); }},
  };
  // The pattern forms belong to sketch tools, so their openers enter a sketch first and then
  // select the tool in the ribbon.
  for (const char* pattern : {"grid_pattern", "circular_pattern", "linear_pattern"})
    forms.push_back({pattern, [this, pattern](W& w) {
                       enter_sketch();
                       probe_of(w).ribbon()->select_sketch_tool(QString::fromLatin1(pattern));
                     }});

  FeatureInspectorPanel& panel = *probe_of(window).feature_panel();
  int scrolled_forms = 0;
  for (const Form& form : forms) {
    // All forms share one panel. Leaving the sketch and closing the last form first makes the
    // check after opening prove that this form appeared, not that the previous one stayed.
    if (probe_of(window).viewport()->in_sketch()) window.on_cancel_sketch();
    if (!panel.isHidden()) panel.on_cancel_clicked();
    form.open(window);
    settle();
    ASSERT_FALSE(panel.isHidden()) << form.name;
    // Takes the focus away from any field the form focused on opening, as a focused field may use
    // the wheel itself.
    window.setFocus();
    QScrollBar* bar = frame_of(panel).scroll_area->verticalScrollBar();
    const QList<QWidget*> fields = fields_of(frame_of(panel).body_widget);
    ASSERT_FALSE(fields.isEmpty()) << form.name;
    // Taken once per form and compared after each field, so a wheel turn that alters a different
    // field is caught too.
    const QStringList before = shown_values(fields);
    bool scrolled = false;
    for (QWidget* field : fields) {
      frame_of(panel).scroll_area->ensureWidgetVisible(field);
      settle();
      // Read only after ensureWidgetVisible has settled, because that call scrolls the form as
      // well.
      const int position = bar->value();
      // At the bottom of its range the bar cannot go further down, so the wheel is turned up
      // there. Otherwise the check for movement would fail on the last fields.
      const int notches = position < bar->maximum() ? -1 : 1;  // down while the form can go down
      wheel_over(field, notches);
      wheel_over(field, notches);
      settle();
      EXPECT_FALSE(field->hasFocus()) << form.name;
      EXPECT_EQ(shown_values(fields), before) << form.name << ": wheel over " << field->metaObject()->className();
      // A form that fits the panel has a maximum of 0 and cannot scroll, so just its values and
      // focus are checked.
      if (bar->maximum() > 0) {
        EXPECT_NE(bar->value(), position) << form.name << ": the form did not scroll";
        scrolled = scrolled || bar->value() != position;
      }
    }
    if (scrolled) ++scrolled_forms;
    if (std::string(form.name) == "hole")
      test::save_artifact(window.grab().toImage(), QStringLiteral("wheel_1366x768_hole_scrolled"));
  }
  // At this size the taller forms (hole, move, fillet, pattern) do not fit the panel.
  EXPECT_GE(scrolled_forms, 4);
}

TEST_F(FormWheel, AFieldClickedIntoTakesTheWheel) {
  window.on_extrude();
  settle();
  // This fields_of takes the panel and returns its fields by name, unlike the one above, which
  // lists the visible widgets.
  QDoubleSpinBox* distance = fields_of(probe_of(window).feature_panel()).spin_dist;
  QComboBox* operation = fields_of(probe_of(window).feature_panel()).combo_op;
  ASSERT_NE(distance, nullptr);
  ASSERT_NE(operation, nullptr);
  const double value = distance->value();
  QTest::mouseClick(distance, Qt::LeftButton, {}, distance->rect().center());
  ASSERT_TRUE(distance->hasFocus());
  wheel_over(distance, 1);
  settle();
  EXPECT_NE(distance->value(), value);

  const int index = operation->currentIndex();
  // Focus is set directly because a click on a drop-down would open its list. One notch down then
  // moves to the next entry, which needs the current entry not to be the last.
  operation->setFocus(Qt::TabFocusReason);
  wheel_over(operation, -1);
  settle();
  EXPECT_NE(operation->currentIndex(), index);
}

// Shows the entry frame for two points 30 apart and turns the wheel over its first field, first
// without focus and then with it.
TEST_F(FormWheel, TheDimensionEntryFieldKeepsItsValueWithoutFocus) {
  enter_sketch();
  settle();
  SketchManager& sketch = *probe_of(window).viewport()->sketch_session().sketch_manager;
  const PointPtr a = sketch.add_point(0, 0);
  const PointPtr b = sketch.add_point(30, 0);
  DimensionHUDOverlay& frame = *probe_of(window).viewport()->dimension_entry();
  frame.show_for_entity_pair(a, b, 30.0, sketch, QPoint(200, 200));
  settle();
  ASSERT_TRUE(frame.isVisible());
  QDoubleSpinBox* field = frame.spinboxes.front().second;
  const QString shown = field->text();
  // Showing the frame may have focused its field, so the focus is moved away before the first
  // wheel turn.
  probe_of(window).feature_panel()->setFocus();
  field->clearFocus();
  wheel_over(field, 2);
  settle();
  EXPECT_EQ(field->text(), shown);

  field->setFocus(Qt::MouseFocusReason);
  wheel_over(field, 1);
  settle();
  EXPECT_NE(field->text(), shown);
}

}  // namespace
}  // namespace corvalen::ui
