/*
 * Holds the stateless rules that turn stored parameter codes into what the forms display, and back
 * again. Choice tables are walked in row order, so a lookup takes the first match, and an unknown
 * text or code falls to a default or to nullopt instead of failing. The card texts choose between
 * a prompt and a confirmation from what has been picked, and return rich text. No widget is
 * touched here: callers pass plain values in and show the results themselves.
 */
#include "ui/panels/forms/form_rules.h"

#include <algorithm>
#include <cmath>

#include "core/value.h"
#include "ui/pattern_kinds.h"

namespace corvalen::ui {

// Keeps the table's order, so item n of a combo filled from this list is row n of the table.
QStringList choice_texts(std::span<const ChoiceCode> table) {
  QStringList texts;
  for (const ChoiceCode& row : table) texts << QString::fromUtf8(row.text);
  return texts;
}

// The fallback reads table.front(), so the table must not be empty. With HOLE_AXES, "X Axis" gives
// "X" and an unknown text gives "Z".
QString code_for_text(std::span<const ChoiceCode> table, const QString& text) {
  for (const ChoiceCode& row : table)
    if (text == QString::fromUtf8(row.text)) return QString::fromUtf8(row.code);
  return QString::fromUtf8(table.front().code);
}

std::optional<QString> text_for_code(std::span<const ChoiceCode> table, const QString& code) {
  for (const ChoiceCode& row : table)
    if (code == QString::fromUtf8(row.code)) return QString::fromUtf8(row.text);
  return std::nullopt;
}

// A case-sensitive part match, so the item "Raise (Emboss outward)" and the bare code "Raise" both
// give "Raise"; an empty text gives "Deboss".
QString emboss_type_for_text(const QString& text) {
  return text.contains(QStringLiteral("Raise")) ? QStringLiteral("Raise") : QStringLiteral("Deboss");
}

// The fallback is row 0, so "Selected Edges" must stay first in EDGE_SCOPES.
QString edge_scope_text_for_code(const QString& code) {
  return text_for_code(EDGE_SCOPES, code).value_or(QString::fromUtf8(EDGE_SCOPES[0].text));
}

// Walks the table itself because code_for_text would fall back to the first row's "selected",
// while an unknown text has to give "all" here.
QString edge_scope_code_for_text(const QString& text) {
  for (const ChoiceCode& row : EDGE_SCOPES)
    if (text == QString::fromUtf8(row.text)) return QString::fromUtf8(row.code);
  return QStringLiteral("all");
}

// Clamping before the cast keeps a huge value from overflowing int; lo must not exceed hi. In
// 1..100, 7.9 gives 7 and 150 gives 100.
int slider_position(double value, int lo, int hi) {
  return static_cast<int>(std::trunc(std::clamp(value, double(lo), double(hi))));
}

// A distance of 0 and operations other than these two pass through unchanged. "Join" at -5 becomes
// "Cut", and back at 5 it becomes "Join" again.
QString operation_after_sign(const QString& operation, double distance) {
  if (distance < 0 && operation == QLatin1String("Join")) return QStringLiteral("Cut");
  if (distance > 0 && operation == QLatin1String("Cut")) return QStringLiteral("Join");
  return operation;
}

// nearbyint follows the current rounding mode, which is half-to-even by default: 0.125 becomes
// 12.5, then 12, then 0.12, where std::round would end at 0.13.
double round_to_cents(double value) { return std::nearbyint(value * 100.0) / 100.0; }

// The numbers must agree with pattern_index_for_tool. Index -1, a combo with no current item,
// gives the grid tool.
QString pattern_tool_for_index(int index) {
  if (index == 1) return pattern_tool(PatternKind::circular);
  if (index == 2) return pattern_tool(PatternKind::linear);
  return pattern_tool(PatternKind::grid);
}

int pattern_index_for_tool(const QString& tool) {
  switch (pattern_kind_of(tool).value_or(PatternKind::grid)) {
    case PatternKind::circular: return 1;
    case PatternKind::linear: return 2;
    case PatternKind::grid: break;
  }
  return 0;
}

// Unlike the index lookup, an unknown tool is not treated as a grid here: the empty optional
// equals none of the kinds and falls to the general title.
QString pattern_title(const QString& tool) {
  const std::optional<PatternKind> kind = pattern_kind_of(tool);
  if (kind == PatternKind::grid) return QStringLiteral("GRID PATTERN");
  if (kind == PatternKind::circular) return QStringLiteral("REVOLVE PATTERN");
  if (kind == PatternKind::linear) return QStringLiteral("LINEAR PATTERN");
  return QStringLiteral("SKETCH PATTERN");
}

QString edge_selection_text(int count) {
  if (count <= 0)
    return QStringLiteral(
        "🖱 <b>0 edges selected</b><br><span style='color: #888d9a; font-size: 8pt;'>"
        "Click lines/edges directly on the 3D body with your mouse.</span>");
  return QStringLiteral(
             "✔ <b style='color: #00e5ff;'>%1 edge(s) selected</b><br><span style='color: #00b4d8; "
             "font-size: 8pt;'>Highlighted in glowing cyan in the viewport.</span>")
      .arg(count);
}

QString shell_face_text(std::optional<int> face_index, const QString& desc) {
  if (!face_index)
    return QStringLiteral(
        "🖱 <b>Click any 3D surface on the body</b><br><span style='color: #888d9a; font-size: 8pt;'>"
        "Click a face in the viewport to remove it, or leave default to open Top Face.</span>");
  // The index counts from 0 but is shown from 1, so face 0 without a description reads "Face #1".
  const QString name = desc.isEmpty() ? QStringLiteral("Face #%1").arg(*face_index + 1) : desc;
  return QStringLiteral(
             "✔ <b style='color: #00e5ff;'>%1</b><br><span style='color: #00b4d8; font-size: 8pt;'>"
             "Selected surface will be opened. Click any other 3D face to switch.</span>")
      .arg(name.toHtmlEscaped());
}

// The origin decides whether a face counts as placed; an index without an origin still shows the
// prompt. The name is the description, else the face number, else "3D Surface".
QString hole_surface_text(bool has_origin, std::optional<int> face_index, const QString& desc) {
  if (!has_origin)
    return QStringLiteral(
        "🖱 <b>Click any 3D surface to place hole</b><br><span style='color: #888d9a; font-size: 8pt;'>"
        "Click directly on any face of a 3D body in the viewport to place the hole at that exact "
        "point.</span>");
  QString name = desc;
  if (name.isEmpty())
    name = face_index ? QStringLiteral("Face #%1").arg(*face_index + 1) : QStringLiteral("3D Surface");
  return QStringLiteral(
             "✔ <b style='color: #00e5ff;'>%1</b><br><span style='color: #00b4d8; font-size: 8pt;'>"
             "Click anywhere on any 3D surface to reposition the hole graphically!</span>")
      .arg(name.toHtmlEscaped());
}

// A selection outranks the total: 3 of 10 shows "3 shape(s) selected", 0 of 10 shows "All 10
// shape(s)", and 0 of 0 shows the warning.
QString pattern_selection_text(int selected, int total) {
  if (selected > 0)
    return QStringLiteral(
               "✔ <b style='color: #00e5ff;'>%1 shape(s) selected</b><br><span style='color: #00b4d8; "
               "font-size: 8pt;'>Click shapes in the sketch canvas to add/remove from pattern.</span>")
        .arg(selected);
  if (total > 0)
    return QStringLiteral(
               "✨ <b style='color: #ffd43b;'>All %1 shape(s) in sketch</b><br><span style='color: #888d9a; "
               "font-size: 8pt;'>Or click specific shapes in the sketch canvas to pattern only those.</span>")
        .arg(total);
  return QStringLiteral(
      "⚠ <b style='color: #ff8787;'>0 shapes in sketch</b><br><span style='color: #888d9a; font-size: 8pt;'>"
      "Draw a rectangle, circle, polygon, slot, or line first.</span>");
}

PlaneGroups group_plane_records(const std::vector<Value>& records) {
  PlaneGroups groups;
  for (const Value& record : records) {
    // The object test comes first, so a record that is not an object has no flags and lands in the
    // origin group. A record with both flags goes to construction, which is tested first.
    const auto flag = [&](const char* key) { return record.is_object() && truthy(record.value(key, Value())); };
    if (flag("is_construction"))
      groups.construction.push_back(record);
    else if (flag("is_surface"))
      groups.surface.push_back(record);
    else
      groups.origin.push_back(record);
  }
  return groups;
}

}  // namespace corvalen::ui
