#pragma once
// An SVG document cut down to the fills it paints, before its shapes are read: the file's own style
// sheets folded into each element's style attribute, each <use> replaced by a group holding a copy of
// what it refers to, links and <switch> elements (reduced to their first choice) made groups, and
// every shape that paints no fill taken out (fill "none" or "transparent", a
// fill or element opacity of 0, display "none", visibility "hidden"), as given by presentation
// attributes, style attributes and style sheets and inherited from the groups around it.
#include <string>
#include <vector>

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace corvalen::kernel {

struct PaintedFills {
  std::vector<int> shape_numbers;  // of the shapes kept, in document order, counted among all drawn shapes
  int unfilled = 0;                // drawn shapes that paint no fill
  std::vector<std::string> notes;  // what is drawn but not read (text, strokes), each a sentence
};

// Throws ArtworkError when the copies nest too deeply or grow past a bound.
PaintedFills keep_painted_fills(rapidxml_ns::xml_document<>& document, rapidxml_ns::xml_node<>& root,
                                const std::string& path, int max_depth);

}  // namespace corvalen::kernel
