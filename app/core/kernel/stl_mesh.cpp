#include "core/kernel/stl_mesh.h"

#include "core/kernel/mesh_slivers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace corvalen::kernel {
namespace {

constexpr std::size_t kBinaryHeader = 80;
constexpr std::size_t kBinaryPrefix = kBinaryHeader + 4;
constexpr std::size_t kBinaryFacet = 50;  // normal, three corners, attribute word

using Point = std::array<double, 3>;

using Facet = std::array<Point, 3>;

// Corners closer than this share a node: binary files round each facet's corners to floats on their
// own, so one corner may differ by a few units in the last place between its facets.
constexpr double kWeldShare = 1.0e-6;  // of the model's largest coordinate, at least 1

// Welds corners on a grid of tolerance-sized cells, looking in the neighbouring cells too.
class NodeWelder {
 public:
  NodeWelder(std::vector<Point>& nodes, double tolerance) : nodes_(nodes), tolerance_(tolerance) {}

  int node(const Point& p) {
    std::array<std::int64_t, 3> cell{};
    for (std::size_t k = 0; k < 3; ++k) cell[k] = static_cast<std::int64_t>(std::floor(p[k] / tolerance_));
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto found = first_.find(key({cell[0] + dx, cell[1] + dy, cell[2] + dz}));
          if (found == first_.end()) continue;
          for (int n = found->second; n >= 0; n = next_[static_cast<std::size_t>(n)])
            if (close(nodes_[static_cast<std::size_t>(n)], p)) return n;
        }
    const int n = static_cast<int>(nodes_.size());
    nodes_.push_back(p);
    auto [slot, inserted] = first_.try_emplace(key(cell), n);
    next_.push_back(inserted ? -1 : slot->second);
    slot->second = n;
    return n;
  }

 private:
  // Cells stay within 2^20 of zero, as the tolerance grows with the largest coordinate.
  static std::uint64_t key(const std::array<std::int64_t, 3>& cell) {
    std::uint64_t packed = 0;
    for (std::int64_t c : cell) packed = (packed << 21) | (static_cast<std::uint64_t>(c + (1 << 20)) & 0x1fffff);
    return packed;
  }

  bool close(const Point& a, const Point& b) const {
    double sum = 0.0;
    for (std::size_t k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum <= tolerance_ * tolerance_;
  }

  std::vector<Point>& nodes_;
  double tolerance_;
  std::unordered_map<std::uint64_t, int> first_;  // the newest node of each cell
  std::vector<int> next_;                         // the node before it in the same cell, or -1
};

struct TriangleHash {
  std::size_t operator()(const std::array<int, 3>& t) const {
    std::uint64_t h = static_cast<std::uint32_t>(t[0]);
    h = h * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint32_t>(t[1]);
    h = h * 0x9e3779b97f4a7c15ull ^ static_cast<std::uint32_t>(t[2]);
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Shares the corners, then leaves out facets without area and every repeat of a facet (in either
// direction); the neighbours of a sliver are split at its middle corner.
StlMesh index_facets(const std::vector<Facet>& facets) {
  double largest = 1.0;
  for (const Facet& facet : facets)
    for (const Point& corner : facet)
      for (double c : corner) largest = std::max(largest, std::abs(c));
  StlMesh mesh;
  mesh.triangles.reserve(facets.size());
  NodeWelder welder(mesh.nodes, kWeldShare * largest);
  std::unordered_set<std::array<int, 3>, TriangleHash> seen;
  seen.reserve(facets.size());
  std::vector<Sliver> slivers;
  for (const Facet& facet : facets) {
    const std::array<int, 3> t{welder.node(facet[0]), welder.node(facet[1]), welder.node(facet[2])};
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    const auto& nodes = mesh.nodes;
    if (facet_without_area(nodes[static_cast<std::size_t>(t[0])], nodes[static_cast<std::size_t>(t[1])],
                           nodes[static_cast<std::size_t>(t[2])])) {
      slivers.push_back(sliver_of(mesh, t));
      continue;
    }
    std::array<int, 3> sorted = t;
    std::sort(sorted.begin(), sorted.end());
    if (seen.insert(sorted).second) mesh.triangles.push_back(t);
  }
  split_at_slivers(mesh, slivers);
  return mesh;
}

// Collects facets; a corner that is not finite is refused with its facet's number.
class FacetList {
 public:
  std::optional<std::string> add(const Facet& corners) {
    for (const Point& corner : corners)
      for (double c : corner)
        if (!std::isfinite(c))
          return "Facet " + std::to_string(facets_.size() + 1) + " has a vertex that is not a finite number.";
    facets_.push_back(corners);
    return std::nullopt;
  }
  void reserve(std::size_t count) { facets_.reserve(count); }
  std::size_t size() const { return facets_.size(); }
  StlMesh finish() const { return index_facets(facets_); }

 private:
  std::vector<Facet> facets_;
};

std::uint32_t little_endian_u32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

double little_endian_float(const char* bytes) {
  std::uint32_t word = little_endian_u32(bytes);
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

std::optional<std::uint32_t> binary_facet_count(std::string_view bytes) {
  if (bytes.size() < kBinaryPrefix) return std::nullopt;
  std::uint32_t count = little_endian_u32(bytes.data() + kBinaryHeader);
  if ((bytes.size() - kBinaryPrefix) / kBinaryFacet < count) return std::nullopt;
  return count;
}

StlParse parse_binary(std::string_view bytes, std::uint32_t count) {
  FacetList builder;
  builder.reserve(count);
  for (std::uint32_t f = 0; f < count; ++f) {
    const char* corner = bytes.data() + kBinaryPrefix + f * kBinaryFacet + 12;  // past the normal
    std::array<Point, 3> corners{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t k = 0; k < 3; ++k) corners[i][k] = little_endian_float(corner + 12 * i + 4 * k);
    if (std::optional<std::string> refused = builder.add(corners)) return {std::nullopt, std::move(*refused)};
  }
  return {builder.finish(), {}};
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool same_word(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((word[i] | 0x20) != keyword[i]) return false;
  return true;
}

// A word of the file as a message shows it: quoted when it is short printable text.
std::string shown(std::string_view word) {
  constexpr std::size_t kLongest = 24;
  const bool printable = std::all_of(word.begin(), word.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  if (!printable || word.size() > kLongest) return "other bytes";
  return "\"" + std::string(word) + "\"";
}

// Whitespace-separated words of ASCII STL, with the rest-of-line skip that solid names need.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}

  std::string_view next() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
    std::size_t start = at_;
    while (at_ < text_.size() && !is_space(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  bool number(double& value) {
    std::string_view word = next();
    last_ = word;
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
  }

  bool point(Point& p) { return number(p[0]) && number(p[1]) && number(p[2]); }

  // The word that failed to be a number.
  std::string_view last() const { return last_; }

  void skip_line() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::string_view last_;
};

// Why `word` is not what facet `number` needs next; nullopt when it is the keyword.
std::optional<std::string> unexpected(std::string_view word, std::string_view keyword, std::size_t number) {
  if (same_word(word, keyword)) return std::nullopt;
  const std::string facet = std::to_string(number);
  if (word.empty()) return "The file ends inside facet " + facet + ".";
  if (keyword == "endloop" && same_word(word, "vertex")) return "Facet " + facet + " has more than three vertices.";
  return "Facet " + facet + " has " + shown(word) + " where \"" + std::string(keyword) + "\" belongs.";
}

std::string not_a_number(std::string_view word, std::size_t number) {
  const std::string facet = std::to_string(number);
  if (word.empty()) return "The file ends inside facet " + facet + ".";
  return "Facet " + facet + " has " + shown(word) + " where a number belongs.";
}

// The normal is read but not used (some writers put NaN there); corners must be finite.
std::optional<std::string> read_facet(Words& words, FacetList& builder) {
  const std::size_t facet = builder.size() + 1;
  Point normal;
  if (auto wrong = unexpected(words.next(), "normal", facet)) return wrong;
  if (!words.point(normal)) return not_a_number(words.last(), facet);
  for (const char* keyword : {"outer", "loop"})
    if (auto wrong = unexpected(words.next(), keyword, facet)) return wrong;
  std::array<Point, 3> corners{};
  for (Point& corner : corners) {
    if (auto wrong = unexpected(words.next(), "vertex", facet)) return wrong;
    if (!words.point(corner)) return not_a_number(words.last(), facet);
  }
  for (const char* keyword : {"endloop", "endfacet"})
    if (auto wrong = unexpected(words.next(), keyword, facet)) return wrong;
  return builder.add(corners);
}

// One or more "solid NAME ... endsolid NAME" blocks of facets.
StlParse parse_ascii(std::string_view text) {
  Words words(text);
  FacetList builder;
  const auto refused = [](std::string reason) { return StlParse{std::nullopt, std::move(reason)}; };
  for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
    if (!same_word(word, "solid")) return refused("The file has " + shown(word) + " where \"solid\" belongs.");
    words.skip_line();
    for (word = words.next(); same_word(word, "facet"); word = words.next())
      if (std::optional<std::string> wrong = read_facet(words, builder)) return refused(std::move(*wrong));
    if (word.empty()) return refused("The file ends before \"endsolid\".");
    if (!same_word(word, "endsolid"))
      return refused("The file has " + shown(word) + " where \"facet\" or \"endsolid\" belongs.");
    words.skip_line();
  }
  return {builder.finish(), {}};
}

bool starts_with_solid(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && is_space(bytes[at])) ++at;
  return same_word(bytes.substr(at, 5), "solid") && (at + 5 == bytes.size() || is_space(bytes[at + 5]));
}

// Why bytes that do not begin as ASCII STL are not binary STL either.
std::string not_binary(std::string_view bytes) {
  if (bytes.size() < kBinaryPrefix)
    return "The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL (it is shorter than "
           "the 84 bytes of a binary header).";
  const std::uint32_t count = little_endian_u32(bytes.data() + kBinaryHeader);
  return "The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL (its header announces " +
         std::to_string(count) + (count == 1 ? " facet" : " facets") + ", but it holds bytes for " +
         std::to_string((bytes.size() - kBinaryPrefix) / kBinaryFacet) + ").";
}

}  // namespace

bool facet_without_area(const Point& a, const Point& b, const Point& c) {
  const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const Point w{c[0] - b[0], c[1] - b[1], c[2] - b[2]};
  const Point cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const auto squared = [](const Point& p) { return p[0] * p[0] + p[1] * p[1] + p[2] * p[2]; };
  const double longest = std::max({squared(u), squared(v), squared(w)});
  return squared(cross) <= 1e-20 * longest * longest;
}

StlParse parse_stl(std::string_view bytes) {
  if (bytes.empty()) return {std::nullopt, "The file is empty."};
  std::optional<std::uint32_t> count = binary_facet_count(bytes);
  // Binary files may begin with "solid" too: a size that matches the facet count decides.
  if (count && bytes.size() == kBinaryPrefix + std::size_t{*count} * kBinaryFacet) return parse_binary(bytes, *count);
  if (!starts_with_solid(bytes)) {
    if (count) return parse_binary(bytes, *count);
    return {std::nullopt, not_binary(bytes)};
  }
  StlParse ascii = parse_ascii(bytes);
  if (!ascii.mesh && count) return parse_binary(bytes, *count);
  return ascii;
}

}  // namespace corvalen::kernel
