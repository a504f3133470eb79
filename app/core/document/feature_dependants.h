#pragma once
// Which later features read what a feature makes, by name.
#include <vector>

#include "core/document/document.h"

namespace corvalen {

// Positions, in history order, of the features after `index` whose parameters name something the
// feature at `index` makes: its sketch, its construction plane, a body it creates or one of that
// body's faces ("Body 1: Top Face"). Sketch entity records are not read for names. Nothing is
// computed: what a feature makes is what the last recompute found it adding.
std::vector<int> dependant_features(const Document& document, int index);

}  // namespace corvalen
