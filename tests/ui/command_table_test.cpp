/*
 * Checks that the ribbon, the search palette and the edit command all lead to the rows of one
 * command table, and that each row can do its job. Most tests walk the table, the palette lists or
 * the ribbon's meta-object, so a new row or signal is covered without a new test; only the
 * signal-to-slot test spells its pairs out. The window tests emit a ribbon signal or call a window
 * method, then read panel, status line and document back through the probe. Those that need
 * geometry start from a workbench with one sketch and one box, and several feature counts rely on
 * these two.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QMetaMethod>

#include "inspector_test_support.h"
#include "main_window_test_support.h"
#include "support/qt_warnings.h"
#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/panels/shortcut_search_palette.h"
#include "ui/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"
#include "ui/shell/standard_commands.h"

namespace corvalen::ui {
namespace {

using test::status_of;

// A window whose design has a sketch and a body, so that no command refuses.
struct Workbench {
  MainWindow window{nullptr, false};
  Workbench() {
    // The sketch goes in before the box, so the design starts with two features and
    // `features.back()` is the box; tests below depend on both facts.
    test::add_rectangle_sketch(*probe_of(window).document(), "Sketch 1");
    test::add_box(*probe_of(window).document(), "Box 1");
  }
};

// The ribbon's command signals: every `*_requested` but the sketch workflow's and combine's.
std::set<std::string> ribbon_command_signals() {
  // Names that the suffix check below would let through although they stand for no command row.
  const std::set<std::string> not_commands = {"finish_sketch_requested", "cancel_sketch_requested",
                                              "apply_constraint_requested", "combine_requested",
                                              "command_requested"};
  std::set<std::string> names;
  const QMetaObject& meta = RibbonBar::staticMetaObject;
  // Starting at the offset skips the methods inherited from the widget base classes, so just the
  // ribbon's own are looked at.
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    const std::string name = method.name().toStdString();
    // The method type is checked as well as the name, so a slot with the same ending is not taken
    // for a signal.
    if (method.methodType() == QMetaMethod::Signal && name.ends_with("_requested") && !not_commands.count(name))
      names.insert(name);
  }
  return names;
}

std::string signal_name(void (RibbonBar::*signal)()) { return QMetaMethod::fromSignal(signal).name().toStdString(); }

// A row's ribbon signal: its own, or for an export command the ribbon's signal of its name.
std::string ribbon_signal_of(const CommandRow& row) {
  // A pointer in the row wins. The lookup by name comes second and counts for export rows alone:
  // another row whose id happens to match a signal gives an empty string, which callers read as
  // "not on the ribbon".
  if (row.ribbon_signal) return signal_name(row.ribbon_signal);
  const QMetaMethod named = RibbonBar::signal_of_command(row.id);
  return row.export_format && named.isValid() ? named.name().toStdString() : std::string();
}

TEST(CommandTable, EveryRibbonCommandSignalHasOneRow) {
  std::set<std::string> wired;
  for (const CommandRow& row : standard_commands().rows()) {
    const std::string signal = ribbon_signal_of(row);
    if (signal.empty()) continue;
    // `insert` returns false in `second` when the name is already there, so two rows that claim
    // one signal fail here; the set comparison below could not show it.
    EXPECT_TRUE(wired.insert(signal).second) << row.id;
    EXPECT_TRUE(row.run || row.open_form) << row.id;
  }
  // Equality works both ways: a signal without a row is missing on the left, and a row for a
  // signal listed in `not_commands` is extra on the left.
  EXPECT_EQ(wired, ribbon_command_signals());
  // A floor on the count, as two sets that were both empty would compare equal.
  EXPECT_GE(wired.size(), 28u);
}

// True when the ribbon signal is connected to exactly that receiver's method.
template <typename Receiver, typename Slot>
bool wired_to(RibbonBar& ribbon, void (RibbonBar::*signal)(), Receiver* receiver, Slot slot) {
  // Qt's `disconnect` returns true if it removed a connection, so the question is answered by
  // taking the wire away. Each pair can be asked about once, and the window no longer reacts to
  // that signal afterwards.
  return QObject::disconnect(&ribbon, signal, receiver, slot);
}

TEST(CommandTable, RibbonSignalsReachTheWindowsSlotsOfTheirNames) {
  // This window belongs to the test alone, because the checks strip its connections one by one.
  MainWindow window{nullptr, false};
  RibbonBar& r = *probe_of(window).ribbon();
  MainWindow* w = &window;
  using R = RibbonBar;
  using M = MainWindow;
  EXPECT_TRUE(wired_to(r, &R::create_sketch_requested, w, &M::on_start_interactive_sketch));
  EXPECT_TRUE(wired_to(r, &R::extrude_requested, w, &M::on_extrude));
  EXPECT_TRUE(wired_to(r, &R::revolve_requested, w, &M::on_revolve));
  EXPECT_TRUE(wired_to(r, &R::hole_requested, w, &M::on_hole));
  EXPECT_TRUE(wired_to(r, &R::box_requested, w, &M::on_create_box));
  EXPECT_TRUE(wired_to(r, &R::cylinder_requested, w, &M::on_create_cylinder));
  EXPECT_TRUE(wired_to(r, &R::sphere_requested, w, &M::on_create_sphere));
  EXPECT_TRUE(wired_to(r, &R::fillet_requested, w, &M::on_fillet));
  EXPECT_TRUE(wired_to(r, &R::chamfer_requested, w, &M::on_chamfer));
  EXPECT_TRUE(wired_to(r, &R::shell_requested, w, &M::on_shell));
  EXPECT_TRUE(wired_to(r, &R::mirror_requested, w, &M::on_mirror));
  EXPECT_TRUE(wired_to(r, &R::sweep_requested, w, &M::on_sweep));
  EXPECT_TRUE(wired_to(r, &R::loft_requested, w, &M::on_loft));
  EXPECT_TRUE(wired_to(r, &R::rib_requested, w, &M::on_rib));
  EXPECT_TRUE(wired_to(r, &R::emboss_requested, w, &M::on_emboss));
  EXPECT_TRUE(wired_to(r, &R::offset_plane_requested, w, &M::on_offset_plane));
  EXPECT_TRUE(wired_to(r, &R::angle_plane_requested, w, &M::on_angle_plane));
  EXPECT_TRUE(wired_to(r, &R::midplane_requested, w, &M::on_midplane));
  EXPECT_TRUE(wired_to(r, &R::move_requested, w, &M::on_move));
  EXPECT_TRUE(wired_to(r, &R::scale_requested, w, &M::on_scale));
  EXPECT_TRUE(wired_to(r, &R::import_logo_requested, w, &M::on_import_logo));
  EXPECT_TRUE(wired_to(r, &R::zoom_fit_requested, w, &M::zoom_to_fit));
  // The export commands reach them by name.
  const auto slot = [w](const char* signature) { return w->metaObject()->method(w->metaObject()->indexOfSlot(signature)); };
  // A connection made through meta-methods is not found by the function-pointer form of
  // `disconnect`, so these two look the slot up by its signature.
  EXPECT_TRUE(QObject::disconnect(&r, QMetaMethod::fromSignal(&R::export_step_requested), w, slot("on_export_step()")));
  EXPECT_TRUE(QObject::disconnect(&r, QMetaMethod::fromSignal(&R::export_stl_requested), w, slot("on_export_stl()")));
  EXPECT_TRUE(wired_to(r, &R::save_requested, w, &M::on_save_design));
  EXPECT_TRUE(wired_to(r, &R::save_as_requested, w, &M::on_save_as_design));
  EXPECT_TRUE(wired_to(r, &R::open_requested, w, &M::on_open_design));
  EXPECT_TRUE(wired_to(r, &R::import_design_requested, w, &M::on_import_design));
}

TEST(CommandTable, EachRibbonSignalOpensItsRowsFormWithItsHintAndItsBuilderTakesTheForm) {
  Workbench bench;
  MainWindow& window = bench.window;
  for (const CommandRow& row : probe_of(window).commands().rows()) {
    // Export rows are passed over too when they have no signal pointer of their own, since the
    // emit below needs one.
    if (!row.open_form || !row.ribbon_signal) continue;
    SCOPED_TRACE(std::string(row.id));
    // The signal is called through a member pointer, and the parentheses are needed because a call
    // binds tighter than `->*`.
    Q_EMIT(probe_of(window).ribbon()->*row.ribbon_signal)();
    EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), tool_id(row.tool));
    EXPECT_FALSE(probe_of(window).feature_panel()->isHidden());
    EXPECT_EQ(status_of(window), qt_text(row.hint));
    ASSERT_NE(row.build, nullptr);
    // The form is read as it opened, with nothing typed in: its starting values must be enough for
    // the builder.
    const Value map = probe_of(window).feature_panel()->gather_params();
    // The feature is built but not added to the document, so each row is tried against the same
    // sketch and box.
    NewFeature made = row.build(BuildInput{map, *probe_of(window).document(), Value()});
    ASSERT_NE(made.feature, nullptr);
    EXPECT_EQ(made.feature->feature_type, row.feature_type);
  }
}

TEST(CommandTable, TheFormlessRibbonCommandsRunTheirRows) {
  Workbench bench;
  MainWindow& window = bench.window;
  Q_EMIT probe_of(window).ribbon()->create_sketch_requested();
  // A sketch needs a plane first, so the command stops at the plane form and puts the viewport
  // into plane picking.
  EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), QStringLiteral("select_plane"));
  EXPECT_EQ(selection_mode_name(probe_of(window).viewport()->selection_mode()), "plane_picker");
  // Cancelling ends the plane step, so the sphere command does not start in the middle of it.
  probe_of(window).feature_panel()->on_cancel_clicked();

  Q_EMIT probe_of(window).ribbon()->sphere_requested();
  // The sphere is made at once, with no form to confirm: two features from the workbench plus one.
  ASSERT_EQ(probe_of(window).document()->features.size(), 3u);
  EXPECT_EQ(probe_of(window).document()->features.back()->feature_type, FeatureType::SPHERE);
  EXPECT_EQ(status_of(window), QStringLiteral("✔ Created Sphere 1 (Radius: 20 mm)"));
}

TEST(CommandTable, EveryPaletteIdButCombineRunsItsRow) {
  const CommandTable& table = standard_commands();
  std::vector<PaletteCommand> entries = palette_commands(standard_commands(), Listed::always);
  // Commands offered during a sketch come in a list of their own; joining both lists covers the
  // two states of the palette.
  const std::vector<PaletteCommand> sketch_entries = palette_commands(standard_commands(), Listed::while_sketching);
  entries.insert(entries.end(), sketch_entries.begin(), sketch_entries.end());
  for (const PaletteCommand& entry : entries) {
    SCOPED_TRACE(entry.id.toStdString());
    const CommandRow* row = table.command(entry.id.toStdString());
    ASSERT_NE(row, nullptr);
    // Combine has a row, so its id is known, but that row holds neither an action nor a form.
    if (entry.id == QLatin1String("combine"))
      EXPECT_TRUE(!row->run && !row->open_form);
    else
      EXPECT_TRUE(row->run || row->open_form);
  }
}

// A feature of the kind as its own form's OK would make it, with the map's values.
std::unique_ptr<BaseFeature> made_by(const CommandRow& row, const Document& document, const Value& map) {
  return row.build(BuildInput{map, document, Value()}).feature;
}

TEST(CommandTable, EveryEditableKindOpensItsRowsFormFilledFromTheFeature) {
  Workbench bench;
  MainWindow& window = bench.window;
  // Kinds that no form row makes. The final loop holds this list and the table against each other.
  const std::set<FeatureType> formless = {FeatureType::SKETCH, FeatureType::SPHERE, FeatureType::COMBINE,
                                          FeatureType::IMPORT};
  std::set<FeatureType> editable;
  for (const CommandRow& row : probe_of(window).commands().rows()) {
    if (!row.open_form) continue;
    SCOPED_TRACE(std::string(row.id));
    Value map = Value::object();
    // The plane type has to be in the map so that the feature leads `form_for` back to this very
    // row.
    if (!row.plane_type.empty()) map["plane_type"] = std::string(row.plane_type);
    std::unique_ptr<BaseFeature> feature = made_by(row, *probe_of(window).document(), map);
    ASSERT_NE(feature, nullptr);
    // Addresses are compared, so an equal copy of the row would not pass.
    EXPECT_EQ(probe_of(window).commands().form_for(*feature), &row);
    editable.insert(feature->feature_type);

    // The id is copied now because the move below leaves `feature` null.
    const std::string id = feature->feature_id;
    probe_of(window).document()->add_feature(std::move(feature));
    window.on_edit_feature(QString::fromStdString(id));
    EXPECT_EQ(tool_id(probe_of(window).feature_panel()->current_tool()), tool_id(row.tool));
    EXPECT_EQ(probe_of(window).editing_feature_id().value_or(""), id);
  }
  // Each count is 0 or 1, so "not equal" means the kind is in exactly one set. A new kind with
  // neither a form nor an entry in `formless` gives 0 and 0 and fails, as does one found in both,
  // with 1 and 1.
  for (const FeatureType type : ALL_FEATURE_TYPES)
    EXPECT_NE(editable.count(type), formless.count(type)) << feature_type_value(type);
  SphereParams sphere;
  EXPECT_EQ(probe_of(window).commands().form_for(SphereFeature("Sphere", sphere)), nullptr);
}

TEST(CommandTable, UnknownIdsToolsKindsModesAndSketchToolsAreReported) {
  Workbench bench;
  MainWindow& window = bench.window;
  {
    // Each expectation lives in its own block, so it is gone before the next call that warns.
    test::ExpectQtWarning warning(QStringLiteral("Unknown command id 'no_such_command'"));
    window.run_command(QStringLiteral("no_such_command"));
    EXPECT_EQ(warning.count(), 1);
  }
  EXPECT_TRUE(probe_of(window).feature_panel()->isHidden());
  {
    test::ExpectQtWarning warning(QStringLiteral("Unknown tool name 'no_such_tool'"));
    probe_of(window).on_feature_panel_confirmed(QStringLiteral("no_such_tool"), Value::object());
    EXPECT_EQ(warning.count(), 1);
  }
  EXPECT_EQ(probe_of(window).document()->features.size(), 2u);
  {
    test::ExpectQtWarning warning(QStringLiteral("Unknown feature type 'box'"));
    // With no rows at all even an ordinary box is an unknown kind, which reaches the warning
    // without inventing a feature type.
    const CommandTable empty(std::vector<CommandRow>{});
    EXPECT_EQ(empty.form_for(*probe_of(window).document()->features.back()), nullptr);
    EXPECT_EQ(warning.count(), 1);
  }
  {
    test::ExpectQtWarning warning(QStringLiteral("Unknown selection mode 'lasso'"));
    probe_of(window).viewport()->set_selection_mode("lasso");
    EXPECT_EQ(warning.count(), 1);
  }
  window.on_plane_selected_from_panel(Value());
  {
    test::ExpectQtWarning warning(QStringLiteral("Unknown sketch tool 'spline'"));
    probe_of(window).on_sketch_tool_changed(QStringLiteral("spline"));
    EXPECT_EQ(warning.count(), 1);
  }
}

}  // namespace
}  // namespace corvalen::ui
