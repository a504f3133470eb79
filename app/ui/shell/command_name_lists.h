#pragma once
// The names that commands offer in their forms: profiles and surfaces, construction-plane references.
#include <string>
#include <vector>

#include "core/document/document.h"

namespace corvalen::ui {

// A face's plane-record name, or "{body}: Face {i}" (1-based) when the record has none.
std::string face_profile_name(const std::string& body_name, const FaceInfo& face);

// Every sketch name, then each planar face of each body mesh by its plane-record name ("{body}: Face {i}"
// when the record has none, or when an earlier name already took the record's name), each name once.
std::vector<std::string> profile_and_surface_names(const Document& document);

// The one name under which that list offers the face.
std::string listed_face_name(const Document& document, const std::string& body_name, const FaceInfo& face);

// The three origin planes, the construction planes, then one face reference name per planar face of
// each body ("{body}: Face {i} ({x}, {y}, {z})").
std::vector<std::string> construction_reference_names(const Document& document);

}  // namespace corvalen::ui
