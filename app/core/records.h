#pragma once
// Plane records, sketch and surface records, and the surface description of a planar face.
#include <string>
#include <vector>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>

#include "core/value.h"

namespace corvalen {

// One entry of a context's `sketches`: a sketch feature's result, or (is_body_surface) a planar
// body face offered as a profile while a recompute runs.
struct SketchRecord {
  bool is_body_surface = false;

  // Sketch record
  std::string feature_id;
  std::string plane_name;
  Value plane_data;  // null when the feature has no plane record
  gp_Ax3 plane;
  Value entities = Value::array();
  TopoDS_Shape sketch_obj;         // faces of the profile, or the fallback open wire
  std::vector<TopoDS_Face> faces;  // empty for a wire
  bool visible = true;

  // Surface record
  gp_XYZ origin;
  gp_XYZ normal{0, 0, 1};
  std::string body_name;
  int face_index = -1;
  std::string desc;
};

// "Top Face (+Z = 20.0 mm)" ... "Planar Face 3 (1.0, 2.0, 3.0)"; face_index is 0-based.
std::string surface_description(const gp_XYZ& normal, const gp_XYZ& center, int face_index);

// "Body 1: Top Face (+Z = 20.0 mm)"
std::string face_record_name(const std::string& body_name, const std::string& desc);
// "🧊 Body 1 — Top Face (+Z = 20.0 mm)"
std::string face_display_name(const std::string& body_name, const std::string& desc);
// "Body 1: Face 3" for 0-based index 2
std::string face_number_name(const std::string& body_name, int face_index);

// Origin plane record ("XY Plane", "XZ Plane", "YZ Plane"), with display_name when asked.
Value origin_plane_record(const std::string& name, bool with_display_name = true);
bool is_origin_plane_name(const std::string& name);

// Face record from tessellation; boundary_polys is a list of [x, y, z] polylines.
Value face_plane_record(const std::string& body_name, int face_index, const gp_XYZ& center,
                        const gp_XYZ& normal, const std::string& desc, Value boundary_polys);

// Construction-plane record of a plane feature.
Value construction_plane_record(const std::string& name, const std::string& display_name,
                                const gp_Ax3& plane);

}  // namespace corvalen
