/*
 * Ties the key of each pattern setting to its PatternValues member and to the kind of value it
 * holds, so that code reading a map needs no key names of its own.
 */
#include "core/sketcher/sketch_pattern_settings.h"

namespace corvalen {

const FieldTable<PatternValues>& PatternValues::fields() {
  using P = PatternValues;
  // The table is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  static const FieldTable<P> table = {
      fields::text("pattern_type", &P::pattern_type),
      fields::whole("count_x", &P::count_x),
      fields::whole("count_y", &P::count_y),
      fields::number("spacing_x", &P::spacing_x),
      fields::number("spacing_y", &P::spacing_y),
      fields::angle("angle_deg", &P::angle_deg),
      fields::flag("symmetric", &P::symmetric),
      fields::whole("count", &P::count),
      fields::angle("total_angle", &P::total_angle),
      fields::number("center_x", &P::center_x),
      fields::number("center_y", &P::center_y),
      fields::flag("rotate_entities", &P::rotate_entities),
  };
  return table;
}

}  // namespace corvalen
