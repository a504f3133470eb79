#pragma once
// The widgets of the open inspector form, by role. Several forms share a field name; a field is
// null until a form that makes it opens, and again once the body is cleared for another form.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

namespace corvalen::ui {

struct FormFields {
  // Profile and body forms
  QPointer<QComboBox> combo_sketch, combo_body, combo_op, combo_axis, combo_prof_sketch, combo_path_sketch,
      combo_loft_p1, combo_loft_p2, combo_emboss_type, combo_edges, combo_plane, combo_ref_plane;
  QPointer<QDoubleSpinBox> spin_dist, spin_angle, spin_thickness, spin_depth, spin_l, spin_w, spin_h, spin_r,
      spin_radius, spin_dx, spin_dy, spin_dz, spin_rx, spin_ry, spin_rz, spin_scale_factor, spin_plane_dist,
      spin_plane_angle;
  QPointer<QSlider> slider_dist, slider_radius;
  QPointer<QCheckBox> chk_symmetric, chk_ruled, chk_open_top, chk_join, chk_copy;
  QPointer<QFrame> edge_status_card, shell_face_card;
  QPointer<QLabel> lbl_selected_edges, lbl_fillet_warning, lbl_shell_face;
  QPointer<QPushButton> btn_clear_edges;

  // Hole form
  QPointer<QFrame> hole_surf_card;
  QPointer<QLabel> lbl_hole_surface;
  QPointer<QComboBox> combo_hole_sketch, combo_hole_type, combo_thread_size;
  QPointer<QWidget> cbore_container, csink_container, thread_container;
  QPointer<QDoubleSpinBox> spin_cbore_dia, spin_cbore_depth, spin_csink_dia, spin_csink_angle, spin_thread_pitch,
      spin_diameter, spin_cx, spin_cy;
  QPointer<QCheckBox> chk_threaded, chk_thread_modeled, chk_through_all;

  // Pattern form
  QPointer<QComboBox> combo_pattern_type;
  QPointer<QFrame> pattern_sel_card;
  QPointer<QLabel> lbl_pattern_selection, lbl_pat_count_caption, lbl_pat_spacing_caption;
  QPointer<QWidget> grid_pattern_container, circular_pattern_container;
  QPointer<QSpinBox> spin_pat_count_x, spin_pat_count_y, spin_pat_circ_count;
  QPointer<QDoubleSpinBox> spin_pat_spacing_x, spin_pat_spacing_y, spin_pat_grid_angle, spin_pat_total_angle,
      spin_pat_center_x, spin_pat_center_y;
  QPointer<QPushButton> btn_pick_pat_center;
  QPointer<QCheckBox> chk_pat_symmetric, chk_pat_rotate_entities;
};

}  // namespace corvalen::ui

namespace corvalen::ui {

// Null-safe reads of a form widget: a field that is unset or cleared gives the fallback.
inline double value_or(const QPointer<QDoubleSpinBox>& box, double fallback) {
  return box ? box->value() : fallback;
}
inline int value_or(const QPointer<QSpinBox>& box, int fallback) { return box ? box->value() : fallback; }
inline bool checked_or(const QPointer<QCheckBox>& check, bool fallback) {
  return check ? check->isChecked() : fallback;
}
inline QString text_or(const QPointer<QComboBox>& combo, const QString& fallback = {}) {
  return combo ? combo->currentText() : fallback;
}

}  // namespace corvalen::ui
