#pragma once
// The group-code/value line pairs of a DXF text, checked before the DXF reader sees them: the reader
// loops forever on a line longer than its buffer and takes junk and decimal commas in numbers
// silently, so it is only ever given the checked pairs.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace corvalen::kernel {

struct DxfGroups {
  // The pairs up to the EOF group, one line each, numbers and codes trimmed, without the seed
  // points of hatches.
  std::string text;
  std::map<std::string, std::size_t> entities;  // how many entities of each kind ENTITIES holds
  bool past_limit = false;  // the check stopped where more entities than the limit were counted
};

// Which entity kinds count towards the limit.
using CountedKind = std::function<bool(std::string_view)>;

// Throws ArtworkError, naming the line and what it holds, for a text that is not DXF: a line that is
// not a group code where one belongs, a number a group code needs that is not one, a count larger
// than the file, no SECTION or no EOF group. `path` only names the file in messages. Stops, with
// `past_limit` set, once ENTITIES holds more than `limit` entities of the counted kinds.
DxfGroups checked_dxf_groups(const std::string& text, const std::string& path, const CountedKind& counted,
                             std::size_t limit);

}  // namespace corvalen::kernel
