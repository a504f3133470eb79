/*
 * Flattens outline edges into straight chords in the XY plane, dropping Z, and counts the pairs
 * that meet. The chords are sorted by their left end and swept along x, so each pair is tested at
 * most once and only where the x ranges overlap. An exact side-of-line test then decides each
 * pair.
 */
#include "core/kernel/outline_crossings.h"

#include <BRepAdaptor_Curve.hxx>
#include <gp_XY.hxx>

#include <algorithm>

namespace corvalen::kernel {
namespace {

constexpr int kChordsPerCurvedEdge = 8;

struct Chord {
  gp_XY a, b;
  double x_min() const { return std::min(a.X(), b.X()); }
  double x_max() const { return std::max(a.X(), b.X()); }
};

void add_chords(const TopoDS_Edge& edge, std::vector<Chord>& chords) {
  BRepAdaptor_Curve curve(edge);
  const int steps = curve.GetType() == GeomAbs_Line ? 1 : kChordsPerCurvedEdge;
  const double t0 = curve.FirstParameter(), t1 = curve.LastParameter();
  auto at = [&](int i) {
    const gp_Pnt p = curve.Value(t0 + (t1 - t0) * i / steps);
    return gp_XY(p.X(), p.Y());
  };
  // Each chord starts at the very point the last one ended on, so the zero-tolerance comparison in
  // meet() recognises neighbours.
  gp_XY previous = at(0);
  for (int i = 1; i <= steps; ++i) {
    const gp_XY next = at(i);
    chords.push_back({previous, next});
    previous = next;
  }
}

// The side of the line through a and b that p lies on: -1, 0 or 1.
int side(const gp_XY& a, const gp_XY& b, const gp_XY& p) {
  const double cross = (b - a) ^ (p - a);
  return (cross > 0) - (cross < 0);
}

bool within(double lo, double hi, double v) { return std::min(lo, hi) <= v && v <= std::max(lo, hi); }

bool meet(const Chord& s, const Chord& t) {
  if (s.a.IsEqual(t.a, 0) || s.a.IsEqual(t.b, 0) || s.b.IsEqual(t.a, 0) || s.b.IsEqual(t.b, 0)) return false;
  // Only y is compared here, as the sweep has already matched the x ranges.
  if (std::max(s.a.Y(), s.b.Y()) < std::min(t.a.Y(), t.b.Y()) || std::max(t.a.Y(), t.b.Y()) < std::min(s.a.Y(), s.b.Y()))
    return false;
  const int d1 = side(s.a, s.b, t.a), d2 = side(s.a, s.b, t.b);
  const int d3 = side(t.a, t.b, s.a), d4 = side(t.a, t.b, s.b);
  // For (0,0)-(2,2) and (0,2)-(2,0) the sides are 1, -1 and -1, 1: a proper crossing.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  auto on = [](const gp_XY& a, const gp_XY& b, const gp_XY& p) {
    return within(a.X(), b.X(), p.X()) && within(a.Y(), b.Y(), p.Y());
  };
  // Side 0 only puts the point on the endless line; on() confirms it lies within the chord.
  return (d1 == 0 && on(s.a, s.b, t.a)) || (d2 == 0 && on(s.a, s.b, t.b)) || (d3 == 0 && on(t.a, t.b, s.a)) ||
         (d4 == 0 && on(t.a, t.b, s.b));
}

}  // namespace

std::size_t count_crossings(const std::vector<std::vector<TopoDS_Edge>>& outlines, std::size_t limit) {
  std::vector<Chord> chords;
  for (const auto& outline : outlines)
    for (const TopoDS_Edge& edge : outline) add_chords(edge, chords);
  std::sort(chords.begin(), chords.end(), [](const Chord& s, const Chord& t) { return s.x_min() < t.x_min(); });
  // A sweep along x: each chord is tried against the earlier ones still reaching its start.
  std::vector<const Chord*> active;
  std::size_t crossings = 0;
  for (const Chord& chord : chords) {
    const double x = chord.x_min();
    // Later chords start no further left, so a dropped chord is never needed again; one ending
    // exactly at x stays, since it may touch.
    std::erase_if(active, [x](const Chord* earlier) { return earlier->x_max() < x; });
    for (const Chord* earlier : active)
      if (meet(*earlier, chord) && ++crossings > limit) return crossings;
    active.push_back(&chord);
  }
  return crossings;
}

}  // namespace corvalen::kernel
