#pragma once
// The sketch being edited: entity lists, creators, snapping, picking and undo/redo.
// Operations are split by topic, each block defined in its own sketch_manager_<topic>.cpp
// (or sketch_export.cpp / sketch_projection.cpp).
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include "core/polyline.h"
#include "core/sketcher/constraint_solver.h"
#include "core/sketcher/sketch_lists.h"
#include "core/sketcher/sketch_pattern_layout.h"
#include "core/sketcher/sketch_tool.h"
#include "core/value.h"

namespace corvalen {

struct SnapResult {
  double u = 0.0;
  double v = 0.0;
  PointPtr point;  // the sketch point snapped to, or null
};

class SketchManager : public SketchLists {
 public:
  static constexpr std::size_t max_undo_snapshots = 50;

  explicit SketchManager(std::string plane_name = "XY Plane");

  std::string plane_name;
  double grid_snap_size = 5.0;
  double point_snap_radius = 6.0;
  SketchTool active_tool = SketchTool::rect;
  PointPtr temp_start_point;    // pending first click of a two-click tool or of the arc tool
  PointPtr temp_through_point;  // the arc tool's pending second click, a point on the arc
  std::vector<SketchSnapshot> undo_stack;
  std::vector<SketchSnapshot> redo_stack;
  std::string last_error_message;
  std::optional<UV> last_translation;  // what the last distance edit moved; empty when it moved nothing
  GeometricConstraintSolver solver;

  // Raises _composite_depth for the inner steps of one edit, so that they record no snapshot.
  class CompositeEdit {
   public:
    explicit CompositeEdit(SketchManager& manager) : manager_(manager) { ++manager_._composite_depth; }
    ~CompositeEdit() { --manager_._composite_depth; }
    CompositeEdit(const CompositeEdit&) = delete;
    CompositeEdit& operator=(const CompositeEdit&) = delete;

   private:
    SketchManager& manager_;
  };

  // Snapshots and history (sketch_manager_history.cpp)
  SketchSnapshot capture_snapshot() const;
  void restore_snapshot(const SketchSnapshot& state);
  void push_undo_state();
  // The snapshot of a creator: the sketch before its clicked points were added (those that nothing uses yet).
  void push_undo_state_before(std::initializer_list<PointPtr> clicked);
  // Takes a clicked point out of the sketch when no shape, constraint or dimension uses it.
  void discard_loose_point(const PointPtr& point);
  // Undo steps back over a pending click first, taking its point away.
  bool undo();
  bool redo();
  void reset();
  // Forgets the pending clicks; their points stay in the sketch.
  void clear_pending_clicks();

  // Points, snapping and creators (sketch_manager.cpp)
  SnapResult snap_coordinates(double raw_u, double raw_v) const;
  PointPtr add_point(double u, double v, bool is_fixed = false);
  LinePtr add_line_segment(const PointPtr& p1, const PointPtr& p2);
  RectPtr add_rectangle(const PointPtr& p1, const PointPtr& p2);
  CenterRectPtr add_center_rectangle(const PointPtr& center, const PointPtr& corner);
  CirclePtr add_circle(const PointPtr& center, double radius);
  SlotPtr add_slot(const PointPtr& p1, const PointPtr& p2, double height);
  PolygonPtr add_polygon(const PointPtr& center, double radius, int sides = 6, double angle = 0.0);
  EllipsePtr add_ellipse(const PointPtr& center, double radius_x, double radius_y, double angle = 0.0);
  ArcPtr add_arc(const PointPtr& p1, const PointPtr& p2, const PointPtr& p3);
  TextPtr add_text(const std::string& text, const PointPtr& center = nullptr, double font_size = 15.0,
                   const std::string& font = "Arial", double center_x = 0.0, double center_y = 0.0);
  // A random id that no entity or dimension of this sketch uses yet.
  std::string new_entity_id() const;

  // Joined ends (sketch_joined_ends.cpp): a line or arc end placed on another free end, on a rectangle's
  // or polygon's corner or on a circle's centre shares its point, so that every later edit moves both.
  // A point that only free line and arc ends use (or nothing): no shape's corner, centre or anchor, no
  // arc's middle point, neither fixed nor projected.
  bool is_free_end(const PointPtr& point) const;
  // A corner of a rectangle, centre rectangle or regular polygon, or a circle's centre: the shape's own
  // edits move it in place, and an edit of a line or arc joined to it must not.
  bool is_shape_point(const PointPtr& point) const;
  // The free end or shape point within `tolerance` of (u, v), the first in creation order, else a new point.
  PointPtr end_point_at(double u, double v, double tolerance = 0.0);
  // Another line or arc than `owner` ends at this very point.
  bool end_is_joined(const PointPtr& point, const SketchEntity& owner) const;

  // Owners and picking (sketch_manager_picking.cpp)
  SketchEntity get_parent_container(const SketchEntity& entity) const;
  SketchEntity find_entity_at(double u, double v, double tol = 6.0) const;
  // The entity (or dimension) is this very object of the sketch's lists, not a copy or a removed one.
  bool holds(const SketchEntity& entity) const;
  bool holds(const DimensionPtr& dimension) const;

  // Dimensions and distance edits (sketch_manager_dimensions.cpp, sketch_rect_edges.cpp,
  // sketch_distance_measure.cpp, sketch_distance_edit.cpp)
  bool update_rect_dimensions(const RectPtr& rect, double new_width, double new_height);
  bool update_center_rect_dimensions(const CenterRectPtr& crect, double new_width, double new_height);
  // Sets a line's length, at least min_line_length: an edge of a rectangle sets its height (an upright
  // edge) or width; an edge of another shape changes nothing; a free line keeps p1 and moves p2 along
  // the line. False when nothing changed.
  bool update_line_length(const LinePtr& line, double new_length);
  // Sets a circle's radius, at least min_circle_radius. False when nothing changed.
  bool update_circle_radius(const CirclePtr& circle, double new_radius);
  static constexpr double min_line_length = 0.5;
  static constexpr double min_circle_radius = 0.25;  // a 0.5 mm diameter
  // "left", "right", "bottom" or "top"; empty when the line is no edge of that rectangle.
  std::string get_rect_edge_type(const SketchEntity& rect, const SketchEntity& line) const;
  // The rectangle's held sides and sizes: edge kinds, "width" and "height".
  std::set<std::string> get_rect_constrained_edges(const SketchEntity& rect) const;
  // False when a dimension on these entities could move nothing, so that it must be driven.
  bool can_be_driving(const SketchEntity& ent1, const SketchEntity& ent2 = {}) const;
  void recalculate_driven_dimensions();
  // Re-measures one dimension; a pair without a defined distance keeps its value.
  void remeasure(SketchDimension& dim) const;
  DimensionPtr add_dimension(const SketchEntity& entity1, const SketchEntity& entity2 = {}, double value = 0.0,
                             bool is_driven = false, const std::string& dim_type = "distance",
                             std::optional<UV> pos = std::nullopt);
  void remove_dimension(const DimensionPtr& dim);
  DimensionPtr find_dimension_at(double u, double v, double tol = 12.0) const;
  // The distance between two entities, or empty for a pair that has none.
  std::optional<double> measure_distance_between(const SketchEntity& ent1, const SketchEntity& ent2) const;
  // measure_distance_between, with 10.0 for a pair that has no distance.
  double calc_distance_between(const SketchEntity& ent1, const SketchEntity& ent2) const;
  // Moves or resizes geometry so that the two lie target_distance apart; false, with the reason in
  // last_error_message and nothing changed, when it cannot.
  bool constrain_distance_to_edge(const SketchEntity& entity1, const SketchEntity& entity2, double target_distance);

  // Corner fillet (sketch_fillet.cpp); a refusal leaves its sentence in last_error_message.
  bool fillet_corner(double u, double v, double radius = 5.0);
  // A plain arc with a joined end keeps both ends and bulges more or less; one that cannot reach the
  // radius between them is refused.
  bool update_arc_radius(const ArcPtr& arc, double new_radius);

  // Sketch patterns (sketch_patterns.cpp, sketch_pattern_preview.cpp); a refused pattern returns nothing
  // and leaves its sentence in last_error_message.
  std::vector<SketchEntity> get_patternable_entities(const std::vector<SketchEntity>& selected_entities = {}) const;
  std::vector<PatternCopy> create_grid_pattern(const std::vector<SketchEntity>& entities = {}, int count_x = 3,
                                               int count_y = 2, double spacing_x = 25.0, double spacing_y = 25.0,
                                               double angle_deg = 0.0, bool symmetric = false);
  std::vector<PatternCopy> create_linear_pattern(const std::vector<SketchEntity>& entities = {}, int count = 4,
                                                 double spacing = 25.0, double angle_deg = 0.0,
                                                 bool symmetric = false);
  std::vector<PatternCopy> create_circular_pattern(const std::vector<SketchEntity>& entities = {},
                                                   std::optional<UV> center = std::nullopt, int count = 6,
                                                   double total_angle = 360.0, bool rotate_entities = true,
                                                   std::optional<double> center_x = std::nullopt,
                                                   std::optional<double> center_y = std::nullopt,
                                                   std::optional<double> total_angle_deg = std::nullopt);
  // pattern_type is a type text with params, or the parameter map itself (its "pattern_type", else
  // active_tool, gives the type).
  std::vector<PreviewPolyline> compute_pattern_preview(const Value& pattern_type, const Value& params = nullptr,
                                                       const std::vector<SketchEntity>& entities = {}) const;
  std::vector<PreviewPolyline> _entity_to_preview_polylines(const SketchEntity& entity, double du = 0.0,
                                                            double dv = 0.0, std::optional<UV> pivot = std::nullopt,
                                                            double angle_deg = 0.0,
                                                            bool rotate_orientation = true) const;

  // Constraint solving (sketch_manager_solve.cpp): true at once without constraints, else the solver's
  // result over points, lines and constraints. A solution that would change what a driving dimension
  // measures is not taken: false, with the sentence naming that dimension in last_error_message.
  bool solve();

  // Export (sketch_export.cpp)
  Value export_entities_for_feature() const;
  // A "line" record for each free line that no exported record holds (a loose line, a chain of two),
  // so that a finished sketch keeps every line drawn.
  Value unexported_line_records() const;
  bool has_closed_profile() const;

  // Edge projection (sketch_projection.cpp); plane_info is a plane record (origin, x_dir, y_dir).
  std::vector<LinePtr> project_3d_edge(const std::vector<gp_Pnt>& polyline, const Value& plane_info,
                                       const std::string& source_edge_id = {});
  std::vector<LinePtr> project_3d_edge(const Polyline& polyline, const Value& plane_info,
                                       const std::string& source_edge_id = {});
  // Samples the edge (2 points when straight, 16 when curved) and projects the polyline; an edge
  // without a usable curve adds nothing.
  std::vector<LinePtr> project_3d_edge(const TopoDS_Edge& edge, const Value& plane_info,
                                       const std::string& source_edge_id = {});

 private:
  friend class SketchManagerProbe;  // tests/sketcher: reads the composite depth

  int _composite_depth = 0;  // open CompositeEdits; above zero no step records a snapshot

  bool reverse_history_entry(const HistoryEntry& entry);
  bool reverse_fillet(const FilletHistory& fillet);
};

}  // namespace corvalen
