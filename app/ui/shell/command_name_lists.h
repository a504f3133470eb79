#pragma once
// The names that commands offer in their forms: profiles and surfaces, construction-plane references.
#include <string>
#include <vector>

#include "core/document/document.h"

namespace corvalen::ui {

// Every sketch name, then each planar face of each body mesh by its plane-record name ("{body}: Face {i}"
// when the record has none), each name once.
std::vector<std::string> profile_and_surface_names(const Document& document);

// The three origin planes, the construction planes, then one face reference name per planar face of
// each body ("{body}: Face {i} ({x}, {y}, {z})").
std::vector<std::string> construction_reference_names(const Document& document);

}  // namespace corvalen::ui
