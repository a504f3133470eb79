#pragma once
// The values a new form starts with where they differ from the core's parameter defaults, by design.
// The extrude's and the hole's builders also take theirs for a key the confirmed map lacks; the fillet and
// chamfer sizes are always sent, and a plane map without a distance is the core's offset.
namespace corvalen::ui {

// A new extrude joins the body it grows from (the core's default makes a new body).
inline constexpr const char* EXTRUDE_FORM_OPERATION = "Join";
// A new countersink starts wider than the core's 16 mm (the core's default suits a counterbore).
inline constexpr double HOLE_FORM_CSINK_DIAMETER = 18.0;
// The edge forms open with sizes of their own, not the core's defaults.
inline constexpr double FILLET_FORM_RADIUS = 3.0;
inline constexpr double CHAMFER_FORM_LENGTH = 2.0;
// The midplane form opens with a span of its own, not the core's offset distance.
inline constexpr double MIDPLANE_FORM_SPAN = 50.0;

}  // namespace corvalen::ui
