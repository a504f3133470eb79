#include "core/kernel/model_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace corvalen::kernel {
namespace {

constexpr std::string_view kHeader = "CASCADE Topology V";
constexpr std::size_t kHeaderReach = 256;  // the header's line comes first, after a name line at most
constexpr std::string_view kShapesSection = "\nTShapes ";
constexpr std::string_view kStepStart = "ISO-10303-21;", kStepEnd = "END-ISO-10303-21;";
constexpr const char* kCutOff = "The file is cut off before its end.";

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skip_spaces(std::string_view text, std::size_t at) {
  while (at < text.size() && is_space(text[at])) ++at;
  return at;
}

// The end of the digits from `at`, or `at` when there are none.
std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

// Whether the text from `at` holds a shape reference: an orientation (+, -, i, e), its number in the
// shape table, a blank and the number of its location.
bool holds_reference(std::string_view text, std::size_t at) {
  at = skip_spaces(text, at);
  if (at >= text.size() || std::string_view("+-ie").find(text[at]) == std::string_view::npos) return false;
  const std::size_t number = at + 1, number_end = skip_digits(text, number);
  if (number_end == number) return false;
  const std::size_t location = skip_spaces(text, number_end);
  return location > number_end && skip_digits(text, location) > location;
}

}  // namespace

std::optional<std::string> brep_text_cut_off(std::string_view text) {
  if (text.substr(0, kHeaderReach).find(kHeader) == std::string_view::npos) return std::nullopt;
  const std::string cut = kCutOff;
  // The shape table comes last: its count, then each shape's record closed by "*" (the end of its
  // list of sub-shapes, the one "*" a record holds), then the reference of the file's shape.
  const std::size_t section = text.find(kShapesSection);
  if (section == std::string_view::npos) return cut;
  const std::size_t count_at = section + kShapesSection.size();
  const std::size_t count_end = skip_digits(text, count_at);
  std::uint64_t count = 0;
  if (std::from_chars(text.data() + count_at, text.data() + count_end, count).ec != std::errc() ||
      count_end >= text.size() || !is_space(text[count_end]))
    return cut;
  const std::string_view records = text.substr(count_end);
  if (static_cast<std::uint64_t>(std::count(records.begin(), records.end(), '*')) < count) return cut;
  if (!holds_reference(text, text.rfind('*') + 1)) return cut;
  return std::nullopt;
}

std::optional<std::string> step_text_cut_off(std::string_view text) {
  const std::size_t start = skip_spaces(text, text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
  if (text.substr(start, kStepStart.size()) != kStepStart) return std::nullopt;
  std::size_t end = text.size();
  while (end > 0 && is_space(text[end - 1])) --end;
  if (end < kStepEnd.size() || text.substr(end - kStepEnd.size(), kStepEnd.size()) != kStepEnd) return kCutOff;
  return std::nullopt;
}

}  // namespace corvalen::kernel
