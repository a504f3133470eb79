// Box and cylinder primitives, the three construction-plane forms and the sketch-plane chooser.
#include <QVBoxLayout>

#include "ui/panels/feature_inspector_panel.h"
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
  begin_form(QStringLiteral("box"), QStringLiteral("BOX"), QStringLiteral("PRIMITIVE"), params);
  const auto build = [this](const QString& caption, QPointer<QDoubleSpinBox>& field, const char* key,
                            double fallback) {
    add_caption(caption);
    field = make_double_box(PRIMITIVE_RANGE, seeded_number(key, fallback), QStringLiteral(" mm"));
    watch(field, key);
    add_widget(field);
  };
  build(QStringLiteral("Length (X):"), spin_l, "length", 40.0);
  build(QStringLiteral("Width (Y):"), spin_w, "width", 30.0);
  build(QStringLiteral("Height (Z):"), spin_h, "height", 20.0);
  end_form();
}

void FeatureInspectorPanel::show_cylinder(const Value& params) {
  begin_form(QStringLiteral("cylinder"), QStringLiteral("CYLINDER"), QStringLiteral("PRIMITIVE"), params);
  add_caption(QStringLiteral("Radius:"));
  spin_r = make_double_box(PRIMITIVE_RANGE, seeded_number("radius", 15.0), QStringLiteral(" mm"));
  watch(spin_r, "radius");
  add_widget(spin_r);
  add_caption(QStringLiteral("Height:"));
  spin_h = make_double_box(PRIMITIVE_RANGE, seeded_number("height", 30.0), QStringLiteral(" mm"));
  watch(spin_h, "height");
  add_widget(spin_h);
  end_form();
}

void FeatureInspectorPanel::build_plane_form(const QString& tool, const QString& title,
                                             const QStringList& references, const Value& params) {
  begin_form(tool, title, QStringLiteral("CONSTRUCT"), params);
  const bool angle = tool == QLatin1String("angle_plane");
  const bool midplane = tool == QLatin1String("midplane");
  add_caption(angle ? QStringLiteral("Reference Plane:") : QStringLiteral("Reference Plane / Surface:"));
  combo_ref_plane = make_combo(references);
  seed_name_combo(combo_ref_plane, "reference_plane", 0);
  watch(combo_ref_plane, "reference_plane");
  add_widget(combo_ref_plane);
  if (angle) {
    add_caption(QStringLiteral("Angle:"));
    spin_plane_angle = make_double_box({-360, 360}, seeded_number("angle", 45.0), QStringLiteral(" °"));
    watch(spin_plane_angle, "angle");
    add_widget(spin_plane_angle);
  } else {
    add_caption(midplane ? QStringLiteral("Span Distance:") : QStringLiteral("Offset Distance:"));
    spin_plane_dist = midplane ? make_double_box({0.1, 2000}, seeded_number("distance", 50.0), QStringLiteral(" mm"))
                               : make_double_box({-2000, 2000}, seeded_number("distance", 25.0), QStringLiteral(" mm"));
    watch(spin_plane_dist, "distance");
    add_widget(spin_plane_dist);
  }
  end_form();
}

void FeatureInspectorPanel::show_offset_plane(const QStringList& references, const Value& params) {
  build_plane_form(QStringLiteral("offset_plane"), QStringLiteral("OFFSET PLANE"), references, params);
}

void FeatureInspectorPanel::show_angle_plane(const QStringList& references, const Value& params) {
  build_plane_form(QStringLiteral("angle_plane"), QStringLiteral("PLANE AT ANGLE"), references, params);
}

void FeatureInspectorPanel::show_midplane(const QStringList& references, const Value& params) {
  build_plane_form(QStringLiteral("midplane"), QStringLiteral("MIDPLANE"), references, params);
}

Value FeatureInspectorPanel::gather_construction_tool() const {
  Value map = Value::object();
  const QString& t = current_tool;
  if (t == QLatin1String("box")) {
    put(map, "length", value_or(spin_l, 40.0));
    put(map, "width", value_or(spin_w, 30.0));
    put(map, "height", value_or(spin_h, 20.0));
    return map;
  }
  if (t == QLatin1String("cylinder")) {
    put(map, "radius", value_or(spin_r, 15.0));
    put(map, "height", value_or(spin_h, 30.0));
    return map;
  }
  const char* type = t == QLatin1String("angle_plane") ? "angle" : t == QLatin1String("midplane") ? "midplane" : "offset";
  map["plane_type"] = type;
  put(map, "reference_plane", text_value(text_or(combo_ref_plane)));
  if (t == QLatin1String("angle_plane"))
    put(map, "angle", value_or(spin_plane_angle, 45.0));
  else
    put(map, "distance", value_or(spin_plane_dist, t == QLatin1String("midplane") ? 50.0 : 25.0));
  return map;
}

void FeatureInspectorPanel::show_plane_selector(const std::vector<Value>& planes) {
  begin_form(QStringLiteral("select_plane"), QStringLiteral("SKETCH PLANE"), QStringLiteral("SELECT"), Value(),
             false);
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
      auto* card = new QPushButton(stored_text(record, "display_name").value_or(QString()));
      card->setProperty("class", QStringLiteral("PlaneOptionBtn"));
      connect(card, &QPushButton::clicked, this, [this, record] {
        hide();
        emit plane_selected(record);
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
