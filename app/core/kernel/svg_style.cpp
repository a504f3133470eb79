/*
 * Reads style text in two steps: comments are blanked out first, then the text is cut at its
 * punctuation into declarations or rules. The body of a sheet's block goes through the same
 * parse_declarations as a style attribute, and the result is copied into a rule for each selector
 * in front of it that parses. Malformed pieces are dropped without an error. Nothing here settles
 * which rule wins: callers get the rules in written order, with matches() and specificity() to
 * choose by.
 */
#include "core/kernel/svg_style.h"

#include <algorithm>
#include <cctype>

namespace corvalen::kernel {
namespace {

// The cast is needed because isspace is undefined for negative char values, which UTF-8 bytes can
// be.
bool is_style_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Letters, digits, '-', '_' and any byte of a multi-byte UTF-8 character.
bool is_name_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '_' || u >= 0x80;
}

std::string without_comments(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 2;
      out += ' ';
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The index just past the block whose '{' is at `open`, counting nested blocks.
std::size_t past_block(std::string_view text, std::size_t open) {
  // For "{a{b}c}d" and open 0, depth returns to 0 at index 6 and the result is 7. An unclosed
  // block gives the text's size.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i + 1;
  }
  return text.size();
}

// A compound selector of an element name or '*', classes and an id; false for anything else.
bool parse_selector(std::string_view text, StyleSelector& selector) {
  text = trimmed(text);
  if (text.empty()) return false;
  std::size_t i = 0;
  auto name = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    return std::string(text.substr(start, i - start));
  };
  if (text[0] == '*') {
    ++i;
  } else if (is_name_char(text[0])) {
    selector.element = name();
  }
  // Each round takes a mark and the name after it. Combinators and pseudo-classes end in false: in
  // "g path" the mark is a space, in "a:hover" a colon. The selector may then be half filled, so
  // the caller must discard it.
  while (i < text.size()) {
    const char kind = text[i++];
    std::string part = name();
    if (part.empty()) return false;
    if (kind == '.')
      selector.classes.push_back(std::move(part));
    else if (kind == '#' && selector.id.empty())
      selector.id = std::move(part);
    else
      return false;
  }
  return true;
}

}  // namespace

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_style_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_style_space(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<StyleDeclaration> parse_declarations(std::string_view text) {
  std::vector<StyleDeclaration> declarations;
  const std::string clean = without_comments(text);
  std::string_view rest = clean;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view item = rest.substr(0, end);
    // Clamped because the last declaration may lack its semicolon, and remove_prefix must not pass
    // the end.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view property = trimmed(item.substr(0, colon));
    std::string_view value = trimmed(item.substr(colon + 1));
    if (const std::size_t bang = value.find('!'); bang != std::string_view::npos) value = trimmed(value.substr(0, bang));
    if (property.empty() || value.empty()) continue;
    // The value keeps its letter case, since ids inside it, as in url(#Logo), are case-sensitive.
    declarations.push_back({lowered(property), std::string(value)});
  }
  return declarations;
}

int StyleSelector::specificity() const {
  // "rect.b" gives 100 + 1 = 101 and "#logo" 10000, so an id outranks up to 99 classes.
  return (id.empty() ? 0 : 10000) + 100 * static_cast<int>(classes.size()) + (element.empty() ? 0 : 1);
}

bool StyleSelector::matches(std::string_view element_name, std::string_view class_attribute,
                            std::string_view id_value) const {
  if (!element.empty() && element != element_name) return false;
  if (!id.empty() && id != id_value) return false;
  for (const std::string& wanted : classes) {
    bool found = false;
    std::string_view rest = class_attribute;
    while (!found && !rest.empty()) {
      while (!rest.empty() && is_style_space(rest.front())) rest.remove_prefix(1);
      std::size_t end = 0;
      while (end < rest.size() && !is_style_space(rest[end])) ++end;
      // Whole words are compared, so class "ab" does not satisfy ".a".
      found = rest.substr(0, end) == wanted;
      rest.remove_prefix(end);
    }
    if (!found) return false;
  }
  return true;
}

std::vector<StyleRule> parse_style_sheet(std::string_view text) {
  std::vector<StyleRule> rules;
  const std::string clean = without_comments(text);
  const std::string_view sheet = clean;
  std::size_t i = 0;
  while (i < sheet.size()) {
    if (is_style_space(sheet[i]) || sheet[i] == '}' || sheet[i] == ';') {
      ++i;
      continue;
    }
    const std::size_t open = sheet.find('{', i);
    if (sheet[i] == '@') {
      // "@import ...;" ends at its semicolon, "@media ... { ... }" at its block.
      const std::size_t semicolon = sheet.find(';', i);
      // A missing mark is npos, the largest value, so it loses the comparison; with neither mark
      // present, the at-rule runs to the end of the sheet.
      i = semicolon < open ? semicolon + 1 : open == std::string_view::npos ? sheet.size() : past_block(sheet, open);
      continue;
    }
    if (open == std::string_view::npos) break;
    const std::size_t close = past_block(sheet, open);
    const std::string_view selectors = sheet.substr(i, open - i);
    // An unclosed last block has no brace to leave out. For a sheet ending in "a{", close is open
    // + 1 and the body is empty.
    const std::size_t body_end = sheet[close - 1] == '}' ? close - 1 : close;
    const std::string_view body = sheet.substr(open + 1, body_end - open - 1);
    const std::vector<StyleDeclaration> declarations = parse_declarations(body);
    i = close;
    std::string_view list = selectors;
    while (true) {
      const std::size_t comma = list.find(',');
      StyleSelector selector;
      // A selector that fails drops only itself: "a, b:hover" still yields a rule for "a".
      if (parse_selector(list.substr(0, comma), selector)) rules.push_back({std::move(selector), declarations});
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  return rules;
}

}  // namespace corvalen::kernel
