#pragma once
// Generated feature histories for the recompute and project-file benchmarks.
#include <memory>
#include <string>

#include "core/document/document.h"
#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/sketch_feature.h"

namespace corvalen::bench {

// Groups of four features (sketch, extrude to a new body, fillet of its vertical edges, hole in its
// top face), each group on its own block of a grid, so every group costs the same.
inline void build_block_grid(Document& document, int feature_count) {
  document.clear();
  int groups = feature_count / 4;
  for (int g = 0; g < groups; ++g) {
    double cx = (g % 10) * 40.0, cy = (g / 10) * 40.0;
    std::string n = std::to_string(g + 1);
    SketchParams sketch;
    sketch.entities = Value::array({{{"type", "rectangle"}, {"width", 30.0}, {"height", 20.0},
                                     {"center_x", cx}, {"center_y", cy}}});
    document.add_feature(std::make_unique<SketchFeature>("Sketch " + n, sketch), false);
    ExtrudeParams extrude;
    extrude.sketch_name = "Sketch " + n;
    extrude.distance = 10.0;
    document.add_feature(std::make_unique<ExtrudeFeature>("Extrude " + n, extrude), false);
    FilletParams fillet;
    fillet.body_name = "Body " + n;
    fillet.radius = 2.0;
    fillet.selection_type = "vertical";
    document.add_feature(std::make_unique<FilletFeature>("Fillet " + n, fillet), false);
    HoleParams hole;
    hole.body_name = "Body " + n;
    hole.diameter = 6.0;
    hole.through_all = true;
    hole.face_origin = gp_XYZ(cx, cy, 10.0);
    hole.face_normal = gp_XYZ(0, 0, 1);
    document.add_feature(std::make_unique<HoleFeature>("Hole " + n, hole), false);
  }
}

// A 300 x 300 x 20 box followed by `holes` simple through holes of 4 mm on a 15 mm grid in its top.
inline void build_drilled_plate(Document& document, int holes) {
  document.clear();
  BoxParams plate;
  plate.length = plate.width = 300.0;
  plate.height = 20.0;
  document.add_feature(std::make_unique<BoxFeature>("Plate", plate), false);
  for (int i = 0; i < holes; ++i) {
    HoleParams hole;
    hole.diameter = 4.0;
    hole.through_all = true;
    hole.face_origin = gp_XYZ(-142.5 + (i % 19) * 15.0, -142.5 + (i / 19) * 15.0, 20.0);
    hole.face_normal = gp_XYZ(0, 0, 1);
    document.add_feature(std::make_unique<HoleFeature>("Hole " + std::to_string(i + 1), hole), false);
  }
}

// One sketch of `circles` circles of radius 2 on a 5 mm grid.
inline void add_circle_grid_sketch(Document& document, int circles) {
  document.clear();
  Value entities = Value::array();
  for (int i = 0; i < circles; ++i)
    entities.push_back({{"type", "circle"}, {"radius", 2.0}, {"center_x", (i % 100) * 5.0},
                        {"center_y", (i / 100) * 5.0}});
  SketchParams sketch;
  sketch.entities = entities;
  document.add_feature(std::make_unique<SketchFeature>("Sketch 1", sketch), false);
}

}  // namespace corvalen::bench
