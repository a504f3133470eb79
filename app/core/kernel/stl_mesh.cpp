#include "core/kernel/stl_mesh.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace corvalen::kernel {
namespace {

constexpr std::size_t kBinaryHeader = 80;
constexpr std::size_t kBinaryPrefix = kBinaryHeader + 4;
constexpr std::size_t kBinaryFacet = 50;  // normal, three corners, attribute word

using Point = std::array<double, 3>;

// Gathers triangles, merging exactly coincident corners and dropping degenerate triangles.
class MeshBuilder {
 public:
  bool add(const std::array<Point, 3>& corners) {
    std::array<int, 3> triangle{};
    for (std::size_t i = 0; i < 3; ++i) {
      for (double c : corners[i])
        if (!std::isfinite(c)) return false;
      triangle[i] = node(corners[i]);
    }
    if (triangle[0] != triangle[1] && triangle[1] != triangle[2] && triangle[0] != triangle[2])
      mesh_.triangles.push_back(triangle);
    return true;
  }

  std::optional<StlMesh> finish() {
    if (mesh_.triangles.empty()) return std::nullopt;
    return std::move(mesh_);
  }

 private:
  int node(const Point& p) {
    auto [it, inserted] = index_.try_emplace(p, static_cast<int>(mesh_.nodes.size()));
    if (inserted) mesh_.nodes.push_back(p);
    return it->second;
  }

  StlMesh mesh_;
  std::map<Point, int> index_;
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

std::optional<StlMesh> parse_binary(std::string_view bytes, std::uint32_t count) {
  MeshBuilder builder;
  for (std::uint32_t f = 0; f < count; ++f) {
    const char* corner = bytes.data() + kBinaryPrefix + f * kBinaryFacet + 12;  // past the normal
    std::array<Point, 3> corners{};
    for (std::size_t i = 0; i < 3; ++i)
      for (std::size_t k = 0; k < 3; ++k) corners[i][k] = little_endian_float(corner + 12 * i + 4 * k);
    if (!builder.add(corners)) return std::nullopt;
  }
  return builder.finish();
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool same_word(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((word[i] | 0x20) != keyword[i]) return false;
  return true;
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

  bool expect(std::string_view keyword) { return same_word(next(), keyword); }

  bool number(double& value) {
    std::string_view word = next();
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
  }

  bool point(Point& p) { return number(p[0]) && number(p[1]) && number(p[2]); }

  void skip_line() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The normal is read but not used (some writers put NaN there); corners must be finite.
bool read_facet(Words& words, MeshBuilder& builder) {
  Point normal;
  if (!words.expect("normal") || !words.point(normal) || !words.expect("outer") || !words.expect("loop")) return false;
  std::array<Point, 3> corners{};
  for (Point& corner : corners)
    if (!words.expect("vertex") || !words.point(corner)) return false;
  return words.expect("endloop") && words.expect("endfacet") && builder.add(corners);
}

// One or more "solid NAME ... endsolid NAME" blocks of facets.
std::optional<StlMesh> parse_ascii(std::string_view text) {
  Words words(text);
  MeshBuilder builder;
  for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
    if (!same_word(word, "solid")) return std::nullopt;
    words.skip_line();
    for (word = words.next(); same_word(word, "facet"); word = words.next())
      if (!read_facet(words, builder)) return std::nullopt;
    if (!same_word(word, "endsolid")) return std::nullopt;
    words.skip_line();
  }
  return builder.finish();
}

bool starts_with_solid(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && is_space(bytes[at])) ++at;
  return same_word(bytes.substr(at, 5), "solid") && (at + 5 == bytes.size() || is_space(bytes[at + 5]));
}

}  // namespace

std::optional<StlMesh> parse_stl(std::string_view bytes) {
  std::optional<std::uint32_t> count = binary_facet_count(bytes);
  // Binary files may begin with "solid" too: a size that matches the facet count decides.
  if (count && bytes.size() == kBinaryPrefix + std::size_t{*count} * kBinaryFacet) return parse_binary(bytes, *count);
  if (starts_with_solid(bytes))
    if (std::optional<StlMesh> ascii = parse_ascii(bytes)) return ascii;
  if (count) return parse_binary(bytes, *count);
  return std::nullopt;
}

}  // namespace corvalen::kernel
