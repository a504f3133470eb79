// The viewport's in-canvas sketch editor: the canvas frame step, the sketch picks and dimension
// annotations over the last frame's projection, the tool clicks and the dimension entry frame.
#include <QPainter>

#include "ui/viewport/dimension_annotations.h"
#include "ui/viewport/dimension_entry_frame.h"
#include "ui/viewport/driven_dimension_prompt.h"
#include "ui/viewport/sketch_canvas_renderer.h"
#include "ui/viewport/sketch_picking.h"
#include "ui/viewport/sketch_tool_clicks.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

constexpr const char* refused_dimension_title = "Cannot Set Dimension";
constexpr const char* reduced_radius_title = "Fillet Radius Reduced";

// Both functions hold the viewport by reference, so the result must not outlive it. The callers
// below build it for a single call. The first function may return no point; the second always
// returns coordinates.
SketchScreen screen_of(const Viewport3D& viewport) {
  return {[&viewport](const UV& p) { return viewport.plane_uv_to_screen(p.u, p.v); },
          [&viewport](const QPointF& s) { return viewport.screen_to_plane_coords(s.x(), s.y()); }};
}

// Gives the tool click code its access to the viewport through the SketchClickHost interface:
// picks are forwarded to the viewport's methods, and results go out as the viewport's signals. It
// owns nothing and lives for one click on the stack of handle_sketch_click, so it must not be
// stored.
class ViewportClickHost final : public SketchClickHost {
 public:
  ViewportClickHost(Viewport3D& viewport, const Document* document, DimensionHUDOverlay& entry_frame)
      : viewport_(viewport), document_(document), entry_frame_(entry_frame) {}

  SketchEntity pick_sketch_entity(const QPoint& pos) override {
    return viewport_.pick_sketch_entity_at_screen(pos.x(), pos.y());
  }
  DimensionPtr pick_dimension(const QPoint& pos) override {
    return viewport_.pick_dimension_at_screen(pos.x(), pos.y());
  }
  std::optional<std::pair<std::string, int>> pick_edge(const QPoint& pos) override {
    const std::optional<EdgeRef> edge = viewport_.pick_edge_at_screen(pos.x(), pos.y());
    if (!edge) return std::nullopt;
    // The pair holds exactly what edge_polyline needs to look the same edge up again.
    return std::pair{edge->body_name, edge->edge_idx};
  }
  // Each lookup depends on the one before, so a missing document, an unknown body and an unknown
  // edge index all end in the same empty result. The polyline is returned as a copy and stays
  // valid if the mesh changes later.
  std::optional<Polyline> edge_polyline(const std::string& body, int edge_index) override {
    const MeshData* mesh = document_ ? document_->body_meshes.find(body) : nullptr;
    const EdgeInfo* edge = mesh ? find_edge_info(*mesh, edge_index) : nullptr;
    if (!edge) return std::nullopt;
    return edge->polyline;
  }
  bool prompt_over_constrained() override { return prompt_over_constrained_dimension(&viewport_); }
  DimensionHUDOverlay& entry_frame() override { return entry_frame_; }
  void coords_changed(double u, double v) override { Q_EMIT viewport_.coords_changed(u, v); }
  void dimension_edit_requested(const SketchEntity& entity) override {
    Q_EMIT viewport_.dimension_edit_requested(entity);
  }
  void sketch_error_occurred(const QString& title, const QString& message) override {
    Q_EMIT viewport_.sketch_error_occurred(title, message);
  }
  void click_note(const QString& message) override { Q_EMIT viewport_.sketch_note(message); }
  void pattern_selection_changed(int selected, int total) override {
    Q_EMIT viewport_.pattern_selection_changed(selected, total);
  }
  void pattern_center_picked(double u, double v) override { Q_EMIT viewport_.pattern_center_picked(u, v); }

 private:
  Viewport3D& viewport_;
  // May be null when no document is open; edge_polyline checks for it.
  const Document* document_;
  DimensionHUDOverlay& entry_frame_;
};

}  // namespace

// Must run before the first sketch click, because handle_sketch_click dereferences the frame.
// Hiding and opening the entry check for it and do nothing to a frame that does not exist yet.
void Viewport3D::create_dimension_entry() {
  // The viewport is the Qt parent and deletes the frame along with itself.
  dimension_hud_ = new DimensionHUDOverlay(this);
  connect(dimension_hud_, &DimensionHUDOverlay::applied, this, &Viewport3D::_on_dimension_applied);
  // Refused and reduced edits share one signal, and only the title tells a receiver which of the
  // two happened.
  connect(dimension_hud_, &DimensionHUDOverlay::edit_refused, this,
          [this](const QString& message) { Q_EMIT sketch_error_occurred(refused_dimension_title, message); });
  connect(dimension_hud_, &DimensionHUDOverlay::edit_reduced, this,
          [this](const QString& message) { Q_EMIT sketch_error_occurred(reduced_radius_title, message); });
}

// Fills a new state from the session on every call, so a change to the session shows up in the
// next frame without further notice. It needs a manager and may run only once a sketch has been
// entered.
void Viewport3D::render_sketch_canvas() {
  SketchCanvasState state{*sketch_.sketch_manager};
  // The record is asked for its key only if it is an object, since a null record has no keys to
  // read.
  state.plane_is_surface =
      sketch_.active_plane_info.is_object() && truthy(sketch_.active_plane_info.value("is_surface", Value()));
  state.snapped_uv = sketch_.snapped_uv;
  state.dimension_hovered_entity = sketch_.dimension_hovered_entity;
  state.hovered_sketch_entity = sketch_.hovered_sketch_entity;
  state.dimension_first_entity = sketch_.dimension_first_entity;
  state.dimension_second_entity = sketch_.dimension_second_entity;
  state.pattern_selected_entities = sketch_.pattern_selected_entities;
  state.pattern_preview_params = sketch_.pattern_preview_params;
  ui::render_sketch_canvas(state, sketch_.active_plane_info);
}

void Viewport3D::_paint_sketch_dimensions(QPainter& painter, const QRectF& label_area) const {
  // Before the first sketch there is no manager and so nothing to paint. This does not test for
  // sketch mode, as the manager outlives exit_sketch_mode.
  if (!sketch_.sketch_manager) return;
  ui::_paint_sketch_dimensions(painter, *sketch_.sketch_manager, screen_of(*this),
                               {sketch_.dimension_first_entity, sketch_.dimension_second_entity,
                                sketch_.dimension_placement_active, sketch_.snapped_uv},
                               label_area);
}

void Viewport3D::handle_sketch_click(std::optional<double> u, std::optional<double> v) {
  // The stored point changes only if both coordinates are given. With u = 5 and no v, the click
  // uses the last snapped point whole, rather than mixing a new u with an old v.
  if (u && v) sketch_.snapped_uv = {*u, *v};
  // The values are matched by position, so their order must follow the member order of
  // SketchClickState. Adding or moving a member there means changing this list as well.
  SketchClickState state{*sketch_.sketch_manager,
                         sketch_.active_plane_info,
                         sketch_.snapped_uv,
                         camera_.last_mouse_pos,
                         sketch_.dimension_first_entity,
                         sketch_.dimension_second_entity,
                         sketch_.dimension_placement_active,
                         sketch_.pattern_selected_entities,
                         sketch_.pattern_picking_center};
  ViewportClickHost host(*this, document_, *dimension_hud_);
  ui::handle_sketch_click(state, host);
}

// The sketch is compared with the cursor through screen_of, so the result depends on the last
// drawn frame, just like the face and edge picks. A sketch manager must exist.
SketchEntity Viewport3D::pick_sketch_entity_at_screen(double x, double y, double tol_px) const {
  return ui::pick_sketch_entity_at_screen(*sketch_.sketch_manager, screen_of(*this), {x, y}, tol_px);
}

DimensionPtr Viewport3D::pick_dimension_at_screen(double x, double y, double tol_px) const {
  return ui::pick_dimension_at_screen(*sketch_.sketch_manager, screen_of(*this), {x, y}, tol_px);
}

// clear_sketch_handles ends here, so this can be called when no entry was ever opened. The repaint
// is requested either way, and clear_sketch_handles relies on it instead of asking itself.
void Viewport3D::hide_dimension_entry() {
  if (dimension_hud_) dimension_hud_->release_sketch();
  update();
}

void Viewport3D::open_dimension_entry(const DimensionPtr& dimension, const QPoint& pos) {
  // The entry frame works on the current manager, so it has to be released through
  // hide_dimension_entry before that manager is replaced.
  if (dimension_hud_) dimension_hud_->show_for_dimension(dimension, *sketch_.sketch_manager, pos);
}

}  // namespace corvalen::ui
