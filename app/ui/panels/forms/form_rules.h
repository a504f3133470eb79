#pragma once
// The inspector forms' decisions and texts as plain functions: choice codes, slider positions,
// the extrude sign rule, rounding of face positions, card texts and the plane chooser groups.
#include <optional>
#include <span>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/value.h"

namespace corvalen::ui {

// A combo item and the code a parameter map stores for it.
struct ChoiceCode {
  const char* text;
  const char* code;
};

inline constexpr ChoiceCode REVOLVE_AXES[] = {
    {"Z Axis (Vertical)", "Z"}, {"X Axis (Horizontal)", "X"}, {"Y Axis", "Y"}};
inline constexpr ChoiceCode HOLE_AXES[] = {{"Z Axis (Top)", "Z"}, {"X Axis", "X"}, {"Y Axis", "Y"}};
inline constexpr ChoiceCode MIRROR_PLANES[] = {{"YZ Plane", "YZ"}, {"XZ Plane", "XZ"}, {"XY Plane", "XY"}};
inline constexpr ChoiceCode EMBOSS_EFFECTS[] = {{"Raise (Emboss outward)", "Raise"},
                                                {"Deboss (Engrave inward)", "Deboss"}};
inline constexpr ChoiceCode EDGE_SCOPES[] = {{"Selected Edges", "selected"},
                                             {"All Edges", "all"},
                                             {"Vertical Edges Only", "vertical"},
                                             {"Horizontal Edges Only", "horizontal"}};

QStringList choice_texts(std::span<const ChoiceCode> table);
// The code of `text`, or the first row's code for a text not in the table.
QString code_for_text(std::span<const ChoiceCode> table, const QString& text);
// The item text of `code`, or nullopt.
std::optional<QString> text_for_code(std::span<const ChoiceCode> table, const QString& code);

// Emboss: "Raise" when the effect text contains "Raise", else "Deboss".
QString emboss_type_for_text(const QString& text);
// Fillet and chamfer scope: "all", "vertical" and "horizontal" pick their items, anything else
// "Selected Edges"; the map's code of a combo text is "all" for any text outside the table.
QString edge_scope_text_for_code(const QString& code);
QString edge_scope_code_for_text(const QString& text);

// A slider position for `value`: held within lo..hi, then truncated toward zero.
int slider_position(double value, int lo, int hi);

// The extrude sign rule: negative turns "Join" into "Cut", positive turns "Cut" into "Join".
QString operation_after_sign(const QString& operation, double distance);

// Rounds to two decimals with exact halves going to the even neighbour.
double round_to_cents(double value);

// Pattern type combo index to tool name, tool name to index, and the form title.
QString pattern_tool_for_index(int index);
int pattern_index_for_tool(const QString& tool);
QString pattern_title(const QString& tool);

// Card texts (rich text); descriptions from a file are escaped.
QString edge_selection_text(int count);
QString shell_face_text(std::optional<int> face_index, const QString& desc);
QString hole_surface_text(bool has_origin, std::optional<int> face_index, const QString& desc);
QString pattern_selection_text(int selected, int total);

inline constexpr const char* EDGE_SELECTION_REFUSAL =
    "Please click at least one edge in the 3D viewport to select it, or change Edge Scope to 'All Edges'.";

// The sketch-plane chooser's three groups, each in the given order.
struct PlaneGroups {
  std::vector<Value> origin;
  std::vector<Value> construction;
  std::vector<Value> surface;
};
PlaneGroups group_plane_records(const std::vector<Value>& records);

}  // namespace corvalen::ui
