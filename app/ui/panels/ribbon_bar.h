#pragma once
// The command ribbon: a SOLID and a SKETCH tab of captioned button groups that emit command signals.
#include <array>
#include <string_view>
#include <vector>

#include <QMetaMethod>
#include <QWidget>

#include "ui/panels/ribbon_bar_buttons.h"
#include "ui/sketch_tools.h"

class QPushButton;
class QTabWidget;

namespace corvalen::ui {

class CommandTable;
struct CommandRow;

class RibbonBar : public QWidget {
  Q_OBJECT

 public:
  // The commands' captions, tool tips and icons come from `commands`' rows.
  explicit RibbonBar(const CommandTable& commands, QWidget* parent = nullptr);

  // Checks exactly the sketch-tool buttons whose tool id is `tool_name`, then emits sketch_tool_selected.
  void select_sketch_tool(const QString& tool_name);
  // Switches between the solid workspace (tab 0) and the sketch workspace (tab 1, selects "rect").
  void set_sketch_mode(bool enabled);
  // The ribbon's signal of a command's name ("export_step": export_step_requested); invalid where it
  // declares none, and then the command's items emit command_requested.
  static QMetaMethod signal_of_command(std::string_view command_id);

  QTabWidget* tab_widget = nullptr;
  QWidget* sketch_tab = nullptr;

  // SOLID tab.
  RibbonButton* btn_sketch = nullptr;
  RibbonButton* btn_extrude = nullptr;
  RibbonButton* btn_revolve = nullptr;
  RibbonMenuButton* btn_create_menu = nullptr;
  RibbonMenuButton* btn_construct_menu = nullptr;
  RibbonButton* btn_fillet = nullptr;
  RibbonButton* btn_chamfer = nullptr;
  RibbonMenuButton* btn_modify_menu = nullptr;
  RibbonButton* btn_fit = nullptr;
  RibbonButton* btn_import_logo = nullptr;
  RibbonButton* btn_save = nullptr;
  RibbonMenuButton* btn_import_menu = nullptr;
  RibbonMenuButton* btn_export_menu = nullptr;

  // SKETCH tab.
  RibbonButton* btn_sk_line = nullptr;
  RibbonMenuButton* btn_sk_rect_menu = nullptr;
  RibbonMenuButton* btn_sk_circle_menu = nullptr;
  RibbonMenuButton* btn_sk_shapes_menu = nullptr;
  RibbonButton* btn_sk_fillet = nullptr;
  RibbonButton* btn_sk_project = nullptr;
  RibbonButton* btn_sk_dim = nullptr;
  RibbonButton* btn_sk_text = nullptr;
  RibbonButton* btn_sk_logo = nullptr;
  RibbonMenuButton* btn_sk_pattern_menu = nullptr;
  RibbonMenuButton* btn_sk_const_menu = nullptr;
  QPushButton* btn_cancel_sketch = nullptr;
  QPushButton* btn_finish_sketch = nullptr;

  // Sketch-tool buttons of the tools only the menus offer: never shown, but they follow the checked tool.
  RibbonButton* btn_sk_rect = nullptr;
  RibbonButton* btn_sk_center_rect = nullptr;
  RibbonButton* btn_sk_circle = nullptr;
  RibbonButton* btn_sk_arc = nullptr;
  RibbonButton* btn_sk_slot = nullptr;
  RibbonButton* btn_sk_poly = nullptr;
  RibbonButton* btn_sk_ellipse = nullptr;
  RibbonButton* btn_sk_grid_pattern = nullptr;
  RibbonButton* btn_sk_revolve_pattern = nullptr;
  RibbonButton* btn_sk_linear_pattern = nullptr;

  // Stand-alone buttons for the menu commands, wired to the same signals and never shown.
  RibbonButton* btn_sweep = nullptr;
  RibbonButton* btn_loft = nullptr;
  RibbonButton* btn_rib = nullptr;
  RibbonButton* btn_emboss = nullptr;
  RibbonButton* btn_hole = nullptr;
  RibbonButton* btn_box = nullptr;
  RibbonButton* btn_cylinder = nullptr;
  RibbonButton* btn_sphere = nullptr;
  RibbonButton* btn_offset_plane = nullptr;
  RibbonButton* btn_angle_plane = nullptr;
  RibbonButton* btn_midplane = nullptr;
  RibbonButton* btn_shell = nullptr;
  RibbonButton* btn_combine = nullptr;
  RibbonButton* btn_mirror = nullptr;
  RibbonButton* btn_move = nullptr;
  RibbonButton* btn_scale = nullptr;
  RibbonButton* btn_sk_horizontal = nullptr;
  RibbonButton* btn_sk_vertical = nullptr;
  // The export commands' stand-alone buttons, in the command table's order.
  std::vector<RibbonButton*> export_buttons;

 Q_SIGNALS:
  void create_sketch_requested();
  void extrude_requested();
  void revolve_requested();
  void sweep_requested();
  void loft_requested();
  void rib_requested();
  void emboss_requested();
  void hole_requested();
  void box_requested();
  void cylinder_requested();
  void sphere_requested();
  void offset_plane_requested();
  void angle_plane_requested();
  void midplane_requested();
  void fillet_requested();
  void chamfer_requested();
  void shell_requested();
  void combine_requested();
  void mirror_requested();
  void move_requested();
  void scale_requested();
  void import_logo_requested();
  void zoom_fit_requested();
  void export_step_requested();
  void export_stl_requested();
  void save_requested();
  void save_as_requested();
  void open_requested();
  void import_design_requested();
  void sketch_tool_selected(const QString& tool_id);
  void finish_sketch_requested();
  void cancel_sketch_requested();
  void apply_constraint_requested(const QString& constraint_kind);
  // A command of the table for which the ribbon declares no signal of its own.
  void command_requested(const QString& command_id);

 private:
  using Signal = void (RibbonBar::*)();

  QWidget* build_solid_tab(const CommandTable& commands);
  QWidget* build_sketch_tab(const CommandTable& commands);
  // The button of a command's row: its caption, icon and tool tip (`tool_tip` of the row when null).
  RibbonButton* command_button(const CommandRow& row, Signal signal, const QString* tool_tip = nullptr);
  RibbonButton* tool_button(const QString& caption, const QString& icon_key, const QString& tooltip,
                            SketchTool tool);
  RibbonButton* hidden_button(RibbonButton* button);
  void add_command_item(RibbonMenuButton* menu, const CommandRow& row, Signal signal);
  // The Export menu's item and the hidden button of every export command of `commands`.
  void add_export_commands(RibbonMenuButton* menu, const CommandTable& commands);
  // The menu item and the hidden button of a sketch constraint's row.
  RibbonButton* add_constraint(RibbonMenuButton* menu, const CommandRow& row);
  QAction* add_tool_item(RibbonMenuButton* menu, const QString& text, const QString& icon_key, SketchTool tool);

  struct ToolButton {
    RibbonButton* button;
    SketchTool tool;
  };
  std::array<ToolButton, 15> tool_buttons_{};
};

}  // namespace corvalen::ui
