// Box and cylinder primitives, the three construction-plane forms and the sketch-plane chooser.
#include <QVBoxLayout>

#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "ui/look/eliding_button.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

constexpr BoxRange PRIMITIVE_RANGE{0.1, 5000};
constexpr const char* GROUP_CAPTION_STYLE =
    "color: #00b4d8; font-size: 8.5pt; font-weight: bold; margin-top: %1px;";

QLabel* make_group_caption(const QString& text, int margin_top) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString::fromUtf8(GROUP_CAPTION_STYLE).arg(margin_top));
  return label;
}

}  // namespace

void FeatureInspectorPanel::show_box(const Value& params) {
  begin_form(Tool::box, QStringLiteral("PRIMITIVE"), params,
             &FeatureInspectorPanel::gather_box);
  const BoxParams defaults;
  const QString mm = QStringLiteral(" mm");
  spin_l = add_number(QStringLiteral("Length (X):"), "length", PRIMITIVE_RANGE, defaults.length, mm);
  spin_w = add_number(QStringLiteral("Width (Y):"), "width", PRIMITIVE_RANGE, defaults.width, mm);
  spin_h = add_number(QStringLiteral("Height (Z):"), "height", PRIMITIVE_RANGE, defaults.height, mm);
  end_form();
}

void FeatureInspectorPanel::show_cylinder(const Value& params) {
  begin_form(Tool::cylinder, QStringLiteral("PRIMITIVE"), params,
             &FeatureInspectorPanel::gather_cylinder);
  const CylinderParams defaults;
  spin_r = add_number(QStringLiteral("Radius:"), "radius", PRIMITIVE_RANGE, defaults.radius, QStringLiteral(" mm"));
  spin_h = add_number(QStringLiteral("Height:"), "height", PRIMITIVE_RANGE, defaults.height, QStringLiteral(" mm"));
  end_form();
}

void FeatureInspectorPanel::build_plane_form(Tool tool, const QStringList& references, const Value& params) {
  begin_form(tool, QStringLiteral("CONSTRUCT"), params, &FeatureInspectorPanel::gather_plane);
  const PlaneParams defaults;
  const bool angle = tool == Tool::angle_plane;
  const bool midplane = tool == Tool::midplane;
  add_caption(angle ? QStringLiteral("Reference Plane:") : QStringLiteral("Reference Plane / Surface:"));
  combo_ref_plane = make_combo(references);
  seed_name_combo(combo_ref_plane, "reference_plane", 0);
  watch(combo_ref_plane, "reference_plane");
  add_widget(combo_ref_plane);
  if (angle)
    spin_plane_angle = add_number(QStringLiteral("Angle:"), "angle", {-360, 360}, defaults.angle,
                                  QStringLiteral(" °"));
  else if (midplane)
    spin_plane_dist = add_number(QStringLiteral("Span Distance:"), "distance", {0.1, 2000}, MIDPLANE_FORM_SPAN,
                                 QStringLiteral(" mm"));
  else
    spin_plane_dist =
        add_number(QStringLiteral("Offset Distance:"), "distance", {-2000, 2000}, defaults.distance,
                                 QStringLiteral(" mm"));
  end_form();
}

void FeatureInspectorPanel::show_offset_plane(const QStringList& references, const Value& params) {
  build_plane_form(Tool::offset_plane, references, params);
}

void FeatureInspectorPanel::show_angle_plane(const QStringList& references, const Value& params) {
  build_plane_form(Tool::angle_plane, references, params);
}

void FeatureInspectorPanel::show_midplane(const QStringList& references, const Value& params) {
  build_plane_form(Tool::midplane, references, params);
}

Value FeatureInspectorPanel::gather_box() const {
  const BoxParams defaults;
  Value map = Value::object();
  put(map, "length", value_or(spin_l, defaults.length));
  put(map, "width", value_or(spin_w, defaults.width));
  put(map, "height", value_or(spin_h, defaults.height));
  return map;
}

Value FeatureInspectorPanel::gather_cylinder() const {
  const CylinderParams defaults;
  Value map = Value::object();
  put(map, "radius", value_or(spin_r, defaults.radius));
  put(map, "height", value_or(spin_h, defaults.height));
  return map;
}

Value FeatureInspectorPanel::gather_plane() const {
  const PlaneParams defaults;
  Value map = Value::object();
  const Tool t = current_tool;
  const char* type = t == Tool::angle_plane ? "angle" : t == Tool::midplane ? "midplane" : "offset";
  map["plane_type"] = type;
  put(map, "reference_plane", text_value(text_or(combo_ref_plane)));
  if (t == Tool::angle_plane)
    put(map, "angle", value_or(spin_plane_angle, defaults.angle));
  else
    put(map, "distance", value_or(spin_plane_dist, t == Tool::midplane ? MIDPLANE_FORM_SPAN : defaults.distance));
  return map;
}

void FeatureInspectorPanel::show_plane_selector(const std::vector<Value>& planes) {
  begin_form(Tool::select_plane, QStringLiteral("SELECT"), Value(),
             nullptr, false);
  auto* hint = new QLabel(QStringLiteral(
      "🖱 <b>Click any surface directly on a 3D model</b> with your mouse to start sketching!<br><br>"
      "Or choose an origin plane below:"));
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::RichText);
  hint->setStyleSheet(QStringLiteral("color: #e2e4ec; font-size: 9.5pt; line-height: 1.4;"));
  add_widget(hint);

  const PlaneGroups groups = group_plane_records(planes);
  const auto add_cards = [this](const std::vector<Value>& records) {
    for (const Value& record : records) {
      auto* card = new ElidingButton(stored_text(record, "display_name").value_or(QString()), nullptr, Qt::ElideMiddle);
      card->setProperty("class", QStringLiteral("PlaneOptionBtn"));
      connect(card, &QPushButton::clicked, this, [this, record] {
        hide();
        Q_EMIT plane_selected(record);
      });
      add_widget(card);
    }
  };
  add_widget(make_group_caption(QStringLiteral("ORIGIN PLANES"), 6));
  add_cards(groups.origin);
  if (!groups.construction.empty()) {
    add_widget(make_group_caption(QStringLiteral("CONSTRUCTION PLANES"), 10));
    add_cards(groups.construction);
  }
  if (!groups.surface.empty()) {
    add_widget(make_group_caption(QStringLiteral("BODY PLANAR SURFACES"), 10));
    add_cards(groups.surface);
  }
  end_form();
}

}  // namespace corvalen::ui
