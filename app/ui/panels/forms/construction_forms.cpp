// Box and cylinder primitives, the three construction-plane forms and the sketch-plane chooser.
#include <QVBoxLayout>

#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "ui/look/eliding_button.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/panels/forms/form_defaults.h"
#include "ui/panels/forms/form_rows.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

// The positive minimum rules out primitives with a zero or negative dimension.
constexpr BoxRange PRIMITIVE_RANGE{0.1, 5000};
constexpr const char* GROUP_CAPTION_STYLE =
    "color: #00b4d8; font-size: 8.5pt; font-weight: bold; margin-top: %1px;";

// The margin replaces %1 in the style, so 10 gives "margin-top: 10px". The label has no parent
// until it is added to a layout.
QLabel* make_group_caption(const QString& text, int margin_top) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString::fromUtf8(GROUP_CAPTION_STYLE).arg(margin_top));
  return label;
}

const std::vector<FormRow>& box_rows() {
  using P = BoxParams;
  static const std::vector<FormRow> rows = {
      number_row(&P::length, QStringLiteral("Length (X):"), PRIMITIVE_RANGE, MM).kept_in(&FormFields::spin_l),
      number_row(&P::width, QStringLiteral("Width (Y):"), PRIMITIVE_RANGE, MM).kept_in(&FormFields::spin_w),
      number_row(&P::height, QStringLiteral("Height (Z):"), PRIMITIVE_RANGE, MM).kept_in(&FormFields::spin_h),
  };
  return rows;
}

const std::vector<FormRow>& cylinder_rows() {
  using P = CylinderParams;
  // The height uses spin_h, as in the box form; sharing it works because one form is open at a
  // time.
  static const std::vector<FormRow> rows = {
      number_row(&P::radius, QStringLiteral("Radius:"), PRIMITIVE_RANGE, MM).kept_in(&FormFields::spin_r),
      number_row(&P::height, QStringLiteral("Height:"), PRIMITIVE_RANGE, MM).kept_in(&FormFields::spin_h),
  };
  return rows;
}

// The reference combo and the one number each plane form shows.
const std::vector<FormRow>& plane_rows(Tool tool) {
  using P = PlaneParams;
  // The three forms differ in caption only; key and combo field are the same, so
  // select_reference_plane works for each of them.
  const auto reference = [](const char* caption) {
    return name_row(&P::reference_plane, QString::fromUtf8(caption)).kept_in(&FormFields::combo_ref_plane);
  };
  static const std::vector<FormRow> angle = {
      reference("Reference Plane:"),
      number_row(&P::angle, QStringLiteral("Angle:"), {-360, 360}, QStringLiteral(" °"))
          .kept_in(&FormFields::spin_plane_angle),
  };
  // Shares the distance key and box field with the offset form, but under other limits: a span
  // starts at 0.1, while an offset may be negative to go to the other side of the reference.
  static const std::vector<FormRow> midplane = {
      reference("Reference Plane / Surface:"),
      number_row(&P::distance, QStringLiteral("Span Distance:"), {0.1, 2000}, MM)
          .starting_at(MIDPLANE_FORM_SPAN)
          .kept_in(&FormFields::spin_plane_dist),
  };
  static const std::vector<FormRow> offset = {
      reference("Reference Plane / Surface:"),
      number_row(&P::distance, QStringLiteral("Offset Distance:"), {-2000, 2000}, MM)
          .kept_in(&FormFields::spin_plane_dist),
  };
  // Any tool other than angle and midplane gets the offset rows. gather_plane chooses the type
  // text by the same rule, and the two must stay in step.
  return tool == Tool::angle_plane ? angle : tool == Tool::midplane ? midplane : offset;
}

}  // namespace

void FeatureInspectorPanel::show_box(const Value& params) {
  show_fields(Tool::box, QStringLiteral("PRIMITIVE"), box_rows(), params);
}

void FeatureInspectorPanel::show_cylinder(const Value& params) {
  show_fields(Tool::cylinder, QStringLiteral("PRIMITIVE"), cylinder_rows(), params);
}

void FeatureInspectorPanel::build_plane_form(Tool tool, const QStringList& references, const Value& params) {
  begin_form(tool, QStringLiteral("CONSTRUCT"), params, &FeatureInspectorPanel::gather_plane);
  add_fields(plane_rows(tool), references);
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

// Does nothing while no plane form is open.
void FeatureInspectorPanel::select_reference_plane(const QString& name) {
  if (combo_ref_plane) combo_ref_plane->setCurrentIndex(ensure_item(combo_ref_plane, name));
}

Value FeatureInspectorPanel::gather_plane() const {
  Value map = Value::object();
  const Tool t = tool_;
  const char* type = t == Tool::angle_plane ? "angle" : t == Tool::midplane ? "midplane" : "offset";
  // Written directly and not through put, so the type follows the current tool even when the
  // stored map holds another one.
  map[std::string(key_of(&PlaneParams::plane_type))] = type;
  // Picks the rows by tool_, which therefore has to match the form that build_plane_form laid out.
  put_fields(map, plane_rows(t));
  return map;
}

// Has no map builder and no footer because there is nothing to confirm: clicking a card is the
// answer, and it sends that plane's whole record.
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
      // Eliding in the middle keeps both ends of a long name readable. A record without a display
      // name still gets a card, with empty text.
      auto* card = new ElidingButton(stored_text(record, "display_name").value_or(QString()), nullptr, Qt::ElideMiddle);
      // Matches the QPushButton.PlaneOptionBtn rules of the panel's sheet. It is set before the
      // card is shown, since Qt does not restyle a widget by itself when a dynamic property
      // changes later.
      card->setProperty("class", QStringLiteral("PlaneOptionBtn"));
      // The record is captured by value because the grouped lists are local and gone by the time
      // of a click.
      connect(card, &QPushButton::clicked, this, [this, record] {
        // Hiding comes first: a receiver may open another form in this panel in response to the
        // signal, and hiding afterwards would close that one.
        hide();
        Q_EMIT plane_selected(record);
      });
      add_widget(card);
    }
  };
  // The origin caption is always shown; the two groups below appear only when they have records,
  // so no caption stands over an empty list.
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
