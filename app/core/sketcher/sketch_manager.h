#pragma once
// The sketch being edited: entity lists, creators, snapping, picking and undo/redo.
// Operations are split by topic, each block defined in its own sketch_manager_<topic>.cpp
// (or sketch_export.cpp / sketch_projection.cpp).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include "core/sketcher/sketch_lists.h"
#include "core/tessellation/mesh_data.h"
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
  std::string active_tool = "rect";
  PointPtr temp_start_point;  // pending first click of a two-click tool
  std::vector<SketchSnapshot> undo_stack;
  std::vector<SketchSnapshot> redo_stack;
  int _composite_depth = 0;
  std::string last_error_message;
  std::optional<UV> last_translation;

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
  bool undo();
  bool redo();
  void reset();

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

  // Owners and picking (sketch_manager_picking.cpp)
  SketchEntity get_parent_container(const SketchEntity& entity) const;
  SketchEntity find_entity_at(double u, double v, double tol = 6.0) const;

  // Dimensions and distance edits (sketch_manager_dimensions.cpp)
  double calc_distance_between(const SketchEntity& ent1, const SketchEntity& ent2) const;

  // Export (sketch_export.cpp)
  Value export_entities_for_feature() const;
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
  bool reverse_history_entry(const HistoryEntry& entry);
  bool reverse_fillet(const FilletHistory& fillet);
};

}  // namespace corvalen
