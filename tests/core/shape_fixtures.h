#pragma once
// Small shapes and measures that kernel tests build and compare.
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Compound.hxx>

#include <vector>

#include "core/kernel/topology.h"

namespace corvalen::testing {

// A compound of the shapes, in order.
inline TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& shapes) {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  for (const TopoDS_Shape& shape : shapes) builder.Add(compound, shape);
  return compound;
}

// Each face's area and centre, in the order the body numbers its faces.
inline std::vector<double> face_measures(const TopoDS_Shape& shape) {
  std::vector<double> measures;
  for (const TopoDS_Face& face : kernel::indexed_faces(shape)) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    const gp_Pnt centre = props.CentreOfMass();
    measures.insert(measures.end(), {props.Mass(), centre.X(), centre.Y(), centre.Z()});
  }
  return measures;
}

}  // namespace corvalen::testing
