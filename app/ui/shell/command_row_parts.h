#pragma once
// The pieces the command rows are made of: form openers, actions and ribbon receivers over the panel and
// the window, and the two halves of the standard table.
#include <vector>

#include <QObject>

#include "ui/command_table.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/ribbon_bar.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_feature_builder.h"

namespace corvalen::ui::command_parts {

using Panel = FeatureInspectorPanel;
using ListForm = void (Panel::*)(const QStringList&, const Value&);
using MapForm = void (Panel::*)(const Value&);

template <ListForm show>
void list_form(Panel& panel, const FormInput& input) {
  (panel.*show)(input.names, input.params);
}

template <MapForm show>
void map_form(Panel& panel, const FormInput& input) {
  (panel.*show)(input.params);
}

void hole_form(Panel& panel, const FormInput& input);

template <auto slot>
void call(MainWindow& window, const CommandRow&) {
  (window.*slot)();
}

template <auto slot>
void to_slot(RibbonBar& ribbon, void (RibbonBar::*signal)(), MainWindow& window) {
  QObject::connect(&ribbon, signal, &window, slot);
}

void zoom_to_fit(MainWindow& window, const CommandRow& row);
void sketch_pattern(MainWindow& window, const CommandRow& row);
void sketch_constraint(MainWindow& window, const CommandRow& row);
void without_form(MainWindow& window, const CommandRow& row);
void export_model(MainWindow& window, const CommandRow& row);

// The export command of each format the table writes and names an export menu item for, in table order.
// It carries no ribbon wiring: the ribbon and the window reach their members of its name where they
// declare them (export_step_requested, on_export_step) and run the row otherwise.
std::vector<CommandRow> export_rows();

// The rows the search palette lists, in its order, then the rows only the ribbon and the menus reach.
std::vector<CommandRow> listed_rows();
std::vector<CommandRow> unlisted_rows();

}  // namespace corvalen::ui::command_parts
