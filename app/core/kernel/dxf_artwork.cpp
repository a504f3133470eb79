// DXF artwork through dxflib: lines, polylines (with bulges), arcs, circles, ellipses, splines,
// hatch boundaries and block inserts. Entities drawn in a plane of their own (their extrusion
// direction, by the arbitrary axis algorithm) are seen from above; lengths are in the drawing's
// units, which $INSUNITS gives.
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <gp_XYZ.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/kernel/affine_curves.h"
#include "core/kernel/artwork.h"
#include "core/kernel/dxf_groups.h"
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

// More curves than this, counting every copy a block insert makes, are refused: nested inserts
// multiply.
constexpr std::size_t kMaxCurves = 1000000;
// Blocks inserted in blocks deeper than this are left out.
constexpr int kMaxBlockDepth = 64;

struct TooManyCurves {};

// Millimetres per drawing unit for the $INSUNITS codes 1 to 24 of the DXF reference.
std::optional<double> millimetres_per_unit(int code) {
  static constexpr double kTable[] = {
      25.4,                 // inches
      304.8,                // feet
      1609344.0,            // miles
      1.0,                  // millimetres
      10.0,                 // centimetres
      1000.0,               // metres
      1e6,                  // kilometres
      25.4e-6,              // microinches
      0.0254,               // mils
      914.4,                // yards
      1e-7,                 // angstroms
      1e-6,                 // nanometres
      1e-3,                 // microns
      100.0,                // decimetres
      1e4,                  // decametres
      1e5,                  // hectometres
      1e12,                 // gigametres
      1.495978707e14,       // astronomical units
      9.4607304725808e18,   // light years
      3.0856775814913673e19,  // parsecs
      1200.0 / 3937 * 1000,   // US survey feet
      100.0 / 3937 * 1000,    // US survey inches
      3600.0 / 3937 * 1000,   // US survey yards
      6336.0 / 3937 * 1e6,    // US survey miles
  };
  if (code < 1 || code > static_cast<int>(std::size(kTable))) return std::nullopt;
  return kTable[code - 1];
}

// An entity's own plane, given by its extrusion direction and its height along it, seen from
// above: the arbitrary axis algorithm's x and y axes projected onto the drawing's XY plane.
Affine2d plane_from_above(const double* direction, double z) {
  gp_XYZ n(checked(direction[0]), checked(direction[1]), checked(direction[2]));
  if (!(n.Modulus() > kPointTolerance)) return {};
  n.Normalize();
  const gp_XYZ ax =
      (std::fabs(n.X()) < 1.0 / 64 && std::fabs(n.Y()) < 1.0 / 64 ? gp_XYZ(0, 1, 0) : gp_XYZ(0, 0, 1)).Crossed(n).Normalized();
  const gp_XYZ ay = n.Crossed(ax).Normalized();
  return {ax.X(), ay.X(), ax.Y(), ay.Y(), z * n.X(), z * n.Y()};
}

bool is_identity(const Affine2d& map) {
  return map.xx == 1 && map.xy == 0 && map.yx == 0 && map.yy == 1 && map.dx == 0 && map.dy == 0;
}

// Collects the drawing's curves; polylines, splines and hatches are finished when the next entity
// starts. Curves inside a block definition are kept with the block and drawn where an insert places it.
class DxfCollector : public DL_CreationAdapter {
 public:
  explicit DxfCollector(std::string path) : path_(std::move(path)) {}

  std::vector<ArtworkShape> drawing{{{}, {}, FillRule::EvenOdd, "the drawing"}};  // model space
  std::vector<ArtworkShape> paper{{{}, {}, FillRule::EvenOdd, "the drawing"}};    // paper space
  std::vector<std::string> notes;
  std::optional<int> units;  // the $INSUNITS code

  // The header comes before the entities, so their coordinates are checked in millimetres.
  void setVariableInt(const std::string& key, int value, int) override {
    if (key != "$INSUNITS") return;
    units = value;
    reach_ = kMaxModelCoordinate / millimetres_per_unit(value).value_or(1.0);
  }

  void addBlock(const DL_BlockData& d) override {
    finish();
    block_ = &blocks_[d.name];
    *block_ = Block{};
    block_->base = point(d.bpx, d.bpy);
    target_ = &block_->shapes;
  }

  void endBlock() override {
    finish();
    target_ = &drawing;
    block_ = nullptr;
  }

  // A block drawn at the insertion point, scaled (any signs and ratio), turned and in the insert's
  // own plane; an insert of rows and columns draws the block once in each cell.
  void addInsert(const DL_InsertData& d) override {
    begin();
    Insert insert{d.name, {}, next_name("insert")};
    const double sx = checked(d.sx);
    const double sy = checked(d.sy);
    if (!(std::fabs(sx) > kPointTolerance) || !(std::fabs(sy) > kPointTolerance)) {
      notes.push_back(left_out(insert.name, "its scale is zero."));
      return;
    }
    const std::optional<Affine2d> plane = entity_plane(insert.name, d.ipz);
    if (!plane) return;
    const std::size_t columns = static_cast<std::size_t>(std::max(d.cols, 1));
    const std::size_t rows = static_cast<std::size_t>(std::max(d.rows, 1));
    count(columns * rows);
    const double column_spacing = reach(d.colSp);
    const double row_spacing = reach(d.rowSp);
    const Affine2d turned = *plane * Affine2d::translation(point(d.ipx, d.ipy)) *
                            Affine2d::rotation(checked(d.angle) * M_PI / 180.0);
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t c = 0; c < columns; ++c)
        insert.copies.push_back(turned *
                                Affine2d::translation({static_cast<double>(c) * column_spacing,
                                                       static_cast<double>(r) * row_spacing}) *
                                Affine2d::scaling(sx, sy));
    if (block_) {
      block_->inserts.push_back(std::move(insert));
    } else {
      // Refused before any copy is drawn when the copies would be too many.
      std::vector<std::string> open;
      if (curve_count_ + insert.copies.size() * drawn_size(insert.block, open) > kMaxCurves) throw TooManyCurves{};
      draw(insert, {}, open);
    }
  }

  void addLine(const DL_LineData& d) override {
    begin();
    gp_XY a = point(d.x1, d.y1);
    gp_XY b = point(d.x2, d.y2);
    if ((b - a).Modulus() > kPointTolerance) add_loose(plain(), line_segment(a, b));
  }

  void addArc(const DL_ArcData& d) override {
    begin();
    const std::string name = next_name("arc");
    double radius = checked(d.radius);
    if (!(radius > kPointTolerance)) return;
    const std::optional<Affine2d> plane = entity_plane(name, d.cz);
    if (!plane) return;
    const std::optional<std::pair<double, double>> range =
        arc_range(checked(d.angle1) * M_PI / 180.0, checked(d.angle2) * M_PI / 180.0);
    if (!range) {
      notes.push_back(left_out(name, "its start and end angles are the same."));
      return;
    }
    const gp_XY c = centre(d.cx, d.cy, radius);
    add_loose(plain(), in_plane(elliptic_arc(c, {radius, 0}, {0, radius}, range->first, range->second), *plane));
  }

  void addCircle(const DL_CircleData& d) override {
    begin();
    const std::string name = next_name("circle");
    double radius = checked(d.radius);
    if (!(radius > kPointTolerance)) return;
    const std::optional<Affine2d> plane = entity_plane(name, d.cz);
    if (!plane) return;
    const gp_XY c = centre(d.cx, d.cy, radius);
    add_loop(plain(), {in_plane(elliptic_arc(c, {radius, 0}, {0, radius}, 0, 0, true), *plane)});
  }

  // The centre and the major axis end (relative to it) lie in the drawing's own coordinates; the
  // minor axis is the major turned a quarter about the extrusion direction and scaled by the ratio.
  // The start and end are parameters of centre + cos t * major + sin t * minor.
  void addEllipse(const DL_EllipseData& d) override {
    begin();
    const std::string name = next_name("ellipse");
    const gp_XYZ major(checked(d.mx), checked(d.my), checked(d.mz));
    const double ratio = checked(d.ratio);
    gp_XYZ normal(0, 0, 1);
    if (const double* n = getExtrusion()->getDirection();
        gp_XYZ(checked(n[0]), checked(n[1]), checked(n[2])).Modulus() > kPointTolerance)
      normal = gp_XYZ(n[0], n[1], n[2]).Normalized();
    const gp_XYZ minor = ratio * normal.Crossed(major);
    const gp_XY u(major.X(), major.Y());
    const gp_XY v(minor.X(), minor.Y());
    if (!(ratio > 0) || !(std::fabs(u.Crossed(v)) > kPointTolerance * kPointTolerance)) {
      notes.push_back(left_out(name, "its axes span no area."));
      return;
    }
    const gp_XY c = centre(d.cx, d.cy, u.Modulus() + v.Modulus());
    const std::optional<std::pair<double, double>> range = arc_range(checked(d.angle1), checked(d.angle2));
    if (range)
      add_loose(plain(), elliptic_arc(c, u, v, range->first, range->second));
    else
      add_loop(plain(), {elliptic_arc(c, u, v, 0, 0, true)});
  }

  // Polyface and polygon meshes are left out; a 3D polyline's vertices lie in the drawing's own
  // coordinates, any other's in its plane.
  void addPolyline(const DL_PolylineData& d) override {
    begin();
    const std::string name = next_name("polyline");
    if ((d.flags & (16 | 64)) != 0) {
      notes.push_back(left_out(name, "it is a 3D mesh, not an outline."));
      return;
    }
    const std::optional<Affine2d> plane = (d.flags & 8) != 0 ? Affine2d{} : entity_plane(name, d.elevation);
    if (!plane) return;
    polyline_ = Polyline{};
    polyline_->closed = (d.flags & 1) != 0;
    polyline_->plane = *plane;
  }

  void addVertex(const DL_VertexData& d) override {
    if (polyline_) polyline_->vertices.push_back({point(d.x, d.y), checked(d.bulge)});
  }

  void addSpline(const DL_SplineData& d) override {
    begin();
    spline_ = Spline{};
    spline_->name = next_name("spline");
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

  // A hatch's boundary loops fill a shape of their own, by the even-odd rule, in the hatch's plane;
  // their edges follow as the reader reports them.
  void addHatch(const DL_HatchData&) override {
    begin();
    const std::string name = next_name("hatch");
    const std::optional<Affine2d> plane = entity_plane(name, getExtrusion()->getElevation());
    if (!plane) return;
    target_->push_back({{}, {}, FillRule::EvenOdd, name});
    hatch_ = Hatch{target_->size() - 1, *plane};
  }

  void addHatchEdge(const DL_HatchEdgeData& e) override {
    if (!hatch_ || !e.defined) return;
    ArtworkShape& shape = (*target_)[hatch_->shape];
    const Affine2d& plane = hatch_->plane;
    switch (e.type) {
      case 0: {  // a whole polyline loop: x, y and a bulge for each vertex
        Polyline polyline{{}, true, plane};
        for (const std::vector<double>& v : e.vertices)
          if (v.size() >= 2) polyline.vertices.push_back({point(v[0], v[1]), v.size() > 2 ? checked(v[2]) : 0.0});
        add_polyline(shape, polyline);
        break;
      }
      case 1: {
        const gp_XY a = point(e.x1, e.y1);
        const gp_XY b = point(e.x2, e.y2);
        if ((b - a).Modulus() > kPointTolerance) add_loose(shape, in_plane(line_segment(a, b), plane));
        break;
      }
      case 2:
      case 3: {
        // A clockwise edge gives the angles of its mirror image across its axis.
        const gp_XY u = e.type == 2 ? gp_XY(checked(e.radius), 0) : gp_XY(checked(e.mx), checked(e.my));
        const gp_XY v = e.type == 2 ? gp_XY(0, u.X()) : checked(e.ratio) * gp_XY(-u.Y(), u.X());
        if (!(std::fabs(u.Crossed(v)) > kPointTolerance * kPointTolerance)) {
          notes.push_back(left_out("an edge of " + shape.name, "its curve spans no area."));
          break;
        }
        const gp_XY c = centre(e.cx, e.cy, u.Modulus() + v.Modulus());
        const double a1 = checked(e.angle1);
        const double a2 = checked(e.angle2);
        const std::optional<std::pair<double, double>> range = e.ccw ? arc_range(a1, a2) : arc_range(-a2, -a1);
        if (range)
          add_loose(shape, in_plane(elliptic_arc(c, u, v, range->first, range->second), plane));
        else
          add_loop(shape, {in_plane(elliptic_arc(c, u, v, 0, 0, true), plane)});
        break;
      }
      case 4: {
        Spline spline;
        spline.name = "a spline edge of " + shape.name;
        spline.degree = static_cast<int>(e.degree);
        spline.closed = e.periodic;
        for (const std::vector<double>& p : e.controlPoints)
          if (p.size() >= 2) spline.poles.push_back(point(p[0], p[1]));
        for (std::size_t i = 0; i < spline.poles.size(); ++i)
          spline.weights.push_back(i < e.weights.size() && e.weights[i] > 0 ? checked(e.weights[i]) : 1.0);
        for (double k : e.knots) spline.knots.push_back(checked(k));
        for (const std::vector<double>& p : e.fitPoints)
          if (p.size() >= 2) spline.fit_points.push_back(point(p[0], p[1]));
        spline.plane = plane;
        add_spline(shape, spline);
        break;
      }
      default:
        break;
    }
  }

  void endSequence() override { finish(); }

  // Ends what was being collected; an entity outside blocks goes to the space it names.
  void begin() {
    finish();
    if (!block_) target_ = getAttributes().isInPaperSpace() ? &paper : &drawing;
  }

  // Ends the polyline, spline or hatch still being collected.
  void finish() {
    if (polyline_) add_polyline(plain(), *polyline_);
    if (spline_) add_spline(plain(), *spline_);
    polyline_.reset();
    spline_.reset();
    hatch_.reset();
  }

 private:
  struct Vertex {
    gp_XY p;
    double bulge;
  };
  struct Polyline {
    std::vector<Vertex> vertices;
    bool closed = false;
    Affine2d plane;
  };
  struct Spline {
    std::string name;
    bool closed = false;
    int degree = 3;
    std::vector<gp_XY> poles;
    std::vector<double> weights;
    std::vector<double> knots;
    std::vector<gp_XY> fit_points;
    Affine2d plane;
  };
  struct Hatch {
    std::size_t shape;  // its index in the shapes being collected
    Affine2d plane;
  };
  // An insert's block in each of its cells, each placement mapping the block's coordinates less
  // its base point.
  struct Insert {
    std::string block;
    std::vector<Affine2d> copies;
    std::string name;
  };
  struct Block {
    gp_XY base{0, 0};
    std::vector<ArtworkShape> shapes{{}};  // its loose curves and outlines first, then its hatches
    std::vector<Insert> inserts;
  };

  // A coordinate: finite and inside model space, or the kernel cannot build curves between points.
  double reach(double value) const {
    if (!(std::fabs(checked(value)) <= reach_)) throw PastModelSpace{};
    return value;
  }
  gp_XY point(double x, double y) const { return {reach(x), reach(y)}; }
  // A centre whose curve reaches `extent` from it in any direction.
  gp_XY centre(double x, double y, double extent) const {
    const gp_XY c = point(x, y);
    point(c.X() + extent, c.Y() + extent);
    point(c.X() - extent, c.Y() - extent);
    return c;
  }

  std::string next_name(const std::string& kind) { return kind + " " + std::to_string(++seen_[kind]); }

  // The plane of the entity being read, or none (with a note) when it is seen edge-on from above.
  std::optional<Affine2d> entity_plane(const std::string& name, double elevation) {
    const Affine2d plane = plane_from_above(getExtrusion()->getDirection(), reach(elevation));
    if (std::fabs(plane.determinant()) > 1e-9) return plane;
    notes.push_back(left_out(name, "its plane stands upright, so it has no outline seen from above."));
    return std::nullopt;
  }

  // The start and the end of an arc from `start` counter-clockwise to `end`, the end turned past the
  // start by whole turns in one step (huge angles would take forever); none for a whole turn or more.
  static std::optional<std::pair<double, double>> arc_range(double start, double end) {
    if (end <= start) end += 2 * M_PI * (std::floor((start - end) / (2 * M_PI)) + 1);
    const double span = end - start;
    if (span >= 2 * M_PI - 1e-9) return std::nullopt;
    start = std::fmod(start, 2 * M_PI);
    return std::pair{start, start + span};
  }

  ArtworkShape& plain() { return target_->front(); }

  // About how many curves and copies one copy of a block draws (one past the bound once past it),
  // known before any is drawn: nested inserts multiply. Blocks that are missing or would be drawn
  // inside themselves count as one, so the figure may fall short; drawing counts again.
  std::size_t drawn_size(const std::string& name, std::vector<std::string>& open) {
    auto found = blocks_.find(name);
    if (found == blocks_.end() || std::find(open.begin(), open.end(), name) != open.end() ||
        static_cast<int>(open.size()) >= kMaxBlockDepth)
      return 1;
    if (auto known = drawn_sizes_.find(name); known != drawn_sizes_.end()) return known->second;
    const Block& block = found->second;
    std::size_t size = 1;
    for (const ArtworkShape& shape : block.shapes) {
      size += shape.loose.size();
      for (const auto& loop : shape.loops) size += loop.size();
    }
    open.push_back(name);
    for (const Insert& nested : block.inserts) {
      const std::size_t each = drawn_size(nested.block, open);
      size += nested.copies.size() <= kMaxCurves / each ? nested.copies.size() * each : kMaxCurves + 1;
      size = std::min(size, kMaxCurves + 1);
    }
    open.pop_back();
    drawn_sizes_[name] = size;
    return size;
  }

  void draw(const Insert& insert, const Affine2d& outer, std::vector<std::string>& drawing_blocks) {
    auto found = blocks_.find(insert.block);
    if (found == blocks_.end()) {
      note_once(left_out(insert.name, "it names block '" + insert.block + "', which the file does not define."));
      return;
    }
    if (std::find(drawing_blocks.begin(), drawing_blocks.end(), insert.block) != drawing_blocks.end()) {
      note_once(left_out(insert.name, "block '" + insert.block + "' would be drawn inside itself."));
      return;
    }
    if (static_cast<int>(drawing_blocks.size()) >= kMaxBlockDepth) {
      note_once(left_out(insert.name, "its blocks nest more than " + std::to_string(kMaxBlockDepth) + " deep."));
      return;
    }
    const Block& block = found->second;
    drawing_blocks.push_back(insert.block);
    for (const Affine2d& copy : insert.copies) {
      count(1);  // each copy, so that nested inserts of empty blocks are bounded too
      const Affine2d map = outer * copy * Affine2d::translation(-block.base);
      for (double value : {map.xx, map.xy, map.yx, map.yy, map.dx, map.dy}) reach(value);
      for (std::size_t i = 0; i < block.shapes.size(); ++i) {
        if (i > 0) target_->push_back({{}, {}, FillRule::EvenOdd, block.shapes[i].name});
        ArtworkShape& into = i == 0 ? target_->front() : target_->back();
        for (const auto& loop : block.shapes[i].loops) {
          std::vector<Curve2d> moved;
          for (const Curve2d& curve : loop) moved.push_back(transformed(curve, map));
          add_loop(into, std::move(moved));
        }
        for (const Curve2d& curve : block.shapes[i].loose) add_loose(into, transformed(curve, map));
      }
      for (const Insert& nested : block.inserts) draw(nested, map, drawing_blocks);
    }
    drawing_blocks.pop_back();
  }

  void note_once(const std::string& note) {
    if (noted_.insert(note).second) notes.push_back(note);
  }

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

  // The segments are drawn in the polyline's plane, where its bulges turn counter-clockwise.
  void add_polyline(ArtworkShape& shape, const Polyline& polyline) {
    const auto& v = polyline.vertices;
    std::vector<Curve2d> curves;
    std::size_t count = polyline.closed ? v.size() : (v.empty() ? 0 : v.size() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const Vertex& a = v[i];
      const Vertex& b = v[(i + 1) % v.size()];
      if ((b.p - a.p).Modulus() > kPointTolerance)
        curves.push_back(in_plane(polyline_segment(a.p, b.p, a.bulge), polyline.plane));
    }
    if (curves.empty()) return;
    if (polyline.closed) {
      add_loop(shape, std::move(curves));
    } else {
      for (const Curve2d& curve : curves) add_loose(shape, curve);
    }
  }

  static Curve2d in_plane(const Curve2d& curve, const Affine2d& plane) {
    return is_identity(plane) ? curve : transformed(curve, plane);
  }

  std::string left_out(const std::string& what, const std::string& why) const {
    return "Artwork file '" + path_ + "' left out " + what + ": " + why;
  }

  // A spline from its control points, or else through its fit points; one the file does not
  // describe well enough is left out with a note.
  void add_spline(ArtworkShape& shape, const Spline& spline) {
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
    add_loose(shape, in_plane(curve, spline.plane));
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

  void count(std::size_t curves) {
    curve_count_ += curves;
    if (curve_count_ > kMaxCurves) throw TooManyCurves{};
  }
  void add_loose(ArtworkShape& shape, Curve2d curve) {
    count(1);
    shape.loose.push_back(std::move(curve));
  }
  void add_loop(ArtworkShape& shape, std::vector<Curve2d> loop) {
    count(loop.size());
    shape.loops.push_back(std::move(loop));
  }

  std::string path_;
  std::map<std::string, int> seen_;  // entities of each kind read so far, to name them in notes
  std::optional<Polyline> polyline_;
  std::optional<Spline> spline_;
  std::optional<Hatch> hatch_;
  std::map<std::string, Block> blocks_;
  Block* block_ = nullptr;  // the block being defined
  std::vector<ArtworkShape>* target_ = &drawing;
  std::set<std::string> noted_;
  std::map<std::string, std::size_t> drawn_sizes_;
  std::size_t curve_count_ = 0;
  double reach_ = kMaxModelCoordinate;  // in drawing units
};

bool holds_curves(const std::vector<ArtworkShape>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(),
                     [](const ArtworkShape& shape) { return !shape.loops.empty() || !shape.loose.empty(); });
}

// Entity kinds that draw outlines here.
bool is_read(std::string_view kind) {
  static const std::set<std::string, std::less<>> kRead = {"LINE",   "ARC",    "CIRCLE", "ELLIPSE", "LWPOLYLINE",
                                              "POLYLINE", "SPLINE", "INSERT", "HATCH"};
  return kRead.count(kind) > 0;
}

// "TEXT (2), POINT (1) and 3DFACE (5)"
std::string kinds_list(const std::vector<std::pair<std::string, std::size_t>>& kinds) {
  std::string text;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i > 0) text += i + 1 == kinds.size() ? " and " : ", ";
    text += kinds[i].first + " (" + std::to_string(kinds[i].second) + ")";
  }
  return text;
}

}  // namespace

Artwork parse_dxf_artwork(const std::string& text, const std::string& path) {
  const std::string file = "Artwork file '" + path + "'";
  DxfCollector collector(path);
  try {
    // Each entity read draws at least one curve: past the bound, refused before the costly reading.
    const DxfGroups groups = checked_dxf_groups(text, path, is_read, kMaxArtworkCurves);
    if (groups.past_limit) throw too_much_artwork(path, "curves");
    std::vector<std::pair<std::string, std::size_t>> unread;
    bool any_read = false;
    for (const auto& [kind, count] : groups.entities) {
      if (is_read(kind))
        any_read = true;
      else
        unread.emplace_back(kind, count);
    }
    if (!any_read && !unread.empty())
      throw ArtworkError(file + " holds only entities that are not read as outlines: " + kinds_list(unread) + ".");
    std::istringstream stream(groups.text);
    DL_Dxf dxf;
    if (!dxf.in(stream, &collector)) throw ArtworkError(file + " is not valid DXF.");
    collector.finish();
    if (!unread.empty())
      collector.notes.push_back(file + " left out " + kinds_list(unread) + ": these entities are not read as outlines.");
  } catch (const BadNumber&) {
    throw ArtworkError(file + " holds numbers that are not finite.");
  } catch (const PastModelSpace&) {
    throw artwork_past_model_space(path);
  } catch (const TooManyCurves&) {
    throw ArtworkError(file + " holds more than a million curves.");
  } catch (const ArtworkError&) {
    throw;
  } catch (const std::exception& e) {
    throw ArtworkError(file + " is not valid DXF: " + e.what());
  } catch (const Standard_Failure&) {
    // The kernel's own text names its internals, not the file's fault.
    throw ArtworkError(file + " holds a curve that cannot be built.");
  }
  // As drawing programs show it: model space, or the paper space layout when model space is empty.
  const bool paper_only = !holds_curves(collector.drawing) && holds_curves(collector.paper);
  if (paper_only)
    collector.notes.push_back(file + " holds nothing in model space; its paper space layout is read instead.");
  else if (holds_curves(collector.paper))
    collector.notes.push_back(file + " left out its paper space layout: only model space is read.");
  Artwork artwork{std::move(paper_only ? collector.paper : collector.drawing), std::move(collector.notes)};
  if (collector.units && *collector.units != 0) {
    if (const std::optional<double> millimetres = millimetres_per_unit(*collector.units))
      artwork.millimetres_per_unit = *millimetres;
    else
      artwork.notes.push_back(file + " gives its units as $INSUNITS " + std::to_string(*collector.units) +
                              ", which names no unit; it is read in millimetres.");
  }
  return artwork;
}

}  // namespace corvalen::kernel
