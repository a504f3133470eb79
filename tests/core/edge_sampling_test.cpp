/*
 * Checks edge type, length and point sampling against values worked out by hand for a straight
 * edge and a quarter circle, then checks that too few samples or a null edge throw.
 */
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Standard_Failure.hxx>
#include <gp_Circ.hxx>

#include <numbers>

#include "core/kernel/edge_sampling.h"

namespace corvalen {
namespace {

// Centre (1, 2, 3), radius 5, counter-clockwise about +z: it starts at (6, 2, 3) and ends at (1,
// 7, 3). The point checks below depend on these numbers.
TopoDS_Edge quarter_arc() {
  gp_Circ circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1)), 5);
  return BRepBuilderAPI_MakeEdge(circle, 0, std::numbers::pi / 2).Edge();
}

TEST(EdgeSampling, LineAndArcTypeAndLength) {
  const TopoDS_Edge line = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(3, 4, 0)).Edge();
  EXPECT_TRUE(kernel::is_line(line));
  EXPECT_NEAR(kernel::edge_length(line), 5.0, 1e-12);
  EXPECT_FALSE(kernel::is_line(quarter_arc()));
  EXPECT_NEAR(kernel::edge_length(quarter_arc()), 2.5 * std::numbers::pi, 1e-9);
}

TEST(EdgeSampling, PointsAtNormalisedParameters) {
  const TopoDS_Edge arc = quarter_arc();
  EXPECT_LT(kernel::edge_point_at(arc, 0).Distance(gp_Pnt(6, 2, 3)), 1e-12);
  EXPECT_LT(kernel::edge_point_at(arc, 1).Distance(gp_Pnt(1, 7, 3)), 1e-12);
  // The middle of the parameter range is 45 degrees, so x and y each lie 5 / sqrt(2), about 3.54,
  // from the centre.
  const double half = 5 / std::numbers::sqrt2;
  EXPECT_LT(kernel::edge_point_at(arc, 0.5).Distance(gp_Pnt(1 + half, 2 + half, 3)), 1e-12);

  const std::vector<gp_Pnt> points = kernel::sample_edge(arc, 3);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_LT(points[0].Distance(kernel::edge_point_at(arc, 0)), 1e-12);
  EXPECT_LT(points[1].Distance(kernel::edge_point_at(arc, 0.5)), 1e-12);
  EXPECT_LT(points[2].Distance(kernel::edge_point_at(arc, 1)), 1e-12);
}

TEST(EdgeSampling, FewerThanTwoSamplesOrANullEdgeThrow) {
  EXPECT_THROW(kernel::sample_edge(quarter_arc(), 1), Standard_Failure);
  EXPECT_THROW(kernel::sample_edge(TopoDS_Edge(), 2), Standard_Failure);
}

}  // namespace
}  // namespace corvalen
