#pragma once
// A plain summary of a recomputed design, for checking designs from outside the code.
#include "core/document/document.h"
#include "core/value.h"

namespace corvalen {

// {"name", "timeline_index", "features": [...], "bodies": [...], "sketches": [...],
//  "construction_planes": [...]}; measurements rounded to 6 decimals so the text stays stable.
// A feature entry holds "notes" when its last compute left something out.
// Every kernel query is guarded: a body or sketch that cannot be measured gets {"name", "error"}.
[[nodiscard]] Value design_report(const Document& document);

// The median wall time in milliseconds of `runs` recomputes of the whole history, each from scratch
// (no result of an earlier recompute kept).
[[nodiscard]] double median_recompute_ms(Document& document, int runs);

}  // namespace corvalen
