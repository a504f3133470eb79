/*
 * Rewrites a parsed SVG tree in place so that what remains to be drawn is filled shapes, and
 * reports what was left out. Style sheets are first folded into the elements' style attributes,
 * which lets the later walk judge paint from attributes alone. The walk then goes down from the
 * root with the inherited paint, removes what paints no fill, and replaces references by copies of
 * their targets. It counts shapes as it meets them, so the kept ones carry their numbers from
 * before the removal. Nodes and new text belong to the document's memory pool, so the document has
 * to outlive the tree's use.
 */
#include "core/kernel/svg_painted.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/kernel/artwork.h"
#include "core/kernel/svg_style.h"

namespace corvalen::kernel {
namespace {

using Node = rapidxml_ns::xml_node<>;
using Attribute = rapidxml_ns::xml_attribute<>;

// Copies made for <use> elements beyond this many elements are refused: each copy may copy others.
constexpr std::size_t kMaxCopiedElements = 100000;

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

std::string_view local_name(const Node& node) { return {node.local_name(), node.local_name_size()}; }
std::string_view local_name(const Attribute& a) { return {a.local_name(), a.local_name_size()}; }
std::string_view value_of(const Attribute& a) { return {a.value(), a.value_size()}; }

// The namespace URI decides, not the prefix: "svg:path" counts as well as "path" when its prefix
// is bound to the SVG namespace. An element without a namespace does not count.
bool is_svg_element(const Node& node) {
  return node.type() == rapidxml_ns::node_element &&
         std::string_view(node.namespace_uri(), node.namespace_uri_size()) == kSvgNamespace;
}

// An attribute without a namespace ("href" also in the XLink namespace).
Attribute* attribute(const Node& node, std::string_view name) {
  // The namespace test keeps an editor's prefixed attribute, such as its own "style", from being
  // taken for the SVG one. The first match in document order wins.
  for (Attribute* a = node.first_attribute(); a; a = a->next_attribute())
    if (local_name(*a) == name && (a->namespace_uri_size() == 0 || name == "href")) return a;
  return nullptr;
}

// A missing attribute and an empty one look the same to callers. The view points into the
// document's text and is not a copy.
std::string_view attribute_value(const Node& node, std::string_view name) {
  const Attribute* a = attribute(node, name);
  return a ? value_of(*a) : std::string_view();
}

// The pool's copy lives as long as the document, which callers need because they pass local
// strings. It gets no terminator, so its length has to be handed on with it.
const char* stored(rapidxml_ns::xml_document<>& document, std::string_view text) {
  return document.allocate_string(text.data(), text.size());
}

void set_attribute(rapidxml_ns::xml_document<>& document, Node& node, std::string_view name, std::string_view value) {
  const char* text = stored(document, value);
  if (Attribute* a = attribute(node, name)) {
    a->value(text, value.size());
    return;
  }
  const char* key = stored(document, name);
  node.append_attribute(document.allocate_attribute(key, text, name.size(), value.size()));
}

// A number with an optional unit; a percentage as a fraction.
std::optional<double> leading_number(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  // Parsing stops at the first character that cannot belong to the number: "10px" gives 10, "50%"
  // gives 0.5 and "auto" gives none. The view may end right there, so the end is tested before the
  // character is read.
  if (end != text.data() + text.size() && *end == '%') value /= 100;
  return value;
}

// The shortest text that reads back as the same double, with a point as decimal mark in any
// locale: 10.0 becomes "10" and 0.5 becomes "0.5".
std::string number_text(double value) {
  std::array<char, 32> buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : "0";
}

bool paints_nothing(std::string_view paint) { return paint == "none" || paint == "transparent"; }

// What an element inherits and what it paints.
struct Paint {
  // The defaults are SVG's initial values: a shape without any paint property is filled and has no
  // stroke.
  bool fill = true;
  bool fill_opacity = true;  // greater than zero
  bool stroke = false;
  bool stroke_opacity = true;
  bool stroke_width = true;
  bool visible = true;
};

// The element's paint properties, presentation attributes first and its style attribute after;
// true when the element and all it holds paint nothing (display "none", opacity 0).
bool apply_paint(const Node& node, Paint& paint) {
  static constexpr std::array<std::string_view, 8> kProperties = {
      "fill", "fill-opacity", "opacity", "display", "visibility", "stroke", "stroke-opacity", "stroke-width"};
  std::vector<StyleDeclaration> declarations;
  for (const Attribute* a = node.first_attribute(); a; a = a->next_attribute())
    if (a->namespace_uri_size() == 0 &&
        std::find(kProperties.begin(), kProperties.end(), local_name(*a)) != kProperties.end())
      declarations.push_back({std::string(local_name(*a)), std::string(trimmed(value_of(*a)))});
  // Later declarations overwrite earlier ones in the loop below, so the order here is the
  // precedence: presentation attributes, then the folded style sheets, then the element's own
  // style.
  for (StyleDeclaration& d : parse_declarations(attribute_value(node, "style"))) declarations.push_back(std::move(d));

  // These two stay out of Paint because they are not inherited: when either ends up true, the
  // caller drops the whole subtree, so no descendant needs to know.
  bool display_none = false;
  bool transparent = false;
  for (const StyleDeclaration& d : declarations) {
    const std::string_view p = d.property;
    const std::string v = lowered(d.value);  // keywords in any letter case
    const std::optional<double> number = leading_number(v);
    // Skipping leaves the value that the paint already holds, which is the parent's unless an
    // earlier declaration changed it.
    if (v.empty() || v == "inherit") continue;
    if (p == "fill") paint.fill = !paints_nothing(v);
    if (p == "stroke") paint.stroke = !paints_nothing(v);
    if (p == "fill-opacity" && number) paint.fill_opacity = *number > 0;
    if (p == "stroke-opacity" && number) paint.stroke_opacity = *number > 0;
    if (p == "stroke-width" && number) paint.stroke_width = *number > 0;
    // Hiding does not prune the subtree, since a descendant may set itself visible again. The flag
    // is tested at each shape instead.
    if (p == "visibility") paint.visible = v != "hidden" && v != "collapse";
    if (p == "display") display_none = v == "none";
    if (p == "opacity" && number) transparent = *number <= 0;
  }
  return display_none || transparent;
}

bool is_shape(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kShapes = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
  return std::find(kShapes.begin(), kShapes.end(), name) != kShapes.end();
}

std::string counted(int n, const std::string& thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

// Visits in document order, parents before children, and leaves out the node itself, so callers
// handle the root separately. The next sibling is read after the visit, so a visit must not unlink
// the node it is given.
void each_element(Node& node, const std::function<void(Node&)>& visit) {
  for (Node* child = node.first_node(); child; child = child->next_sibling())
    if (child->type() == rapidxml_ns::node_element) {
      visit(*child);
      each_element(*child, visit);
    }
}

// The rules a style sheet may apply to an element, found by the id, a class or the element name
// that each rule's selector asks for first.
class RuleIndex {
 public:
  explicit RuleIndex(std::vector<StyleRule> rules) : rules_(std::move(rules)) {
    for (std::size_t i = 0; i < rules_.size(); ++i) {
      // Each rule is filed once, under the most selective part it has: "g.a#x" goes under the id
      // "x" only. No match is lost, as an element without that id could not match anyway. Rules
      // with neither id, class nor element name are candidates everywhere.
      const StyleSelector& s = rules_[i].selector;
      if (!s.id.empty())
        by_id_[s.id].push_back(i);
      else if (!s.classes.empty())
        by_class_[s.classes.front()].push_back(i);
      else if (!s.element.empty())
        by_element_[s.element].push_back(i);
      else
        any_.push_back(i);
    }
  }

  bool empty() const { return rules_.empty(); }

  // The rules that match, in the order they apply: by specificity, then as written.
  std::vector<const StyleRule*> matching(std::string_view element, std::string_view classes, std::string_view id) const {
    std::vector<std::size_t> candidates = any_;
    auto add = [&](const std::unordered_map<std::string, std::vector<std::size_t>>& map, std::string_view key) {
      if (const auto found = map.find(std::string(key)); found != map.end())
        candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    };
    add(by_id_, id);
    add(by_element_, element);
    for (std::size_t i = 0; i < classes.size();) {
      while (i < classes.size() && std::isspace(static_cast<unsigned char>(classes[i]))) ++i;
      std::size_t end = i;
      while (end < classes.size() && !std::isspace(static_cast<unsigned char>(classes[end]))) ++end;
      if (end > i) add(by_class_, classes.substr(i, end - i));
      i = end;
    }
    // Indices follow the order of writing, so sorting restores that order across the lists.
    // Duplicates arise when a class is named twice, as in "a a", and would otherwise apply the
    // rule twice.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<const StyleRule*> matched;
    for (std::size_t i : candidates)
      if (rules_[i].selector.matches(element, classes, id)) matched.push_back(&rules_[i]);
    // The sort has to be stable: rules of equal specificity keep their written order, and the
    // later one wins. The pointers lead into rules_ and hold only while the index lives.
    std::stable_sort(matched.begin(), matched.end(), [](const StyleRule* a, const StyleRule* b) {
      return a->selector.specificity() < b->selector.specificity();
    });
    return matched;
  }

 private:
  std::vector<StyleRule> rules_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_id_, by_class_, by_element_;
  std::vector<std::size_t> any_;
};

// Declarations folded in beyond this many are refused: each rule may match every element.
constexpr std::size_t kMaxFoldedDeclarations = 1000000;

// The file's style sheets, their rules folded into each matching element's style attribute ahead of
// its own declarations, so that later declarations win as in CSS.
void fold_style_sheets(rapidxml_ns::xml_document<>& document, Node& root, const std::string& path) {
  std::vector<StyleRule> rules;
  auto collect = [&](Node& node) {
    if (local_name(node) != "style") return;
    std::string text;
    for (const Node* part = node.first_node(); part; part = part->next_sibling())
      if (part->type() == rapidxml_ns::node_data || part->type() == rapidxml_ns::node_cdata)
        text.append(part->value(), part->value_size());
    for (StyleRule& rule : parse_style_sheet(text)) rules.push_back(std::move(rule));
  };
  // All sheets are gathered before any rule is applied, so a sheet at the end of the file also
  // reaches the elements ahead of it.
  collect(root);
  each_element(root, collect);
  const RuleIndex index(std::move(rules));
  if (index.empty()) return;
  std::size_t folded = 0;
  auto fold = [&](Node& node) {
    const std::vector<const StyleRule*> matched =
        index.matching(local_name(node), attribute_value(node, "class"), attribute_value(node, "id"));
    if (matched.empty()) return;
    std::string style;
    for (const StyleRule* rule : matched) {
      // The count runs over the whole file: 500 matching declarations on each of 2000 elements
      // make exactly 1000000 and pass, one more is refused.
      folded += rule->declarations.size();
      if (folded > kMaxFoldedDeclarations)
        throw ArtworkError("Artwork file '" + path + "' applies its style sheet too often.");
      // The closing semicolon keeps the declarations apart from the next rule's and from the
      // element's own style appended below.
      for (const StyleDeclaration& d : rule->declarations) style += d.property + ":" + d.value + ";";
    }
    style += attribute_value(node, "style");
    set_attribute(document, node, "style", style);
  };
  fold(root);
  each_element(root, fold);
}

class PaintWalk {
 public:
  PaintWalk(rapidxml_ns::xml_document<>& document, Node& root, const std::string& path, int max_depth)
      : document_(document), path_(path), max_depth_(max_depth) {
    auto index = [&](Node& node) {
      // The first element with an id keeps it, as emplace ignores later duplicates. Copies made
      // during the walk are not indexed, so references lead to the indexed nodes and not to
      // copies.
      if (const std::string_view id = attribute_value(node, "id"); !id.empty()) ids_.emplace(id, &node);
    };
    index(root);
    each_element(root, index);
  }

  PaintedFills run(Node& root) {
    Paint paint;
    if (!apply_paint(root, paint)) container(root, paint, 1);
    auto note = [&](const std::string& what, const std::string& why) {
      result_.notes.push_back("Artwork file '" + path_ + "' left out " + what + ": " + why);
    };
    if (texts_ > 0) note(counted(texts_, "text element"), "text is imported only once converted to paths.");
    if (stroked_ > 0) note("the strokes of " + counted(stroked_, "shape"), "only filled areas are imported.");
    if (cyclic_ > 0)
      note(counted(cyclic_, "<use> element"),
           cyclic_ == 1 ? "it refers to an element that holds it." : "each refers to an element that holds it.");
    // Moves the result out, so a walk can run only once.
    return std::move(result_);
  }

 private:
  void container(Node& node, const Paint& inherited, int depth) {
    if (depth > max_depth_) throw ArtworkError("Artwork file '" + path_ + "' nests its elements too deeply.");
    for (Node* child = node.first_node(); child;) {
      // Fetched before the visit, which may unlink the child from its parent.
      Node* next = child->next_sibling();
      if (is_svg_element(*child)) visit(node, *child, inherited, depth);
      child = next;
    }
  }

  // Elements that match no branch, such as "defs", stay in the tree unvisited: their content is
  // not counted as drawn but can still be copied by a reference.
  void visit(Node& parent, Node& node, const Paint& inherited, int depth) {
    const std::string_view name = local_name(node);
    // A copy for each element, so that its properties reach its descendants but not its siblings.
    Paint paint = inherited;
    if (apply_paint(node, paint)) {
      parent.remove_node(&node);
      return;
    }
    if (name == "use") {
      Node* target = referenced(node);
      if (!target) {
        parent.remove_node(&node);
        return;
      }
      // Ancestors of the copied content are copies too, so a parent walk would not meet the target
      // again. This stack remembers the originals: if a uses b and b uses a, the inner reference
      // to a is found here.
      expanding_.push_back(target);
      container(node, paint, depth + 1);
      expanding_.pop_back();
    } else if (name == "g" || name == "svg") {
      container(node, paint, depth + 1);
    } else if (name == "a" || name == "switch") {
      if (name == "switch") keep_first_choice(node);
      // The later traversal enters only groups, nested svg elements and shapes, so the element has
      // to become a group for its children to be read.
      make_group(node);
      container(node, paint, depth + 1);
    } else if (is_shape(name)) {
      ++drawn_;
      if (paint.visible && paint.stroke && paint.stroke_opacity && paint.stroke_width) ++stroked_;
      if (paint.visible && paint.fill && paint.fill_opacity && name != "line") {
        // The collector pairs its k-th shape with the k-th number, so exactly one number is pushed
        // for each shape kept, in document order. With three shapes of which the second has no
        // fill, the numbers are 1 and 3, and the second shape read is named "shape 3".
        result_.shape_numbers.push_back(drawn_);
      } else {
        ++result_.unfilled;
        parent.remove_node(&node);
      }
    } else if (name == "text" && paint.visible && ((paint.fill && paint.fill_opacity) || paint.stroke)) {
      ++texts_;
    }
  }

  // A <switch> draws only its first child whose conditions hold; none needs an extension.
  static void keep_first_choice(Node& node) {
    bool chosen = false;
    for (Node* child = node.first_node(); child;) {
      Node* next = child->next_sibling();
      const bool holds = is_svg_element(*child) && local_name(*child) != "foreignObject" &&
                         trimmed(attribute_value(*child, "requiredExtensions")).empty();
      // With a foreignObject, a group and a path as children, the first fails the test, the group
      // is chosen and the path is removed because a choice has been made.
      if (child->type() == rapidxml_ns::node_element && (chosen || !holds)) node.remove_node(child);
      chosen = chosen || holds;
      child = next;
    }
  }

  void make_group(Node& node) {
    const char* group = stored(document_, "g");
    // One pointer serves as both the qualified and the local name, since "g" has no prefix. The
    // namespace is untouched, so the element still counts as SVG.
    node.qname(group, 1, group);
  }

  // The element a <use> draws, copied into it, the <use> made a group moved by its x and y; null
  // when it refers to nothing or to an element that holds it.
  Node* referenced(Node& use) {
    const std::string_view href = attribute_value(use, "href");
    // Only references within the document are followed: "#" and an id of at least one character.
    const auto found = href.size() > 1 && href[0] == '#' ? ids_.find(href.substr(1)) : ids_.end();
    if (found == ids_.end()) return nullptr;
    Node* target = found->second;
    bool cyclic = std::find(expanding_.begin(), expanding_.end(), target) != expanding_.end();
    for (const Node* up = &use; up && !cyclic; up = up->parent()) cyclic = up == target;
    if (cyclic) {
      ++cyclic_;
      return nullptr;
    }
    const double x = leading_number(attribute_value(use, "x")).value_or(0);
    const double y = leading_number(attribute_value(use, "y")).value_or(0);
    std::string transform(attribute_value(use, "transform"));
    // Appended last, the shift applies to the content before the element's own transform: with
    // "scale(2)" and x = 10, a point at 1 moves to 11 and lands at 22.
    if (x != 0 || y != 0) transform += " translate(" + number_text(x) + "," + number_text(y) + ")";
    for (std::string_view dropped : {"x", "y", "width", "height", "href"})
      if (Attribute* a = attribute(use, dropped)) use.remove_attribute(a);
    if (!transform.empty()) set_attribute(document_, use, "transform", transform);
    make_group(use);
    use.append_node(copy(*target));
    // The original is returned, not the copy, because the cycle test compares originals.
    return target;
  }

  // A copy keeping the namespaces (the parser's own copy drops them); a <symbol> becomes a group.
  Node* copy(const Node& source) {
    // Counts nodes of every type over the whole file. Nested references multiply: 17 levels that
    // each use the one below twice would need 2^17 = 131072 copies of the lowest, which is
    // refused.
    if (++copied_ > kMaxCopiedElements)
      throw ArtworkError("Artwork file '" + path_ + "' repeats its elements through <use> too often.");
    Node* result = document_.allocate_node(source.type());
    result->qname(source.name(), source.name_size(), source.local_name());
    if (source.type() == rapidxml_ns::node_element && local_name(source) == "symbol") make_group(*result);
    result->namespace_uri(source.namespace_uri(), source.namespace_uri_size());
    result->value(source.value(), source.value_size());
    for (const Attribute* a = source.first_attribute(); a; a = a->next_attribute()) {
      Attribute* c = document_.allocate_attribute();
      // Names and values are shared with the source rather than duplicated, as both nodes belong
      // to the same document.
      c->qname(a->name(), a->name_size(), a->local_name());
      c->namespace_uri(a->namespace_uri(), a->namespace_uri_size());
      c->value(a->value(), a->value_size());
      result->append_attribute(c);
    }
    for (const Node* child = source.first_node(); child; child = child->next_sibling())
      result->append_node(copy(*child));
    return result;
  }

  rapidxml_ns::xml_document<>& document_;
  const std::string& path_;
  int max_depth_;
  std::unordered_map<std::string_view, Node*> ids_;
  // Targets whose copies are being walked at the moment, outermost first.
  std::vector<const Node*> expanding_;
  std::size_t copied_ = 0;
  int drawn_ = 0;
  int texts_ = 0;
  int stroked_ = 0;
  int cyclic_ = 0;
  PaintedFills result_;
};

}  // namespace

PaintedFills keep_painted_fills(rapidxml_ns::xml_document<>& document, Node& root, const std::string& path,
                                int max_depth) {
  // Has to come before the walk, which sees style sheet rules only through the style attributes.
  fold_style_sheets(document, root, path);
  return PaintWalk(document, root, path, max_depth).run(root);
}

}  // namespace corvalen::kernel
