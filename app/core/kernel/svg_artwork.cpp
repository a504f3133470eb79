// SVG artwork through svgpp and rapidxml_ns (kept in this one file: it compiles slowly).
#include <rapidxml_ns/rapidxml_ns.hpp>
#include <svgpp/policy/xml/rapidxml_ns.hpp>
#include <svgpp/svgpp.hpp>
#include <svgpp/utility/arc_endpoint_to_center.hpp>
#include <svgpp/utility/arc_to_bezier.hpp>

#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <IntRes2d_IntersectionPoint.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/kernel/artwork.h"
#include "core/kernel/sketch_profile.h"
#include "core/kernel/svg_painted.h"
#include "core/model_limits.h"

namespace corvalen::kernel {
namespace {

// Closing gaps up to this long, in the element's own units, may be closed by moving the last point.
constexpr double kCloseTolerance = 1e-3;

// Nested elements beyond this depth are refused: the parser and the traversal recurse per level.
constexpr int kMaxElementDepth = 256;

// Affine matrix [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f.
using Matrix = std::array<double, 6>;

Matrix multiplied(const Matrix& l, const Matrix& r) {
  return {l[0] * r[0] + l[2] * r[1], l[1] * r[0] + l[3] * r[1], l[0] * r[2] + l[2] * r[3],
          l[1] * r[2] + l[3] * r[3], l[0] * r[4] + l[2] * r[5] + l[4], l[1] * r[4] + l[3] * r[5] + l[5]};
}

// Into sketch coordinates: the matrix, then the y axis turned upward.
gp_XY mapped(const Matrix& m, const gp_XY& p) {
  return {m[0] * p.X() + m[2] * p.Y() + m[4], -(m[1] * p.X() + m[3] * p.Y() + m[5])};
}

// A line (2 poles) or a cubic Bezier segment (4 poles), in the element's own coordinates.
using Segment = std::vector<gp_XY>;

// A point outside model space in sketch coordinates (an overflow to infinity too).
struct PointPastModelSpace {};

// More shapes or curves than the artwork bound ("shapes" or "curves").
struct TooMuchArtwork {
  const char* what;
};

class SvgCollector {
 public:
  explicit SvgCollector(std::vector<int> shape_numbers) : shape_numbers_(std::move(shape_numbers)) {}

  Artwork artwork;

  template <class ElementTag>
  void on_enter_element(ElementTag) {
    states_.push_back(states_.back());
    if (boost::mpl::contains<svgpp::traits::shape_elements, ElementTag>::value) {
      const std::size_t k = shapes_++;
      states_.back().shape = k < shape_numbers_.size() ? shape_numbers_[k] : static_cast<int>(k + 1);
    }
    subpaths_.clear();
  }

  void on_exit_element() {
    const State& state = states_.back();
    ArtworkShape shape;
    shape.fill_rule = state.fill_rule;
    for (auto& subpath : subpaths_) {
      close_tiny_gap(subpath);
      std::vector<Curve2d> loop;
      for (const Segment& segment : subpath)
        if (Curve2d curve = curve_of(state.matrix, segment); !curve.IsNull()) add_uncrossed(curve, loop);
      if (!loop.empty()) shape.loops.push_back(std::move(loop));
    }
    if (!shape.loops.empty()) {
      shape.name = "shape " + std::to_string(state.shape);
      artwork.shapes.push_back(std::move(shape));
      if (artwork.shapes.size() > kMaxArtworkShapes) throw TooMuchArtwork{"shapes"};
    }
    subpaths_.clear();
    states_.pop_back();
  }

  void transform_matrix(const boost::array<double, 6>& m) {
    states_.back().matrix = multiplied(states_.back().matrix, {m[0], m[1], m[2], m[3], m[4], m[5]});
  }

  void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::nonzero) { states_.back().fill_rule = FillRule::NonZero; }
  void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::evenodd) { states_.back().fill_rule = FillRule::EvenOdd; }
  void set(svgpp::tag::attribute::fill_rule, svgpp::tag::value::inherit) {}

  void path_move_to(double x, double y, svgpp::tag::coordinate::absolute) {
    subpaths_.emplace_back();
    pen_ = start_ = {x, y};
  }
  void path_line_to(double x, double y, svgpp::tag::coordinate::absolute) { draw({pen_, {x, y}}); }
  void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                            svgpp::tag::coordinate::absolute) {
    draw({pen_, {x1, y1}, {x2, y2}, {x, y}});
  }
  // Zero radii draw a straight line and an arc back to its start draws nothing, as SVG says;
  // the arc converter would divide by zero on either.
  void path_elliptical_arc_to(double rx, double ry, double x_axis_rotation, bool large_arc, bool sweep, double x,
                              double y, svgpp::tag::coordinate::absolute tag) {
    gp_XY start = pen_;
    if ((gp_XY(x, y) - start).Modulus() <= 0) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    double phi = x_axis_rotation * M_PI / 180.0;
    double cx = 0, cy = 0, theta1 = 0, theta2 = 0;
    if (rx > 0 && ry > 0)
      svgpp::arc_endpoint_to_center(start.X(), start.Y(), x, y, rx, ry, phi, large_arc, sweep, cx, cy, theta1, theta2);
    if (!(rx > 0 && ry > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) ||
        !std::isfinite(theta2) || !std::isfinite(rx) || !std::isfinite(ry)) {
      path_line_to(x, y, tag);
      return;
    }
    if (sweep && theta2 < theta1) theta2 += 2 * M_PI;
    if (!sweep && theta2 > theta1) theta2 -= 2 * M_PI;
    // At most an eighth of a turn per Bezier segment: the converter's quarter-turn segments fill
    // 0.2 % less than the arc.
    using Converter = svgpp::arc_to_bezier<double>;
    Converter arc(cx, cy, rx, ry, phi, Converter::circle_angle_tag(), theta1, theta2, Converter::max_angle_tag(),
                  M_PI / 4);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"  // the converter's iterator fills its points in advance()
#endif
    for (Converter::iterator it(arc); !it.eof(); it.advance())
      path_cubic_bezier_to(it.p1x(), it.p1y(), it.p2x(), it.p2y(), it.p3x(), it.p3y(), tag);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    pen_ = {x, y};
  }
  // Outlines rounded to a few decimals may end just past their start, so that the closing line runs
  // back over the last segment: a renderer fills nothing there, and the outline must not fold back
  // on itself, so the last segment ends at the start instead.
  void path_close_subpath() {
    if (!subpaths_.empty() && !subpaths_.back().empty()) {
      Segment& last = subpaths_.back().back();
      const gp_XY gap = start_ - last.back();
      const gp_XY tangent = last.back() - last[last.size() - 2];
      const double g = gap.Modulus(), t = tangent.Modulus();
      if (g > 0 && g < t && gap.Dot(tangent) < -0.999 * g * t) {
        if (last.size() == 4) last[2] += gap;
        last.back() = start_;
      }
    }
    pen_ = start_;
  }
  void path_exit() {}

 private:
  struct State {
    Matrix matrix{1, 0, 0, 1, 0, 0};
    FillRule fill_rule = FillRule::NonZero;
    int shape = 0;  // the element's number among the drawn shape elements
  };

  // A subpath that ends a hair's breadth from its start (rounded coordinates after a curve) ends
  // at the start instead: the closing line would be shorter than the kernel can build well. A
  // hair's breadth is at most a thousandth of the subpath's size.
  static void close_tiny_gap(std::vector<Segment>& subpath) {
    if (subpath.empty()) return;
    Segment& last = subpath.back();
    const gp_XY gap = subpath.front().front() - last.back();
    double size = 0;
    for (const Segment& segment : subpath)
      for (const gp_XY& p : segment) size = std::max(size, (p - subpath.front().front()).Modulus());
    if (gap.Modulus() == 0 || gap.Modulus() > std::min(kCloseTolerance, 1e-3 * size)) return;
    if (last.size() == 4) last[2] += gap;
    last.back() += gap;
  }

  void draw(Segment segment) {
    if (++curves_ > kMaxArtworkCurves) throw TooMuchArtwork{"curves"};
    if (subpaths_.empty()) subpaths_.emplace_back();
    pen_ = segment.back();
    subpaths_.back().push_back(std::move(segment));
  }

  // Whether the cubic runs forward along one direction all the way (its derivative's control vectors
  // all point ahead of it): then it cannot cross itself.
  static bool runs_one_way(const Geom2d_BezierCurve& bezier) {
    const gp_XY d0 = bezier.Pole(2).XY() - bezier.Pole(1).XY();
    const gp_XY d1 = bezier.Pole(3).XY() - bezier.Pole(2).XY();
    const gp_XY d2 = bezier.Pole(4).XY() - bezier.Pole(3).XY();
    for (const gp_XY& ahead : {d0 + d1 + d2, d1})
      if (ahead.Dot(d0) > 0 && ahead.Dot(d1) > 0 && ahead.Dot(d2) > 0) return true;
    return false;
  }

  // A cubic that loops over itself, cut where it crosses itself: the kernel cuts the plane along
  // edges where they cross each other, but never along one edge where it crosses itself.
  static void add_uncrossed(const Curve2d& curve, std::vector<Curve2d>& loop) {
    Handle(Geom2d_BezierCurve) bezier = Handle(Geom2d_BezierCurve)::DownCast(curve);
    if (bezier.IsNull() || bezier->NbPoles() < 4 || runs_one_way(*bezier)) {
      loop.push_back(curve);
      return;
    }
    std::vector<double> cuts;
    Geom2dAPI_InterCurveCurve self(curve, 1e-9);
    for (int i = 1; i <= self.NbPoints(); ++i) {
      const IntRes2d_IntersectionPoint& point = self.Intersector().Point(i);
      for (double t : {point.ParamOnFirst(), point.ParamOnSecond()})
        if (t > 1e-9 && t < 1 - 1e-9) cuts.push_back(t);
    }
    if (cuts.size() == 2) cuts.push_back((cuts[0] + cuts[1]) / 2);  // no edge that closes on itself
    std::sort(cuts.begin(), cuts.end());
    double from = 0;
    cuts.push_back(1);
    for (double to : cuts) {
      if (to - from <= 1e-9) continue;
      Handle(Geom2d_BezierCurve) piece = Handle(Geom2d_BezierCurve)::DownCast(bezier->Copy());
      piece->Segment(from, to);
      loop.push_back(piece);
      from = to;
    }
  }

  // Null for a segment of zero length.
  static Curve2d curve_of(const Matrix& m, const Segment& segment) {
    std::vector<gp_XY> poles;
    for (const gp_XY& p : segment) {
      poles.push_back(mapped(m, p));
      if (!within_model_space(poles.back().X()) || !within_model_space(poles.back().Y())) throw PointPastModelSpace{};
    }
    bool degenerate = std::all_of(poles.begin(), poles.end(), [&](const gp_XY& p) { return (p - poles.front()).Modulus() < 1e-9; });
    if (degenerate) return {};
    if (poles.size() == 2) return (poles[1] - poles[0]).Modulus() < 1e-9 ? Curve2d() : line_segment(poles[0], poles[1]);
    TColgp_Array1OfPnt2d array(1, static_cast<int>(poles.size()));
    for (int i = 0; i < array.Length(); ++i) array(i + 1) = gp_Pnt2d(poles[static_cast<std::size_t>(i)]);
    return new Geom2d_BezierCurve(array);
  }

  std::vector<State> states_{State{}};
  std::vector<int> shape_numbers_;  // of the shape elements read, in document order
  std::size_t shapes_ = 0;          // shape elements met so far
  std::size_t curves_ = 0;          // segments drawn so far
  std::vector<std::vector<Segment>> subpaths_;
  gp_XY pen_{0, 0};
  gp_XY start_{0, 0};
};

// Unknown elements and attributes (editor metadata, data attributes) are skipped; bad values raise.
struct LenientErrors : svgpp::policy::error::raise_exception<SvgCollector> {
  template <class... Args>
  static bool unknown_element(Args const&...) {
    return true;
  }
  template <class... Args>
  static bool unknown_attribute(Args const&...) {
    return true;
  }
};

// Absolute coordinates, lines and cubic Beziers only, but arcs come through to the collector.
struct PathEvents : svgpp::policy::path::minimal {
  static const bool arc_as_cubic_bezier = false;
};

using ProcessedElements = boost::mpl::fold<svgpp::traits::shape_elements,
                                           boost::mpl::set<svgpp::tag::element::svg, svgpp::tag::element::g>::type,
                                           boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

using ProcessedAttributes =
    boost::mpl::fold<svgpp::traits::shapes_attributes_by_element,
                     boost::mpl::set<svgpp::tag::attribute::transform, svgpp::tag::attribute::fill_rule>::type,
                     boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type;

// Upper bound of the element nesting depth, without parsing.
int element_depth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  for (std::size_t i = text.find('<'); i != std::string::npos && i + 1 < text.size(); i = text.find('<', i + 1)) {
    char next = text[i + 1];
    if (next == '/') {
      --depth;
    } else if (next != '!' && next != '?') {
      std::size_t end = text.find('>', i);
      if (end == std::string::npos) break;
      if (text[end - 1] != '/') deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

}  // namespace

Artwork parse_svg_artwork(const std::string& text, const std::string& path) {
  if (element_depth(text) > kMaxElementDepth)
    throw ArtworkError("Artwork file '" + path + "' nests its elements too deeply.");
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  Artwork artwork;
  try {
    rapidxml_ns::xml_document<> document;
    document.parse<0>(buffer.data());
    rapidxml_ns::xml_node<>* root = document.first_node();
    if (!root || std::string(root->local_name(), root->local_name_size()) != "svg")
      throw ArtworkError("Artwork file '" + path + "' is not an SVG document.");
    PaintedFills painted = keep_painted_fills(document, *root, path, kMaxElementDepth);
    if (painted.shape_numbers.empty() && painted.unfilled > 0)
      throw ArtworkError("Artwork file '" + path + "' fills none of its shapes: only filled areas are imported.");
    SvgCollector collector(std::move(painted.shape_numbers));
    svgpp::document_traversal<svgpp::processed_elements<ProcessedElements>,
                              svgpp::processed_attributes<ProcessedAttributes>,
                              svgpp::path_policy<PathEvents>,
                              svgpp::error_policy<LenientErrors>>::load_document(root, collector);
    artwork = std::move(collector.artwork);
    artwork.notes.insert(artwork.notes.begin(), painted.notes.begin(), painted.notes.end());
  } catch (const ArtworkError&) {
    throw;
  } catch (const PointPastModelSpace&) {
    throw artwork_past_model_space(path);
  } catch (const TooMuchArtwork& e) {
    throw too_much_artwork(path, e.what);
  } catch (const std::exception& e) {
    throw ArtworkError("Artwork file '" + path + "' is not valid SVG: " + e.what());
  } catch (const Standard_Failure&) {
    // The kernel's own text names its internals, not the file's fault.
    throw ArtworkError("Artwork file '" + path + "' holds a curve that cannot be built.");
  }
  return artwork;
}

}  // namespace corvalen::kernel
