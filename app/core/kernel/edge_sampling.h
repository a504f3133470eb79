#pragma once
// Edge queries for display and picking: curve type, length and points at normalised parameters.
#include <vector>

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

namespace corvalen::kernel {

// Every query throws Standard_Failure for an empty edge or one without a usable curve.

// The edge's curve is a straight line.
bool is_line(const TopoDS_Edge& edge);

// Arc length of the edge in millimetres.
double edge_length(const TopoDS_Edge& edge);

// Point at normalised curve parameter t (0 = first parameter, 1 = last).
gp_Pnt edge_point_at(const TopoDS_Edge& edge, double t);

// `count` points at evenly spaced normalised parameters from 0 to 1 inclusive (count >= 2).
std::vector<gp_Pnt> sample_edge(const TopoDS_Edge& edge, int count);

}  // namespace corvalen::kernel
