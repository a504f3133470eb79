// DXF artwork through dxflib: lines, polylines (with bulges), arcs, circles, splines and block inserts.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <GCE2d_MakeArcOfCircle.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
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
  ArtworkShape shape{{}, {}, FillRule::EvenOdd};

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
    auto at = [&](double a) { return c + radius * gp_XY(std::cos(a), std::sin(a)); };
    add_loose(three_point_arc(at(start), at((start + end) / 2), at(end)));
  }

  void addCircle(const DL_CircleData& d) override {
    finish();
    double radius = checked(d.radius);
    if (!(radius > kPointTolerance)) return;
    add_loop({new Geom2d_Circle(gp_Ax22d(gp_Pnt2d(point(d.cx, d.cy)), gp_Dir2d(1, 0)), radius)});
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
    spline_->degree = static_cast<int>(d.degree);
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
    int degree = 3;
    std::vector<gp_XY> poles;
    std::vector<double> weights;
    std::vector<double> knots;
    std::vector<gp_XY> fit_points;
  };

  // The segment from a to b; a bulge (tan of a quarter of the included angle, positive counter-
  // clockwise) makes it an arc.
  static Curve2d polyline_segment(const gp_XY& a, const gp_XY& b, double bulge) {
    if (std::fabs(bulge) < 1e-12) return line_segment(a, b);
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

  void add_spline(const Spline& spline) {
    if (!spline.poles.empty()) {
      add_bspline(spline);
    } else if (spline.fit_points.size() >= 2) {
      Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, static_cast<int>(spline.fit_points.size()));
      for (int i = 0; i < points->Length(); ++i) points->SetValue(i + 1, gp_Pnt2d(spline.fit_points[static_cast<std::size_t>(i)]));
      Geom2dAPI_Interpolate interpolate(points, Standard_False, 1e-9);
      interpolate.Perform();
      if (interpolate.IsDone()) add_loose(Curve2d(interpolate.Curve()));
    }
  }

  // Control points with the file's full knot vector, folded into distinct knots and multiplicities.
  void add_bspline(const Spline& spline) {
    int n = static_cast<int>(spline.poles.size());
    if (spline.degree < 1 || spline.degree > 25 || n < spline.degree + 1 ||
        static_cast<int>(spline.knots.size()) != n + spline.degree + 1)
      throw std::invalid_argument("A spline's knots do not match its control points.");
    std::vector<double> distinct;
    std::vector<int> multiplicity;
    for (double k : spline.knots) {
      if (!distinct.empty() && k < distinct.back()) throw std::invalid_argument("A spline's knots decrease.");
      if (!distinct.empty() && k - distinct.back() < 1e-12) {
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
    add_loose(new Geom2d_BSplineCurve(poles, weights, knots, mults, spline.degree));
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
  DxfCollector collector;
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
  } catch (const Standard_Failure& failure) {
    throw ArtworkError("Artwork file '" + path + "' is not valid DXF: " + failure.GetMessageString());
  }
  return {std::move(collector.shape)};
}

}  // namespace corvalen::kernel
