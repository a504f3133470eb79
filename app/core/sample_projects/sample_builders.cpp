/*
 * Fills a document with ready-made example histories. Each builder opens a HistoryBuilder, which
 * empties and names the document, queues features in order, and ends with commit, without which
 * none of them would reach the document. Features find each other by text: an extrude names its
 * sketch, a loft its sections, and holes, fillets and shells name their body, so a renamed feature
 * must be renamed wherever it is used. SAMPLE_PROJECTS ties each builder to its display texts.
 */
#include <memory>
#include <utility>

#include "core/features/extrude_feature.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/sample_projects/sample_projects.h"

namespace corvalen {
namespace {

// Adds the features in order with one recompute, after the last.
class HistoryBuilder {
 public:
  // The document is emptied at once, while the new features wait in pending_; it is held by
  // reference and must outlive the builder.
  HistoryBuilder(Document& document, const std::string& name) : document_(document) {
    document_.clear();
    document_.name = name;
  }

  // Adds every feature at the marker; only the last addition recomputes.
  void commit() {
    // The second argument is true just for the last index: with five queued features it is false
    // four times, then true. An empty queue makes no call at all.
    for (std::size_t i = 0; i < pending_.size(); ++i)
      document_.add_feature(std::move(pending_[i]), i + 1 == pending_.size());
    pending_.clear();
  }

  template <class Feature, class Params>
  HistoryBuilder& add(std::string name, Params params) {
    pending_.push_back(std::make_unique<Feature>(std::move(name), std::move(params)));
    return *this;
  }

 private:
  Document& document_;
  std::vector<std::unique_ptr<BaseFeature>> pending_;
};

Value rectangle(double width, double height) {
  return {{"type", "rectangle"}, {"width", width}, {"height", height}, {"center_x", 0.0}, {"center_y", 0.0}};
}

Value circle(double radius) {
  return {{"type", "circle"}, {"radius", radius}, {"center_x", 0.0}, {"center_y", 0.0}};
}

// z must equal the height the earlier features reach, since the frame is written out here and not
// measured from the body.
Value top_face_plane(double z, bool is_surface, const std::string& name) {
  Value plane = {{"name", name},
                 {"origin", {0.0, 0.0, z}},
                 {"normal", {0.0, 0.0, 1.0}},
                 {"x_dir", {1.0, 0.0, 0.0}},
                 {"y_dir", {0.0, 1.0, 0.0}}};
  // The key is left out, not set to false, for a plane that is no body face, such as the loft's
  // outlet plane.
  if (is_surface) plane["is_surface"] = true;
  return plane;
}

SketchParams sketch_on(const std::string& plane_name, Value entity, Value plane_data = Value()) {
  SketchParams params;
  params.plane_name = plane_name;
  params.entities = Value::array({std::move(entity)});
  params.plane_data = std::move(plane_data);
  return params;
}

ExtrudeParams extrude(const std::string& sketch, double distance, const std::string& operation) {
  ExtrudeParams params;
  params.sketch_name = sketch;
  params.distance = distance;
  params.operation = operation;
  return params;
}

HoleParams hole_on(double diameter, double depth, const gp_XYZ& origin, const gp_XYZ& normal) {
  HoleParams params;
  // Fits every caller because each builder here makes just one body.
  params.body_name = "Body 1";
  params.diameter = diameter;
  params.depth = depth;
  params.face_origin = origin;
  params.face_normal = normal;
  return params;
}

}  // namespace

void build_smart_sensor_enclosure(Document& document) {
  HistoryBuilder history(document, "Veltraven Sensor Enclosure");
  history.add<SketchFeature>("Enclosure Profile", sketch_on("XY Plane", rectangle(76.0, 54.0)));
  history.add<ExtrudeFeature>("Housing Extrude", extrude("Enclosure Profile", 28.0, "New Body"));
  history.add<FilletFeature>("Corner Fillets", FilletParams{"Body 1", 6.0, "vertical", {}});
  // The fillets come first so that the shell works on rounded corners: an inward wall of 2.5
  // leaves a radius of 3.5 inside the 6 mm one.
  ShellParams shell;
  shell.body_name = "Body 1";
  shell.thickness = 2.5;
  shell.open_top = true;
  history.add<ShellFeature>("Enclosure Shell (2.5mm Wall)", shell);
  // The origin is the middle of the front wall: y is half the 54 depth, negated, and z is half the
  // 28 height. The 8 mm depth is more than the 2.5 mm wall, so the port opens into the cavity.
  HoleParams port = hole_on(12.0, 8.0, {0.0, -27.0, 14.0}, {0.0, -1.0, 0.0});
  port.hole_type = "Countersink";
  port.csink_diameter = 15.0;
  port.csink_angle = 90.0;
  history.add<HoleFeature>("Front Sensor Port", port);
  history.commit();
}

void build_flange_bearing_mount(Document& document) {
  HistoryBuilder history(document, "Flange Bearing Mount");
  history.add<SketchFeature>("Base Plate Sketch", sketch_on("XY Plane", rectangle(90.0, 90.0)));
  history.add<ExtrudeFeature>("Base Plate Extrude", extrude("Base Plate Sketch", 12.0, "New Body"));
  history.add<FilletFeature>("Plate Corner Fillets", FilletParams{"Body 1", 10.0, "vertical", {}});
  history.add<SketchFeature>("Bearing Hub Sketch",
                             sketch_on("Body 1: Top Face", circle(24.0), top_face_plane(12.0, true, "Body 1: Top Face")));
  history.add<ExtrudeFeature>("Bearing Hub Boss", extrude("Bearing Hub Sketch", 18.0, "Join"));
  // The boss starts on the plate at z = 12 and rises 18, so its top, where the bore begins, is at
  // z = 30.
  HoleParams bore = hole_on(26.0, 40.0, {0.0, 0.0, 30.0}, {0.0, 0.0, 1.0});
  bore.through_all = true;
  history.add<HoleFeature>("Main Shaft Bore (\u00D826mm)", bore);
  // The centres lie 14 mm inside the plate's edges (45 - 31) and about 44 mm from the axis, well
  // outside the hub's radius of 24.
  const double corners[4][2] = {{-31.0, -31.0}, {31.0, -31.0}, {31.0, 31.0}, {-31.0, 31.0}};
  for (int i = 0; i < 4; ++i) {
    // A depth of 14 exceeds the 12 mm plate, so each hole goes right through without through_all.
    HoleParams mount = hole_on(6.5, 14.0, {0.0, 0.0, 12.0}, {0.0, 0.0, 1.0});
    mount.center_x = corners[i][0];
    mount.center_y = corners[i][1];
    mount.hole_type = "Counterbore";
    mount.cbore_diameter = 11.0;
    mount.cbore_depth = 3.5;
    history.add<HoleFeature>("M6 Mount Hole " + std::to_string(i + 1), mount);
  }
  history.commit();
}

void build_threaded_hex_block(Document& document) {
  HistoryBuilder history(document, "Threaded Hex Standoff Block");
  Value hexagon = {{"type", "regular_polygon"}, {"radius", 28.0}, {"sides", 6}, {"center_x", 0.0}, {"center_y", 0.0}};
  history.add<SketchFeature>("Hexagon Profile", sketch_on("XY Plane", hexagon));
  history.add<ExtrudeFeature>("Hex Body Extrude", extrude("Hexagon Profile", 24.0, "New Body"));
  // Chamfering before the bore keeps the "horizontal" choice to the prism's own edges, as the
  // hole's rim does not exist yet.
  history.add<ChamferFeature>("Edge Chamfer", ChamferParams{"Body 1", 1.8, "horizontal", {}});
  HoleParams tap = hole_on(12.0, 24.0, {0.0, 0.0, 24.0}, {0.0, 0.0, 1.0});
  tap.through_all = true;
  tap.hole_type = "Countersink";
  tap.csink_diameter = 15.0;
  tap.csink_angle = 90.0;
  tap.is_threaded = true;
  // The size text and the numeric pitch are given separately and must agree, as must the 12 mm
  // diameter above.
  tap.thread_size = "M12x1.75";
  tap.thread_pitch = 1.75;
  tap.thread_modeled = true;
  history.add<HoleFeature>("M12x1.75 Tapped Bore", tap);
  history.commit();
}

void build_lofted_transition_nozzle(Document& document) {
  HistoryBuilder history(document, "Sculpted Transition Nozzle");
  history.add<SketchFeature>("Base Rectangular Inlet", sketch_on("XY Plane", rectangle(64.0, 44.0)));
  PlaneParams outlet;
  outlet.plane_type = "offset";
  outlet.reference_plane = "XY Plane";
  outlet.distance = 40.0;
  history.add<PlaneFeature>("Outlet Plane (+40mm)", outlet);
  // The plane record repeats the outlet plane's 40 mm offset by hand, so a change to
  // outlet.distance needs the same change here and in the bore's origin.
  history.add<SketchFeature>(
      "Top Circular Outlet",
      sketch_on("Outlet Plane (+40mm)", circle(18.0), top_face_plane(40.0, false, "Outlet Plane (+40mm)")));
  LoftParams loft;
  loft.sketch_names = {"Base Rectangular Inlet", "Top Circular Outlet"};
  loft.ruled = false;
  loft.operation = "New Body";
  history.add<LoftFeature>("Nozzle Transition Loft", loft);
  HoleParams bore = hole_on(24.0, 45.0, {0.0, 0.0, 40.0}, {0.0, 0.0, 1.0});
  bore.through_all = true;
  history.add<HoleFeature>("Internal Flow Bore", bore);
  history.commit();
}

void build_machined_mounting_block(Document& document) {
  HistoryBuilder history(document, "Multi-Axis Machined Block");
  BoxParams billet;
  billet.length = 70.0;
  billet.width = 50.0;
  billet.height = 24.0;
  history.add<BoxFeature>("Base Billet", billet);
  history.add<SketchFeature>("Top Pocket Sketch", sketch_on("Body 1: Top Face", rectangle(46.0, 28.0),
                                                            top_face_plane(24.0, true, "Body 1: Top Face")));
  // The negative distance goes against the plane's normal, down into the billet: from z = 24 to a
  // pocket floor at z = 14.
  history.add<ExtrudeFeature>("Milled Pocket Cut", extrude("Top Pocket Sketch", -10.0, "Cut"));
  // x = 35 is half the 70 mm length and z = 12 half the 24 mm height, so these figures must follow
  // any change to the billet.
  HoleParams port = hole_on(8.0, 16.0, {35.0, 0.0, 12.0}, {1.0, 0.0, 0.0});
  port.is_threaded = true;
  port.thread_size = "M8x1.25";
  port.thread_pitch = 1.25;
  port.thread_modeled = true;
  history.add<HoleFeature>("Side M8x1.25 Tapped Port", port);
  history.commit();
}

// The texts repeat sizes from the builders, such as the 2.5 mm walls or the M12 thread, and are
// not derived from them, so both must be edited together. The list is filled during static
// initialisation, so static initialisers in other source files must not rely on it.
const std::vector<SampleProject> SAMPLE_PROJECTS = {
    {"sensor_enclosure", "veltraven_sensor_enclosure.cvln", "Veltraven Smart Sensor Enclosure",
     "Smart Home Hardware",
     "Rounded electronics housing with 2.5 mm shelled walls and a countersunk front optical sensor port.",
     {"Sketch", "Extrude", "Fillet", "Shell", "Countersink Hole"}, build_smart_sensor_enclosure},
    {"flange_bearing_mount", "flange_bearing_mount.cvln", "CNC Flange Bearing Mount", "Mechanical Engineering",
     "Machined 4-bolt mounting flange with raised cylindrical bearing boss, shaft bore, and M6 counterbores.",
     {"Surface Sketch", "Boss Join", "Through Bore", "4x Counterbore"}, build_flange_bearing_mount},
    {"threaded_hex_block", "threaded_hex_standoff.cvln", "M12 Threaded Hex Standoff Block", "Threads & Fasteners",
     "Hexagonal standoff block with beveled chamfers and a 3D modeled M12\u00D71.75 ISO metric tapped hole.",
     {"Hexagon", "Extrude", "Chamfer", "3D Modeled Threads"}, build_threaded_hex_block},
    {"lofted_nozzle", "sculpted_transition_nozzle.cvln", "Sculpted Transition Nozzle", "Loft & Workplanes",
     "Smooth organic loft blending from a rectangular base inlet to a circular outlet on an offset plane.",
     {"Offset Plane", "Multi-Sketch", "Loft", "Internal Bore"}, build_lofted_transition_nozzle},
    {"machined_mounting_block", "multi_axis_machined_block.cvln", "Multi-Axis Milled Pocket Block",
     "Subtractive Machining",
     "Solid billet with a recessed top milled pocket cut and a horizontal M8\u00D71.25 threaded side port.",
     {"Box Billet", "Pocket Cut", "Side Surface Hole", "M8 Threads"}, build_machined_mounting_block},
};

}  // namespace corvalen
