// DXF artwork through dxflib: lines, polylines (with bulges), arcs, circles, ellipses, splines and
// block inserts.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <gp.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Trsf2d.hxx>
#include <gp_Vec2d.hxx>

#include <cctype>
#include <cstdlib>
#include <map>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/kernel/artwork.h"
#include "core/kernel/guard.h"
#include "core/kernel/sketch_profile.h"
#include "core/model_limits.h"

namespace corvalen::kernel {
namespace {

constexpr double kPointTolerance = 1e-9;

struct BadNumber {};
struct PastModelSpace {};

double checked(double value) {
  if (!std::isfinite(value)) throw BadNumber{};
  return value;
}

// A coordinate: finite and inside model space, or the kernel cannot build curves between points.
double reach(double value) {
  if (!within_model_space(checked(value))) throw PastModelSpace{};
  return value;
}

gp_XY point(double x, double y) { return {reach(x), reach(y)}; }

// More curves than this, counting every copy a block insert makes, are refused: nested inserts
// multiply.
constexpr std::size_t kMaxCurves = 1000000;

struct TooManyCurves {};

// Collects the drawing's curves; polylines and splines are finished when the next entity starts.
// Curves inside a block definition are kept with the block and drawn where an insert places it.
class DxfCollector : public DL_CreationAdapter {
 public:
  explicit DxfCollector(std::string path) : path_(std::move(path)) {}

  ArtworkShape shape{{}, {}, FillRule::EvenOdd, "the drawing"};
  std::vector<std::string> notes;

  void addBlock(const DL_BlockData& d) override {
    finish();
    Block& block = blocks_[d.name];
    block = Block{};
    block.base = point(d.bpx, d.bpy);
    target_ = &block.curves;
  }

  void endBlock() override {
    finish();
    target_ = &shape;
  }

  // A block drawn at the insertion point, turned and scaled; an uneven scale (which would turn
  // circles into ellipses) and repeated grids are not drawn.
  void addInsert(const DL_InsertData& d) override {
    finish();
    auto found = blocks_.find(d.name);
    const double scale = checked(d.sx);
    if (found == blocks_.end() || &found->second.curves == target_ || !(std::fabs(scale) > kPointTolerance) ||
        std::fabs(checked(d.sy) - scale) > 1e-9 * std::fabs(scale))
      return;
    const Block& block = found->second;
    gp_Trsf2d to_base;
    to_base.SetTranslation(gp_Vec2d(-block.base));
    gp_Trsf2d scaling;
    scaling.SetScale(gp::Origin2d(), scale);
    gp_Trsf2d turning;
    turning.SetRotation(gp::Origin2d(), checked(d.angle) * M_PI / 180.0);
    gp_Trsf2d to_insertion;
    to_insertion.SetTranslation(gp_Vec2d(point(d.ipx, d.ipy)));
    const gp_Trsf2d placement = to_insertion * turning * scaling * to_base;
    auto placed = [&](const Curve2d& curve) {
      return Curve2d(Handle(Geom2d_Curve)::DownCast(curve->Transformed(placement)));
    };
    const ArtworkShape copy = block.curves;
    for (const auto& loop : copy.loops) {
      std::vector<Curve2d> moved;
      for (const Curve2d& curve : loop) moved.push_back(placed(curve));
      add_loop(std::move(moved));
    }
    for (const Curve2d& curve : copy.loose) add_loose(placed(curve));
  }

  void addLine(const DL_LineData& d) override {
    finish();
    gp_XY a = point(d.x1, d.y1);
    gp_XY b = point(d.x2, d.y2);
    if ((b - a).Modulus() > kPointTolerance) add_loose(line_segment(a, b));
  }

  void addArc(const DL_ArcData& d) override {
    finish();
    double radius = checked(d.radius);
    if (!(radius > kPointTolerance)) return;
    double start = checked(d.angle1) * M_PI / 180.0;
    double end = checked(d.angle2) * M_PI / 180.0;
    // The end turned forward past the start by whole turns, in one step: huge angles would take forever.
    if (end <= start) end += 2 * M_PI * (std::floor((start - end) / (2 * M_PI)) + 1);
    gp_XY c = point(d.cx, d.cy);
    ++arcs_;
    if (end - start >= 2 * M_PI - 1e-9) {
      notes.push_back(left_out("arc " + std::to_string(arcs_), "its start and end angles are the same."));
      return;
    }
    auto at = [&](double a) { return c + radius * gp_XY(std::cos(a), std::sin(a)); };
    add_loose(three_point_arc(at(start), at((start + end) / 2), at(end)));
  }

  void addCircle(const DL_CircleData& d) override {
    finish();
    double radius = checked(d.radius);
    if (!(radius > kPointTolerance)) return;
    add_loop({new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(point(d.cx, d.cy)), gp_Dir2d(1, 0)), radius)});
  }

  // The major axis runs from the centre to (mx, my); the start and end are parameters of
  // centre + cos t * major + sin t * minor, the minor axis a quarter turn counter-clockwise from it.
  void addEllipse(const DL_EllipseData& d) override {
    finish();
    const std::string name = "ellipse " + std::to_string(++ellipses_);
    const gp_XY c = point(d.cx, d.cy);
    const gp_XY major(checked(d.mx), checked(d.my));
    const double ratio = checked(d.ratio);
    const double a = major.Modulus();
    if (!(a > kPointTolerance) || !(ratio * a > kPointTolerance) || ratio > 1) {
      notes.push_back(left_out(name, "its axes are not a major axis and a shorter minor axis."));
      return;
    }
    point(c.X() + a, c.Y() + a);
    point(c.X() - a, c.Y() - a);
    Handle(Geom2d_Ellipse) ellipse = new Geom2d_Ellipse(gp_Ax22d(gp_Pnt2d(c), gp_Dir2d(major)), a, ratio * a);
    double start = checked(d.angle1);
    double end = checked(d.angle2);
    if (end <= start) end += 2 * M_PI * (std::floor((start - end) / (2 * M_PI)) + 1);
    if (end - start >= 2 * M_PI - 1e-9)
      add_loop({ellipse});
    else
      add_loose(new Geom2d_TrimmedCurve(ellipse, start, end));
  }

  void addPolyline(const DL_PolylineData& d) override {
    finish();
    polyline_ = Polyline{};
    polyline_->closed = (d.flags & 1) != 0;
  }

  void addVertex(const DL_VertexData& d) override {
    if (polyline_) polyline_->vertices.push_back({point(d.x, d.y), checked(d.bulge)});
  }

  void addSpline(const DL_SplineData& d) override {
    finish();
    spline_ = Spline{};
    spline_->name = "spline " + std::to_string(++splines_);
    spline_->degree = static_cast<int>(d.degree);
    spline_->closed = (d.flags & 1) != 0;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (spline_) {
      spline_->poles.push_back(point(d.x, d.y));
      spline_->weights.push_back(d.w > 0 ? checked(d.w) : 1.0);
    }
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (spline_) spline_->fit_points.push_back(point(d.x, d.y));
  }
  void addKnot(const DL_KnotData& d) override {
    if (spline_) spline_->knots.push_back(checked(d.k));
  }

  void endSequence() override { finish(); }

  // Ends the polyline or spline still being collected.
  void finish() {
    if (polyline_) add_polyline(*polyline_);
    if (spline_) add_spline(*spline_);
    polyline_.reset();
    spline_.reset();
  }

 private:
  struct Vertex {
    gp_XY p;
    double bulge;
  };
  struct Polyline {
    std::vector<Vertex> vertices;
    bool closed = false;
  };
  struct Spline {
    std::string name;
    bool closed = false;
    int degree = 3;
    std::vector<gp_XY> poles;
    std::vector<double> weights;
    std::vector<double> knots;
    std::vector<gp_XY> fit_points;
  };

  // The segment from a to b; a bulge (tan of a quarter of the included angle, positive counter-
  // clockwise) makes it an arc.
  static Curve2d polyline_segment(const gp_XY& a, const gp_XY& b, double bulge) {
    // Below this bulge the arc's middle lies within a billionth of the chord from it.
    if (std::fabs(bulge) < 1e-8) return line_segment(a, b);
    gp_XY chord = b - a;
    gp_XY right(chord.Y(), -chord.X());
    gp_XY middle = (a + b) / 2 + right * (bulge / 2);
    return three_point_arc(a, middle, b);
  }

  void add_polyline(const Polyline& polyline) {
    const auto& v = polyline.vertices;
    std::vector<Curve2d> curves;
    std::size_t count = polyline.closed ? v.size() : (v.empty() ? 0 : v.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const Vertex& a = v[i];
      const Vertex& b = v[(i + 1) % v.size()];
      if ((b.p - a.p).Modulus() > kPointTolerance) curves.push_back(polyline_segment(a.p, b.p, a.bulge));
    }
    if (curves.empty()) return;
    if (polyline.closed) {
      add_loop(std::move(curves));
    } else {
      for (const Curve2d& curve : curves) add_loose(curve);
    }
  }

  std::string left_out(const std::string& what, const std::string& why) const {
    return "Artwork file '" + path_ + "' left out " + what + ": " + why;
  }

  // A spline from its control points, or else through its fit points; one the file does not
  // describe well enough is left out with a note.
  void add_spline(const Spline& spline) {
    std::optional<std::string> problem =
        spline.poles.empty() ? "it has neither control points nor fit points." : problem_with_poles(spline);
    const bool from_poles = !problem;
    if (problem && spline.fit_points.size() >= 2) problem.reset();
    Curve2d curve;
    if (!problem && (run_guarded([&] { curve = from_poles ? bspline(spline) : interpolated(spline); }) || curve.IsNull()))
      problem = from_poles ? "its control points and knots do not make a curve."
                           : "no smooth curve runs through its fit points.";
    if (problem) {
      notes.push_back(left_out(spline.name, *problem));
      return;
    }
    add_loose(curve);
  }

  // Why the control points cannot be used as given, if they cannot.
  static std::optional<std::string> problem_with_poles(const Spline& spline) {
    const int n = static_cast<int>(spline.poles.size());
    if (spline.degree < 1 || spline.degree > 25) return "its degree is not between 1 and 25.";
    if (n < spline.degree + 1) return "it has too few control points for its degree.";
    const int k = static_cast<int>(spline.knots.size());
    if (k != 0 && k != n + spline.degree + 1 && k != n - spline.degree + 1)
      return "its knots do not match its control points.";
    for (std::size_t i = 1; i < spline.knots.size(); ++i)
      if (spline.knots[i] < spline.knots[i - 1]) return "its knots decrease.";
    if (k > 0 && !(spline.knots.back() > spline.knots.front())) return "its knots span no range.";
    return std::nullopt;
  }

  // The file's knot vector in full (n + degree + 1 knots, clamped or not), as its distinct knots
  // alone (the ends then clamped), or none (uniform and clamped).
  static Curve2d bspline(const Spline& spline) {
    const int n = static_cast<int>(spline.poles.size());
    const int p = spline.degree;
    std::vector<double> full = spline.knots;
    if (full.empty())
      for (int i = 0; i <= n - p; ++i) full.push_back(i);
    if (static_cast<int>(full.size()) == n - p + 1) {
      full.insert(full.begin(), static_cast<std::size_t>(p), full.front());
      full.insert(full.end(), static_cast<std::size_t>(p), full.back());
    }
    const double span = full.back() - full.front();
    std::vector<double> distinct;
    std::vector<int> multiplicity;
    for (double k : full) {
      if (!distinct.empty() && k - distinct.back() <= 1e-12 * span) {
        ++multiplicity.back();
      } else {
        distinct.push_back(k);
        multiplicity.push_back(1);
      }
    }
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
      poles(i + 1) = gp_Pnt2d(spline.poles[static_cast<std::size_t>(i)]);
      weights(i + 1) = spline.weights[static_cast<std::size_t>(i)];
    }
    TColStd_Array1OfReal knots(1, static_cast<int>(distinct.size()));
    TColStd_Array1OfInteger mults(1, static_cast<int>(distinct.size()));
    for (int i = 0; i < knots.Length(); ++i) {
      knots(i + 1) = distinct[static_cast<std::size_t>(i)];
      mults(i + 1) = multiplicity[static_cast<std::size_t>(i)];
    }
    return new Geom2d_BSplineCurve(poles, weights, knots, mults, p);
  }

  // Through the fit points; a closed spline closes smoothly through its first point.
  static Curve2d interpolated(const Spline& spline) {
    std::vector<gp_XY> points;
    for (const gp_XY& p : spline.fit_points)
      if (points.empty() || (p - points.back()).Modulus() > kPointTolerance) points.push_back(p);
    const bool repeats_first = points.size() > 2 && (points.back() - points.front()).Modulus() <= kPointTolerance;
    if (repeats_first) points.pop_back();
    const bool closed = spline.closed || repeats_first;
    if (points.size() < 2 || (closed && points.size() < 3)) return {};
    Handle(TColgp_HArray1OfPnt2d) array = new TColgp_HArray1OfPnt2d(1, static_cast<int>(points.size()));
    for (int i = 0; i < array->Length(); ++i) array->SetValue(i + 1, gp_Pnt2d(points[static_cast<std::size_t>(i)]));
    Geom2dAPI_Interpolate interpolate(array, closed ? Standard_True : Standard_False, 1e-9);
    interpolate.Perform();
    return interpolate.IsDone() ? Curve2d(interpolate.Curve()) : Curve2d();
  }

  struct Block {
    gp_XY base{0, 0};
    ArtworkShape curves;
  };

  void count(std::size_t curves) {
    curve_count_ += curves;
    if (curve_count_ > kMaxCurves) throw TooManyCurves{};
  }
  void add_loose(Curve2d curve) {
    count(1);
    target_->loose.push_back(std::move(curve));
  }
  void add_loop(std::vector<Curve2d> loop) {
    count(loop.size());
    target_->loops.push_back(std::move(loop));
  }

  std::string path_;
  int arcs_ = 0;
  int ellipses_ = 0;
  int splines_ = 0;
  std::optional<Polyline> polyline_;
  std::optional<Spline> spline_;
  std::map<std::string, Block> blocks_;
  ArtworkShape* target_ = &shape;
  std::size_t curve_count_ = 0;
};

// The reader sizes its vertex, knot and control point buffers from these count groups of the entity
// being read before it reads a single point: a count larger than the file's own line count cannot
// be honest. The same group codes mean other things elsewhere (header variables, classes, objects),
// so only the entities whose counts the reader trusts are checked.
bool counts_fit(const std::string& text) {
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // Group codes and counts read as the reader reads them: strtol, so leading blanks and a sign are
  // taken and a line without digits is 0 ("#0" opens an entity), narrowed to int. The reader also
  // opens an entity on code 9 unless the value names a header variable ("$...").
  auto reader_int = [](std::string_view line) {
    const std::string copy(line);
    return static_cast<int>(std::strtol(copy.c_str(), nullptr, 10));
  };
  auto counted = [](std::string_view entity, int code) {
    if (entity == "LWPOLYLINE") return code == 90;
    if (entity == "SPLINE") return code == 72 || code == 73 || code == 74;
    if (entity == "LEADER") return code == 76;
    return false;
  };
  // The reader keeps a line up to its first NUL byte.
  auto stripped = [](std::string_view line) {
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    return line;
  };
  std::string_view entity;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = reader_int(lines[i]);
    const std::string_view value = stripped(lines[i + 1]);
    if (code == 0 || (code == 9 && !value.starts_with('$'))) {
      entity = value;
    } else if (counted(entity, code)) {
      const int count = reader_int(lines[i + 1]);
      if (count < 0 || count > static_cast<long long>(lines.size())) return false;
    }
  }
  return true;
}

}  // namespace

Artwork parse_dxf_artwork(const std::string& text, const std::string& path) {
  DxfCollector collector(path);
  try {
    if (!counts_fit(text)) throw ArtworkError("Artwork file '" + path + "' is not valid DXF.");
    std::istringstream stream(text);
    DL_Dxf dxf;
    if (!dxf.in(stream, &collector)) throw ArtworkError("Artwork file '" + path + "' is not valid DXF.");
    collector.finish();
  } catch (const BadNumber&) {
    throw ArtworkError("Artwork file '" + path + "' holds numbers that are not finite.");
  } catch (const PastModelSpace&) {
    throw artwork_past_model_space(path);
  } catch (const TooManyCurves&) {
    throw ArtworkError("Artwork file '" + path + "' holds more than a million curves.");
  } catch (const ArtworkError&) {
    throw;
  } catch (const std::exception& e) {
    throw ArtworkError("Artwork file '" + path + "' is not valid DXF: " + e.what());
  } catch (const Standard_Failure&) {
    // The kernel's own text names its internals, not the file's fault.
    throw ArtworkError("Artwork file '" + path + "' holds a curve that cannot be built.");
  }
  return {{std::move(collector.shape)}, std::move(collector.notes)};
}

}  // namespace corvalen::kernel
