#pragma once
// The part of CSS that SVG files carry for their fills: declarations as in a style attribute, and
// style sheets whose selectors name an element, classes and an id (such as "path", ".a", "#logo",
// "rect.b", "*"). Rules with other selectors, and at-rules, are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::kernel {

struct StyleDeclaration {
  std::string property;  // in lower case
  std::string value;     // trimmed, without "!important"
};

std::vector<StyleDeclaration> parse_declarations(std::string_view text);

struct StyleSelector {
  std::string element;  // empty for any element
  std::vector<std::string> classes;
  std::string id;

  // CSS specificity (ids, classes, elements) folded into one number for ordering.
  int specificity() const;
  bool matches(std::string_view element_name, std::string_view class_attribute, std::string_view id_value) const;
};

struct StyleRule {
  StyleSelector selector;
  std::vector<StyleDeclaration> declarations;
};

// One rule per selector of each selector list, in the order written.
std::vector<StyleRule> parse_style_sheet(std::string_view text);

// Leading and trailing white space removed.
std::string_view trimmed(std::string_view text);

// ASCII letters in lower case (CSS keywords and property names ignore letter case).
std::string lowered(std::string_view text);

}  // namespace corvalen::kernel
