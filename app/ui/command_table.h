#pragma once
// Every command of the main window as one row: its id, the tool of its form, the feature kind it makes
// and edits, what it needs before its form opens, what its form picks, its texts and icon, its refusal and
// hint, its form and its builder. The dispatch, the ribbon, the palette, the form titles, the openers, the
// edit path and the confirm path read the rows.
#include <optional>
#include <string_view>
#include <vector>

#include <QStringList>

#include "core/document/document.h"
#include "core/kernel/shape_io.h"
#include "core/value.h"
#include "ui/qt_text.h"
#include "ui/tools.h"

namespace corvalen::ui {

class FeatureInspectorPanel;
class MainWindow;
class RibbonBar;
struct BuildInput;
struct CommandRow;
struct NewFeature;

// The names a command's form lists.
enum class FormNames { none, profiles, bodies, references };

// What a command's form takes from a face clicked in the viewport.
enum class Picks {
  nothing,
  profile,       // the face, by the name the profile list gives it
  body_surface,  // the face, by its plane-record name
  opening_face,  // the shell's opening face
  hole_face,     // the hole's placement on the face
  edges,         // none: its edges are clicked instead, and OK asks for one when the form's scope is "selected"
};

// When the search palette lists a command.
enum class Listed { never, always, while_sketching };

// What the user reads of a command.
struct CommandTexts {
  std::string_view caption{};     // the ribbon button's caption
  std::string_view tool_tip{};    // its tool tip; empty for a button that only stands for a menu item
  std::string_view menu_text{};   // the ribbon menu item's text
  std::string_view file_menu_text{};  // its item in the window's File menu; empty: none
  std::string_view sketch_tip{};  // the tool tip of its button on the sketch tab
  std::string_view icon{};        // the icon key of its button and menu item
  std::string_view palette_title{};
  std::string_view palette_description{};
  Listed listed = Listed::never;  // palette rows are listed in table order
  std::string_view form_title{};  // the inspector's title while its form is open
};

// A command's own step between the refusal check and its form.
enum class Preparation {
  none,
  extrude_arrow,  // the arrow stands on the preset profile; the form gets the profile and the distance
  last_sketch,    // the form's profile starts at the document's last sketch
  sweep_sketches, // the profile starts at a sketch with a closed profile, the path at an open one
  hole_face,      // the picked face presets the hole's placement
  shell_face,     // the picked face presets the shell's opening face
  edge_picking,   // picked edges dropped, the viewport picks edges
  plane_picking,  // the picked reference dropped; once the form is open, the viewport waits for a plane
};

// What a form opens with: the listed names, the preset or stored map (null for none) and the sketch names.
struct FormInput {
  QStringList names{};
  Value params{};
  QStringList sketches{};
};

using FormOpener = void (*)(FeatureInspectorPanel& panel, const FormInput& input);
using FeatureBuilder = NewFeature (*)(const BuildInput& input);
// A command that opens no form of its own.
using CommandAction = void (*)(MainWindow& window, const CommandRow& row);
// Connects the row's ribbon signal to the receiver of that signal's name.
using RibbonReceiver = void (*)(RibbonBar& ribbon, void (RibbonBar::*signal)(), MainWindow& window);

struct CommandRow {
  std::string_view id{};                    // the command id of the dispatch and the palette
  Tool tool = Tool::none;                   // the tool of its form, and of what OK confirms
  std::optional<FeatureType> feature_type{};  // the kind it makes, and whose features its form edits
  std::string_view plane_type{};            // construction planes: the stored `plane_type` its form edits
  FormNames names = FormNames::none;
  Picks picks = Picks::nothing;
  CommandTexts texts{};
  std::string_view refusal{};  // the status line when the list is empty; empty: never refused
  std::string_view hint{};     // the status line once the form is open
  Preparation preparation = Preparation::none;
  FormOpener open_form = nullptr;
  FeatureBuilder build = nullptr;
  std::optional<kernel::ModelFormat> export_format{};  // export commands: the format they write
  CommandAction run = nullptr;                     // set for commands without a form
  void (RibbonBar::*ribbon_signal)() = nullptr;  // the ribbon signal that runs it
  RibbonReceiver ribbon_receiver = nullptr;       // the window's named slot it reaches; absent: runs the row
};

class CommandTable {
 public:
  explicit CommandTable(std::vector<CommandRow> rows);

  // The row of a command id; an unknown id is logged as a warning and gives null.
  const CommandRow* command(std::string_view id) const;
  // The row whose form has the tool; a tool without a row is logged as a warning and gives null.
  const CommandRow* command_for_tool(Tool tool) const;
  // The row whose form edits the feature; null for kinds without a form, and, logged as a warning,
  // for a kind no row knows.
  const CommandRow* form_for(const BaseFeature& feature) const;
  // The row of a tool, without a warning when there is none.
  const CommandRow* find_tool(Tool tool) const;

  void add(CommandRow row);
  const std::vector<CommandRow>& rows() const { return rows_; }

 private:
  std::vector<CommandRow> rows_;
};

}  // namespace corvalen::ui
