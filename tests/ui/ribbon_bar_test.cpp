/*
 * Drives a shown ribbon through its buttons, drop-down menus and sketch mode, and checks that a
 * user action emits the one signal meant for it and nothing else. Tables pair a button or menu
 * item with its signal and argument; the tests walk them, act on the ribbon and hand the outcome
 * to a set of spies, which is emptied after each check so the next step starts from zero. Entering
 * sketch mode emits a tool selection of its own, which has to be checked off before the walk goes
 * on. The remaining tests cover icons, check states and tab switching.
 */
#include <functional>
#include <map>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/artifacts.h"
#include "support/tool_button_parts.h"
#include "ui/look/dark_theme.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

// One spy per ribbon signal, keyed by the signal's name.
class SignalSpies {
 public:
  // Starting at methodOffset leaves out the signals inherited from QWidget and QObject, such as
  // destroyed, so the map holds just what RibbonBar itself declares. Slots and invokable methods
  // share the same index range and are filtered out by type. The key is the bare name, so
  // overloads of one signal would share a single entry.
  explicit SignalSpies(RibbonBar& ribbon) {
    const QMetaObject* meta = ribbon.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() == QMetaMethod::Signal)
        spies_[method.name().toStdString()] = std::make_unique<QSignalSpy>(&ribbon, method);
    }
  }
  std::size_t size() const { return spies_.size(); }
  // Every spy is empty except `name`, which caught exactly one emission with `argument` (if any).
  void expect_only(const std::string& name, const QString& argument, const std::string& context) {
    for (auto& [signal, spy] : spies_) {
      if (signal == name) {
        // A wrong count leaves the function here, before at(0) below could read from an empty spy.
        ASSERT_EQ(spy->count(), 1) << context << " should emit " << name;
        // A null QString means the argument is not compared; the tables get one by writing {} in
        // that column. An empty but non-null string would be compared.
        if (!argument.isNull()) {
          EXPECT_EQ(spy->at(0).at(0).toString(), argument) << context;
        }
      } else {
        EXPECT_EQ(spy->count(), 0) << context << " also emitted " << signal;
      }
      // Emptying the spies lets one SignalSpies serve a whole sequence of clicks: the next call
      // again expects a count of 1, not a running total.
      spy->clear();
    }
  }

 private:
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

// GoogleTest builds a new fixture object for each test, so a ribbon starts out in solid mode with
// no state left over from the test before.
class RibbonTest : public testing::Test {
 protected:
  void SetUp() override {
    ribbon.setStyleSheet(DARK_THEME_QSS);
    ribbon.resize(1900, 128);  // wide enough that no group folds into its drop-down
    ribbon.show();
    // Simulated clicks rely on the laid-out geometry and visibility of a window that is really on
    // screen, so the tests start only once it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
  }

  // Opens `button`'s menu with a real click and clicks the item `text` in it.
  void choose_menu_item(RibbonMenuButton* button, const QString& text) {
    // The item is looked up by its exact text, so renaming a menu entry means changing the table
    // row as well.
    QAction* target = nullptr;
    for (QAction* action : button->menu->actions())
      if (action->text() == text) target = action;
    ASSERT_NE(target, nullptr) << text.toStdString();
    bool clicked = false;
    // Queued before the click because the click below does not return while the menu is open. The
    // timer fires inside the menu's own event loop, where the item can be clicked; code placed
    // after the click would come too late.
    QTimer::singleShot(0, button->menu, [&] {
      QMenu* menu = button->menu;
      if (menu->isVisible()) {
        // actionGeometry is given in the menu's coordinates, which is what mouseClick expects for
        // its target widget.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        clicked = true;
      }
      // If the item's click did not close the menu, this does; otherwise the menu's event loop
      // would go on and the test would hang in the click that opened it.
      if (menu->isVisible()) menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, test::menu_opening_point(*button));
    // Stays false when the menu was not visible as the timer fired, which tells a menu that never
    // opened from an item that emitted the wrong signal.
    EXPECT_TRUE(clicked) << text.toStdString();
  }

  RibbonBar ribbon{standard_commands()};
};

// One row of a button table. The button is reached through a function of the ribbon, so a row
// names a field without holding a pointer into a particular ribbon.
struct ButtonCase {
  std::function<QAbstractButton*(RibbonBar&)> button;
  std::string signal;
  QString argument;
};

// One row of a menu table: the menu button, the item's full text, and the signal with the argument
// that choosing it should emit.
struct MenuCase {
  std::function<RibbonMenuButton*(RibbonBar&)> button;
  QString text;
  std::string signal;
  QString argument;
};

// The stated return type turns any field into the base class pointer, whatever its own button
// type. The parameter is pasted after "r.", so an expression such as export_buttons.at(0) works
// too.
#define BUTTON(field) [](RibbonBar& r) -> QAbstractButton* { return r.field; }
#define MENU(field) [](RibbonBar& r) { return r.field; }

TEST_F(RibbonTest, DeclaresEverySignal) {
  SignalSpies spies(ribbon);
  // The tables below account for the count: 8 signals from the solid buttons, 21 from the solid
  // menus, then sketch_tool_selected, cancel_sketch_requested, finish_sketch_requested and
  // apply_constraint_requested, and last command_requested, which makes 34.
  EXPECT_EQ(spies.size(), 34u);  // with command_requested, for the commands that have no signal of their own
}

TEST_F(RibbonTest, EveryPlacedButtonEmitsOnlyItsOwnSignal) {
  const std::vector<ButtonCase> solid{
      {BUTTON(btn_sketch), "create_sketch_requested", {}},   {BUTTON(btn_extrude), "extrude_requested", {}},
      {BUTTON(btn_revolve), "revolve_requested", {}},        {BUTTON(btn_fillet), "fillet_requested", {}},
      {BUTTON(btn_chamfer), "chamfer_requested", {}},        {BUTTON(btn_fit), "zoom_fit_requested", {}},
      {BUTTON(btn_import_logo), "import_logo_requested", {}}, {BUTTON(btn_save), "save_requested", {}}};
  const std::vector<ButtonCase> sketch{
      {BUTTON(btn_sk_line), "sketch_tool_selected", "line"},
      {BUTTON(btn_sk_fillet), "sketch_tool_selected", "fillet"},
      {BUTTON(btn_sk_project), "sketch_tool_selected", "project"},
      {BUTTON(btn_sk_dim), "sketch_tool_selected", "dimension"},
      {BUTTON(btn_sk_text), "sketch_tool_selected", "text"},
      {BUTTON(btn_sk_logo), "import_logo_requested", {}},
      {BUTTON(btn_cancel_sketch), "cancel_sketch_requested", {}},
      {BUTTON(btn_finish_sketch), "finish_sketch_requested", {}}};
  SignalSpies spies(ribbon);
  // Clicks the buttons in table order and checks the spies after each one, so a stray emission is
  // reported against the button that caused it.
  const auto click_each = [&](const std::vector<ButtonCase>& cases) {
    for (const ButtonCase& c : cases) {
      QAbstractButton* button = c.button(ribbon);
      // A real mouse click is meaningful only on a visible button, so this also proves that the
      // button is placed on the tab now showing.
      ASSERT_TRUE(button->isVisible()) << c.signal;
      QTest::mouseClick(button, Qt::LeftButton);
      spies.expect_only(c.signal, c.argument, button->text().toStdString());
    }
  };
  // The solid table has to run first, while the ribbon is still in the mode it starts in; the
  // sketch buttons show only after the switch.
  click_each(solid);
  test::save_artifact(ribbon.grab().toImage(), "ribbon_solid");
  ribbon.set_sketch_mode(true);
  // Switching the mode selects the rectangle tool and emits it. Checking that here also clears the
  // spy; otherwise the click on the line button would find a count of 2.
  spies.expect_only("sketch_tool_selected", "rect", "entering sketch mode");
  click_each(sketch);
  test::save_artifact(ribbon.grab().toImage(), "ribbon_sketch");
}

TEST_F(RibbonTest, EveryMenuItemEmitsOnlyItsOwnSignal) {
  const std::vector<MenuCase> solid{
      {MENU(btn_create_menu), "Sweep (Profile along Path)", "sweep_requested", {}},
      {MENU(btn_create_menu), "Loft (Blend Profiles)", "loft_requested", {}},
      {MENU(btn_create_menu), "Rib / Web (Thin Wall)", "rib_requested", {}},
      {MENU(btn_create_menu), "Emboss (Raise/Deboss)", "emboss_requested", {}},
      {MENU(btn_create_menu), "Hole", "hole_requested", {}},
      {MENU(btn_create_menu), "Box Primitive", "box_requested", {}},
      {MENU(btn_create_menu), "Cylinder Primitive", "cylinder_requested", {}},
      {MENU(btn_create_menu), "Sphere Primitive", "sphere_requested", {}},
      {MENU(btn_construct_menu), "Offset Plane", "offset_plane_requested", {}},
      {MENU(btn_construct_menu), "Plane at Angle", "angle_plane_requested", {}},
      {MENU(btn_construct_menu), "Midplane", "midplane_requested", {}},
      {MENU(btn_modify_menu), "Shell (Hollow Body)", "shell_requested", {}},
      {MENU(btn_modify_menu), "Combine (Boolean Join/Cut)", "combine_requested", {}},
      {MENU(btn_modify_menu), "Mirror (Symmetry)", "mirror_requested", {}},
      {MENU(btn_modify_menu), "Move / Copy", "move_requested", {}},
      {MENU(btn_modify_menu), "Scale Body", "scale_requested", {}},
      {MENU(btn_import_menu), "Import CAD Model (*.step, *.stl, *.brep)...", "import_design_requested", {}},
      {MENU(btn_import_menu), "Open Design (*.cvln, *.json)...", "open_requested", {}},
      {MENU(btn_import_menu), "Save As... (Ctrl+Shift+S)", "save_as_requested", {}},
      {MENU(btn_export_menu), "STEP CAD File (*.step)", "export_step_requested", {}},
      {MENU(btn_export_menu), "STL 3D Mesh (*.stl)", "export_stl_requested", {}}};
  const std::vector<MenuCase> sketch{
      {MENU(btn_sk_rect_menu), "2-Point Rectangle (R)", "sketch_tool_selected", "rect"},
      {MENU(btn_sk_rect_menu), "Center Rectangle", "sketch_tool_selected", "center_rect"},
      {MENU(btn_sk_circle_menu), "Center Circle (C)", "sketch_tool_selected", "circle"},
      {MENU(btn_sk_circle_menu), "Parametric Ellipse", "sketch_tool_selected", "ellipse"},
      {MENU(btn_sk_shapes_menu), "3-Point Arc", "sketch_tool_selected", "arc"},
      {MENU(btn_sk_shapes_menu), "Elongated Slot", "sketch_tool_selected", "slot"},
      {MENU(btn_sk_shapes_menu), "Regular Polygon (Hexagon)", "sketch_tool_selected", "polygon"},
      {MENU(btn_sk_pattern_menu), "Rectangular / Grid Pattern", "sketch_tool_selected", "grid_pattern"},
      {MENU(btn_sk_pattern_menu), "Circular / Revolve Pattern", "sketch_tool_selected", "circular_pattern"},
      {MENU(btn_sk_pattern_menu), "Linear / Angled Pattern", "sketch_tool_selected", "linear_pattern"},
      {MENU(btn_sk_const_menu), "Horizontal Constraint", "apply_constraint_requested", "horizontal"},
      {MENU(btn_sk_const_menu), "Vertical Constraint", "apply_constraint_requested", "vertical"}};
  SignalSpies spies(ribbon);
  // Opens the menu anew for each row, so the check also shows that opening it emits nothing
  // besides the item's signal.
  const auto choose_each = [&](const std::vector<MenuCase>& cases) {
    for (const MenuCase& c : cases) {
      choose_menu_item(c.button(ribbon), c.text);
      spies.expect_only(c.signal, c.argument, c.text.toStdString());
    }
  };
  choose_each(solid);
  ribbon.set_sketch_mode(true);
  // Clears the selection made by the switch itself. The first sketch row emits "rect" too, and
  // would otherwise be counted twice.
  spies.expect_only("sketch_tool_selected", "rect", "entering sketch mode");
  choose_each(sketch);
}

TEST_F(RibbonTest, MenuItemsCarryTheirIconsAndSeparators) {
  const QList<QAction*> create = ribbon.btn_create_menu->menu->actions();
  // The eight Create items chosen in the menu test plus one separator make nine. It is an
  // assertion because index 5 is read next.
  ASSERT_EQ(create.size(), 9);
  EXPECT_TRUE(create[5]->isSeparator());
  for (QAction* action : create)
    if (!action->isSeparator()) {
      // The list must hold exactly one size, so an icon with an extra or missing pixmap size fails
      // as well.
      EXPECT_EQ(action->icon().availableSizes(), QList<QSize>{QSize(32, 32)});
    }
  EXPECT_TRUE(ribbon.btn_modify_menu->menu->actions()[3]->isSeparator());
  // The icon's pixmap is 56 pixels square while the button shows it at 36, so it is scaled down
  // when drawn.
  EXPECT_EQ(ribbon.btn_sketch->icon().availableSizes(), QList<QSize>{QSize(56, 56)});
  EXPECT_EQ(ribbon.btn_sketch->iconSize(), QSize(36, 36));
  EXPECT_EQ(ribbon.btn_sketch->toolTip(), "Start a new 2D sketch on planar face or origin plane");
  // With InstantPopup a plain press opens the menu, which choose_menu_item relies on to open it
  // with a single click.
  EXPECT_EQ(ribbon.btn_create_menu->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(ribbon.btn_cancel_sketch->text(), "✖  CANCEL");
  EXPECT_EQ(ribbon.btn_finish_sketch->text(), "✔  FINISH SKETCH");
  // Still the height that SetUp asked for: a content minimum above 128 would have forced the bar
  // taller.
  EXPECT_EQ(ribbon.height(), 128);
  EXPECT_GE(ribbon.btn_sketch->minimumWidth(), 80);
  EXPECT_EQ(ribbon.btn_sketch->minimumHeight(), 68);
}

TEST_F(RibbonTest, HiddenButtonsAreWiredToTheSameSignals) {
  const std::vector<ButtonCase> hidden{
      {BUTTON(btn_sweep), "sweep_requested", {}},
      {BUTTON(btn_loft), "loft_requested", {}},
      {BUTTON(btn_rib), "rib_requested", {}},
      {BUTTON(btn_emboss), "emboss_requested", {}},
      {BUTTON(btn_hole), "hole_requested", {}},
      {BUTTON(btn_box), "box_requested", {}},
      {BUTTON(btn_cylinder), "cylinder_requested", {}},
      {BUTTON(btn_sphere), "sphere_requested", {}},
      {BUTTON(btn_offset_plane), "offset_plane_requested", {}},
      {BUTTON(btn_angle_plane), "angle_plane_requested", {}},
      {BUTTON(btn_midplane), "midplane_requested", {}},
      {BUTTON(btn_shell), "shell_requested", {}},
      {BUTTON(btn_combine), "combine_requested", {}},
      {BUTTON(btn_mirror), "mirror_requested", {}},
      {BUTTON(btn_move), "move_requested", {}},
      {BUTTON(btn_scale), "scale_requested", {}},
      {BUTTON(export_buttons.at(0)), "export_step_requested", {}},
      {BUTTON(export_buttons.at(1)), "export_stl_requested", {}},
      {BUTTON(btn_sk_horizontal), "apply_constraint_requested", "horizontal"},
      {BUTTON(btn_sk_vertical), "apply_constraint_requested", "vertical"},
      {BUTTON(btn_sk_rect), "sketch_tool_selected", "rect"},
      {BUTTON(btn_sk_center_rect), "sketch_tool_selected", "center_rect"},
      {BUTTON(btn_sk_circle), "sketch_tool_selected", "circle"},
      {BUTTON(btn_sk_arc), "sketch_tool_selected", "arc"},
      {BUTTON(btn_sk_slot), "sketch_tool_selected", "slot"},
      {BUTTON(btn_sk_poly), "sketch_tool_selected", "polygon"},
      {BUTTON(btn_sk_ellipse), "sketch_tool_selected", "ellipse"},
      {BUTTON(btn_sk_grid_pattern), "sketch_tool_selected", "grid_pattern"},
      {BUTTON(btn_sk_revolve_pattern), "sketch_tool_selected", "circular_pattern"},
      {BUTTON(btn_sk_linear_pattern), "sketch_tool_selected", "linear_pattern"}};
  SignalSpies spies(ribbon);
  // The hidden buttons are tried in sketch mode, where the solid tab is disabled, so their signals
  // must not depend on the mode.
  ribbon.set_sketch_mode(true);
  spies.expect_only("sketch_tool_selected", "rect", "entering sketch mode");
  for (const ButtonCase& c : hidden) {
    QAbstractButton* button = c.button(ribbon);
    EXPECT_FALSE(button->isVisible()) << c.signal;
    // click() works on a button that is not shown, unlike a simulated mouse click at a position.
    // It does nothing on a disabled button, so a passing row also shows that the button is
    // enabled.
    button->click();
    spies.expect_only(c.signal, c.argument, button->text().toStdString());
  }
}

TEST_F(RibbonTest, ToolCheckStatesFollowTheSelectedTool) {
  const std::vector<std::pair<QString, QAbstractButton*>> tools{
      {"line", ribbon.btn_sk_line},
      {"rect", ribbon.btn_sk_rect},
      {"center_rect", ribbon.btn_sk_center_rect},
      {"circle", ribbon.btn_sk_circle},
      {"arc", ribbon.btn_sk_arc},
      {"slot", ribbon.btn_sk_slot},
      {"polygon", ribbon.btn_sk_poly},
      {"ellipse", ribbon.btn_sk_ellipse},
      {"fillet", ribbon.btn_sk_fillet},
      {"project", ribbon.btn_sk_project},
      {"text", ribbon.btn_sk_text},
      {"dimension", ribbon.btn_sk_dim},
      {"grid_pattern", ribbon.btn_sk_grid_pattern},
      {"circular_pattern", ribbon.btn_sk_revolve_pattern},
      {"linear_pattern", ribbon.btn_sk_linear_pattern}};
  // The rectangle tool is checked from construction on, before sketch mode was ever entered.
  EXPECT_TRUE(ribbon.btn_sk_rect->isChecked());
  for (const auto& [id, button] : tools)
    if (button != ribbon.btn_sk_rect) {
      EXPECT_FALSE(button->isChecked()) << id.toStdString();
    }

  QSignalSpy selected(&ribbon, &RibbonBar::sketch_tool_selected);
  // "select" and "no_such_tool" have no button in the table, so after them no tool button may stay
  // checked, yet the signal still carries the given id. The last entry shows that a button can be
  // checked again after that.
  for (const QString& chosen : {QString("line"), QString("polygon"), QString("dimension"), QString("select"),
                                QString("no_such_tool"), QString("circular_pattern")}) {
    ribbon.select_sketch_tool(chosen);
    ASSERT_EQ(selected.count(), 1);
    // takeFirst removes the emission it reads, which is why the count is 1 again on the next pass.
    EXPECT_EQ(selected.takeFirst().at(0).toString(), chosen);
    for (const auto& [id, button] : tools)
      EXPECT_EQ(button->isChecked(), id == chosen) << "after " << chosen.toStdString() << ": " << id.toStdString();
  }

  // A click on the current tool's button keeps it checked and emits the tool again.
  ribbon.set_sketch_mode(true);
  // The first click moves the selection from rect to line; the second meets a button that is
  // already checked, where a plain checkable button would toggle off.
  QTest::mouseClick(ribbon.btn_sk_line, Qt::LeftButton);
  QTest::mouseClick(ribbon.btn_sk_line, Qt::LeftButton);
  EXPECT_TRUE(ribbon.btn_sk_line->isChecked());
  EXPECT_EQ(selected.count(), 3);  // rect on entering, then line twice
  EXPECT_FALSE(ribbon.btn_sk_rect->isChecked());
}

TEST_F(RibbonTest, SketchModeSwitchesTabsBothWays) {
  QTabWidget* tabs = ribbon.tab_widget;
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(0), "SOLID");
  EXPECT_EQ(tabs->tabText(1), "SKETCH");
  EXPECT_TRUE(tabs->isTabEnabled(0));
  EXPECT_FALSE(tabs->isTabEnabled(1));
  EXPECT_EQ(tabs->widget(1), ribbon.sketch_tab);

  QSignalSpy selected(&ribbon, &RibbonBar::sketch_tool_selected);
  for (int round = 0; round < 2; ++round) {  // entering twice emits "rect" twice
    ribbon.set_sketch_mode(true);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(tabs->isTabEnabled(0));
    EXPECT_TRUE(tabs->isTabEnabled(1));
    // The spy is not cleared between rounds, so the counts are 1 and then 2, and at(round) reads
    // the newest emission.
    ASSERT_EQ(selected.count(), round + 1);
    EXPECT_EQ(selected.at(round).at(0).toString(), "rect");
  }
  ribbon.select_sketch_tool("circle");
  // Drops the two "rect" emissions and the "circle" one, so that the count below covers only what
  // leaving sketch mode emits.
  selected.clear();
  ribbon.set_sketch_mode(false);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(tabs->isTabEnabled(0));
  EXPECT_FALSE(tabs->isTabEnabled(1));
  EXPECT_EQ(selected.count(), 0);
  EXPECT_TRUE(ribbon.btn_sk_circle->isChecked());  // check states stay as they were
}

#undef BUTTON
#undef MENU

}  // namespace
}  // namespace corvalen::ui
