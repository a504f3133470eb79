#include "core/kernel/dxf_groups.h"

#include <charconv>
#include <string_view>

#include "core/kernel/artwork.h"

namespace corvalen::kernel {
namespace {

enum class ValueKind { Text, Integer, Real };

// What each group code holds, by the ranges of the DXF reference.
ValueKind kind_of(int code) {
  auto in = [code](int low, int high) { return code >= low && code <= high; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return ValueKind::Real;
  if (in(60, 99) || in(160, 179) || in(270, 299) || in(370, 389) || in(400, 409) || in(420, 429) || in(440, 459) ||
      in(1060, 1071))
    return ValueKind::Integer;
  return ValueKind::Text;
}

constexpr int kMaxGroupCode = 1071;
// The reader's line buffer is 1024 bytes; longer text values are cut, as nothing read here uses them.
constexpr std::size_t kMaxValueLength = 1000;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A whole line as a number: an optional sign, then what from_chars reads, nothing after it.
template <typename T>
bool read_number(std::string_view s, T& value) {
  if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return error == std::errc() && end == s.data() + s.size();
}

// A line for a message: its text quoted (at most 40 characters, any other than ASCII shown as '?'),
// or what it is when it is empty or holds control characters.
std::string shown(std::string_view line) {
  if (line.empty()) return "nothing";
  std::string out;
  for (char c : line.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < ' ' && c != '\t') || byte == 0x7f) return "bytes that are not text";
    out += byte < 0x80 ? c : '?';
  }
  return "'" + out + (line.size() > 40 ? "...'" : "'");
}

// The reader sizes its vertex, knot and control point buffers from these count groups before it
// reads a single point, so a count larger than the file's own line count cannot be honest.
bool sizes_a_buffer(std::string_view entity, int code) {
  if (entity == "LWPOLYLINE") return code == 90;
  if (entity == "SPLINE") return code == 72 || code == 73 || code == 74;
  if (entity == "LEADER") return code == 76;
  return false;
}

// Records that belong to the entity before them rather than draw anything.
bool is_part_of_another(std::string_view name) { return name == "VERTEX" || name == "SEQEND" || name == "ENDSEC"; }

}  // namespace

DxfGroups checked_dxf_groups(const std::string& text, const std::string& path, const CountedKind& counted,
                             std::size_t limit) {
  const std::string file = "Artwork file '" + path + "'";
  if (text.starts_with("AutoCAD Binary DXF"))
    throw ArtworkError(file + " is binary DXF; only DXF written as text is read.");
  if (trimmed(text).empty()) throw ArtworkError(file + " is empty.");
  DxfGroups groups;
  groups.text.reserve(text.size());
  std::size_t line_count = 0;
  for (char c : text) line_count += c == '\n';
  ++line_count;

  std::string_view rest(text);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 byte order mark
  std::size_t line = 0;
  auto next_line = [&] {
    ++line;
    const std::size_t end = rest.find('\n');
    std::string_view current = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return current;
  };
  bool in_section = false;
  bool has_section = false;
  std::string_view section;
  std::string_view entity;
  bool counted_section = false;
  bool in_hatch_seeds = false;
  std::size_t counted_entities = 0;
  while (!rest.empty()) {
    const std::string_view code_line = trimmed(next_line());
    int code = 0;
    if (!read_number(code_line, code) || code < 0 || code > kMaxGroupCode)
      throw ArtworkError(file + " is not DXF: line " + std::to_string(line) + " holds " + shown(code_line) +
                         " where a group code belongs.");
    if (rest.empty())
      throw ArtworkError(file + " ends on line " + std::to_string(line) + " with group code " +
                         std::to_string(code) + " but no value.");
    std::string_view value = next_line();
    // The reader keeps a line only up to a NUL byte.
    value = value.substr(0, value.find('\0'));
    const ValueKind kind = kind_of(code);
    if (kind == ValueKind::Text) {
      if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
      value = value.substr(0, kMaxValueLength);
    } else {
      value = trimmed(value);
      double real = 0;
      long long integer = 0;
      const bool ok = kind == ValueKind::Real ? read_number(value, real) : read_number(value, integer);
      if (!ok)
        throw ArtworkError(file + " holds " + shown(value) + " on line " + std::to_string(line) + " where group code " +
                           std::to_string(code) + " needs " + (kind == ValueKind::Real ? "a number." : "a whole number."));
      if (sizes_a_buffer(entity, code) && (integer < 0 || static_cast<std::size_t>(integer) > line_count))
        throw ArtworkError(file + " is not valid DXF: the count " + std::to_string(integer) + " on line " +
                           std::to_string(line) + " is larger than the file.");
    }
    const std::string_view name = trimmed(value);
    if (code == 0 && name == "EOF") {
      if (!has_section) throw ArtworkError(file + " is not DXF: it holds no SECTION.");
      groups.text += "0\nEOF\n";
      return groups;
    }
    if (code == 0) {
      entity = name;
      if (name == "SECTION") {
        in_section = true;
        has_section = true;
        section = {};
      } else if (name == "ENDSEC") {
        in_section = false;
      } else if (counted_section && !is_part_of_another(name)) {
        ++groups.entities[std::string(name)];
        if (counted(name) && ++counted_entities > limit) {
          groups.past_limit = true;
          return groups;
        }
      }
    } else if (code == 9 && !name.starts_with('$')) {
      // The reader also starts a record on code 9 unless it names a header variable.
      entity = name;
    } else if (code == 2 && in_section && section.empty()) {
      section = name;
    }
    counted_section = in_section && section == "ENTITIES";
    // The reader takes a hatch's seed points, which follow its seed count, for one more boundary.
    if (code == 0) in_hatch_seeds = false;
    if (entity == "HATCH" && code == 98) in_hatch_seeds = true;
    if (in_hatch_seeds && (code == 10 || code == 20 || code == 30)) continue;
    groups.text += std::to_string(code);
    groups.text += '\n';
    groups.text += value;
    groups.text += '\n';
  }
  throw ArtworkError(file + " ends on line " + std::to_string(line) + " before its EOF group.");
}

}  // namespace corvalen::kernel
