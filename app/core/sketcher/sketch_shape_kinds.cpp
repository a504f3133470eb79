/*
 * Ties each stored record type to the functions that build its faces, rebuild it, reverse its
 * history entries and export it, all through one static table. The two finders scan that table and
 * hand out pointers into it, so a caller looks up a row and then calls through its function
 * pointers. Some of those pointers are null, and a caller has to test for that first. Record types
 * and history entry kinds are separate vocabularies, each with its own finder.
 */
#include "core/sketcher/sketch_shape_kinds.h"

#include <algorithm>

#include "core/sketcher/sketch_shape_kind_parts.h"

namespace corvalen {
namespace {

// The list is a template argument, so each instantiation is a plain function whose address fits
// the closes_profile pointer. With &SketchLists::circles it turns true as soon as the sketch has
// one circle.
template <auto List>
bool holds_any(const SketchLists& sketch) {
  return !(sketch.*List).empty();
}

// Rectangles are spread over two lists, which the one-list template can't cover; an entry in
// either is enough.
bool holds_rectangles(const SketchLists& sketch) { return !sketch.rects.empty() || !sketch.center_rects.empty(); }

}  // namespace

// The table is built on the first call and lives until the program ends. It is const and never
// resized, so pointers to its rows and to their history entries stay valid.
const std::vector<SketchShapeKind>& sketch_shape_kinds() {
  static const std::vector<SketchShapeKind> kinds = {
      {.stored_name = "rectangle",
       .profile = {.add_faces = shape_faces::rectangle, .open_paths = nullptr},
       .rebuild = shape_rebuild::rectangle,
       .history = {{"rect", shape_history::rect}, {"center_rect", shape_history::center_rect}},
       .output = {.write = shape_export::rectangles, .closes_profile = holds_rectangles}},
      {.stored_name = "circle",
       .profile = {.add_faces = shape_faces::circle, .open_paths = nullptr},
       .rebuild = shape_rebuild::circle,
       .history = {{"circle", shape_history::circle}},
       .output = {.write = shape_export::circles, .closes_profile = holds_any<&SketchLists::circles>}},
      {.stored_name = "slot",
       .profile = {.add_faces = shape_faces::slot, .open_paths = nullptr},
       .rebuild = shape_rebuild::slot,
       .history = {{"slot", shape_history::slot}},
       .output = {.write = shape_export::slots, .closes_profile = holds_any<&SketchLists::slots>}},
      {.stored_name = "regular_polygon",
       .profile = {.add_faces = shape_faces::regular_polygon, .open_paths = nullptr},
       .rebuild = shape_rebuild::regular_polygon,
       .history = {{"polygon", shape_history::polygon}},
       .output = {.write = shape_export::regular_polygons, .closes_profile = holds_any<&SketchLists::polygons>}},
      {.stored_name = "ellipse",
       .profile = {.add_faces = shape_faces::ellipse, .open_paths = nullptr},
       .rebuild = shape_rebuild::ellipse,
       .history = {{"ellipse", shape_history::ellipse}},
       .output = {.write = shape_export::ellipses, .closes_profile = holds_any<&SketchLists::ellipses>}},
      // Turned copies' rings; a closed outline of free lines is written by the contour row.
      {.stored_name = "polygon",
       .profile = {.add_faces = shape_faces::polygon, .open_paths = nullptr},
       .rebuild = shape_rebuild::polygon,
       .history = {},
       .output = {.write = shape_export::closed_polygons, .closes_profile = nullptr}},
      {.stored_name = "contour",
       .profile = {.add_faces = shape_faces::contour, .open_paths = shape_faces::contour_paths},
       .rebuild = shape_rebuild::contour,
       .history = {{"arc", shape_history::arc}},
       .output = {.write = shape_export::free_outlines, .closes_profile = holds_any<&SketchLists::arcs>}},
      // A free line is written within its outline's record, or as a "line" record of its own when the
      // outline gives none (SketchManager::unexported_line_records).
      {.stored_name = "line",
       .profile = {.add_faces = nullptr, .open_paths = nullptr},
       .rebuild = shape_rebuild::line,
       .history = {{"line", shape_history::line}},
       .output = {.write = nullptr, .closes_profile = nullptr}},
      {.stored_name = "text",
       .profile = {.add_faces = shape_faces::text, .open_paths = nullptr},
       .rebuild = shape_rebuild::text,
       .history = {},
       .output = {.write = shape_export::texts, .closes_profile = holds_any<&SketchLists::texts>}},
      {.stored_name = "svg_logo",
       .profile = {.add_faces = shape_faces::artwork, .open_paths = nullptr},
       .rebuild = shape_rebuild::artwork,
       .history = {},
       .output = {.write = shape_export::artwork, .closes_profile = holds_any<&SketchLists::logos>}},
  };
  return kinds;
}

// Names are compared by their characters, not by address. "svg_logo" finds the artwork row, while
// "arc" gives null: it is a history entry kind of the "contour" row, not a record type.
const SketchShapeKind* find_shape_kind(std::string_view stored_name) {
  const std::vector<SketchShapeKind>& kinds = sketch_shape_kinds();
  const auto row = std::find_if(kinds.begin(), kinds.end(),
                                [stored_name](const SketchShapeKind& kind) { return kind.stored_name == stored_name; });
  return row == kinds.end() ? nullptr : &*row;
}

// Searches the rows' history lists, not their stored names. "polygon" therefore finds the reversal
// in the "regular_polygon" row, whereas find_shape_kind("polygon") gives the row with an empty
// history. Entry kinds must stay distinct across rows, because the first match wins.
const HistoryReversal* find_history_reversal(std::string_view entry_kind) {
  for (const SketchShapeKind& kind : sketch_shape_kinds())
    for (const HistoryReversal& reversal : kind.history)
      if (reversal.entry_kind == entry_kind) return &reversal;
  // "text" and "svg_logo" end here, since their rows list no history entries.
  return nullptr;
}

}  // namespace corvalen
