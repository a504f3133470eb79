#pragma once
// One left click on the sketch plane turned into sketch manager operations by the active tool's row
// (sketch_tools/sketch_tool_row.h). The viewport supplies its state and its picks, dialogs and signals.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPoint>
#include <QString>

#include "core/sketcher/sketch_manager.h"
#include "core/tessellation/mesh_data.h"
#include "core/value.h"

namespace corvalen::ui {

class DimensionHUDOverlay;

// The viewport's fields that a click reads and writes.
struct SketchClickState {
  SketchManager& sketch;
  const Value& active_plane_info;
  UV snapped_uv;
  QPoint last_mouse_pos;
  SketchEntity& dimension_first_entity;
  SketchEntity& dimension_second_entity;
  bool& dimension_placement_active;
  std::vector<SketchEntity>& pattern_selected_entities;
  bool& pattern_picking_center;
};

// What a click asks of the viewport: picks at a screen position, the body edge polylines, the
// over-constrained question, the entry frame and the signals.
class SketchClickHost {
 public:
  virtual ~SketchClickHost() = default;
  virtual SketchEntity pick_sketch_entity(const QPoint& pos) = 0;
  virtual DimensionPtr pick_dimension(const QPoint& pos) = 0;
  // (body name, edge index) under the mouse.
  virtual std::optional<std::pair<std::string, int>> pick_edge(const QPoint& pos) = 0;
  // The polyline of the first edge record of the body's mesh with that index.
  virtual std::optional<Polyline> edge_polyline(const std::string& body, int edge_index) = 0;
  virtual bool prompt_over_constrained() = 0;
  virtual DimensionHUDOverlay& entry_frame() = 0;

  virtual void coords_changed(double u, double v) = 0;
  virtual void dimension_edit_requested(const SketchEntity& entity) = 0;
  virtual void sketch_error_occurred(const QString& title, const QString& message) = 0;
  // Why a click made nothing, for the status line.
  virtual void click_note(const QString& message) = 0;
  virtual void pattern_selection_changed(int selected, int total) = 0;
  virtual void pattern_center_picked(double u, double v) = 0;
};

inline constexpr const char* fillet_error_title = "Cannot Create Sketch Fillet";
inline constexpr const char* fillet_fallback_message =
    "Cannot create sketch fillet here: click directly on a sharp corner vertex where two sketch lines meet.";
inline constexpr const char* arc_error_title = "Cannot Create Arc";
inline constexpr const char* arc_refusal_message =
    "An arc needs three separate points that do not lie on one line: click its end off the line through the "
    "first two.";
inline constexpr const char* end_on_edge_title = "Cannot Dimension This Edge";
inline constexpr const char* end_on_edge_message =
    "This edge runs straight towards the sketch plane, so it projects to a single point. Pick another edge.";

// The sketch manager's refusal sentence, or the fallback when it gave none.
QString fillet_refusal_message(const std::string& last_error_message);

// What the tools share: the sketch entity under the click (the pick, else the nearest in the sketch),
// and a body edge projected into the sketch, giving the lines made (none for an edge seen end-on).
SketchEntity entity_under_click(SketchClickState& state, SketchClickHost& host);
std::optional<std::vector<LinePtr>> project_edge(SketchClickState& state, SketchClickHost& host,
                                                 const std::pair<std::string, int>& edge);

// Performs one click at state.snapped_uv (the caller repaints).
void handle_sketch_click(SketchClickState& state, SketchClickHost& host);

}  // namespace corvalen::ui
