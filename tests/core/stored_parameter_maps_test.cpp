// Every kind's constructor writes the stored map key by key in its table's order, with the value types a
// project file has always held; the registry's defaults are that map.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/features/body_operation_features.h"
#include "core/features/extrude_feature.h"
#include "core/features/feature_registry.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/hole_feature.h"
#include "core/features/import_feature.h"
#include "core/features/loft_feature.h"
#include "core/features/plane_feature.h"
#include "core/features/primitive_features.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/shell_feature.h"
#include "core/features/sketch_feature.h"
#include "core/features/sweep_feature.h"

namespace corvalen {
namespace {

using Maker = std::function<std::unique_ptr<BaseFeature>()>;

// Feature is named by the caller and Args are deduced, so made<BoxFeature>() uses the constructor
// call without arguments and made<HoleFeature>("H", params) passes both on.
template <class Feature, class... Args>
Maker made(Args... args) {
  // Captures copies, so the maker stays valid after the table function has returned and its
  // temporaries are gone. The arguments are passed on as const copies and not moved, so a maker
  // can be called more than once with the same result.
  return [=] { return std::unique_ptr<BaseFeature>(std::make_unique<Feature>(args...)); };
}

struct StoredMap {
  // Serves both as the key into FEATURE_TYPE_MAP and as the text expected from feature_type_value.
  const char* kind;
  // Builds the feature only when a test calls it, so constructors run inside the loop, under the
  // trace that names their row.
  Maker make;
  // The exact text dump() must give: no spaces, keys in stored order, and 40.0 rather than 40
  // where the value is floating point.
  const char* parameters;
};

// Needs one row for each registered kind; the test that reads it compares the row count with the
// registry's size. A new kind therefore needs a row here as well as its registration.
std::vector<StoredMap> default_maps() {
  // Optional values that are not set still appear, as null, so leaving a key out is a mismatch.
  // Long maps are split over adjacent raw strings that join with nothing between them, so each
  // piece must carry its own commas.
  return {
      {"box", made<BoxFeature>(),
       R"({"length":40.0,"width":30.0,"height":20.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})"},
      {"chamfer", made<ChamferFeature>(),
       R"({"body_name":null,"length":1.5,"selection_type":"all","edge_indices":null})"},
      {"combine", made<CombineFeature>(),
       R"({"target_body":"Body 1","tool_body":"Body 2","operation":"Join","keep_tools":false})"},
      {"cylinder", made<CylinderFeature>(),
       R"({"radius":15.0,"height":30.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})"},
      {"emboss", made<EmbossFeature>(),
       R"({"sketch_name":"Sketch 1","depth":2.0,"emboss_type":"Raise","target_body":null})"},
      {"extrude", made<ExtrudeFeature>(),
       R"({"sketch_name":"Sketch 1","distance":25.0,"symmetric":false,"operation":"New Body","target_body":null})"},
      {"fillet", made<FilletFeature>(),
       R"({"body_name":null,"radius":2.0,"selection_type":"all","edge_indices":null})"},
      {"hole", made<HoleFeature>(),
       R"({"body_name":null,"diameter":10.0,"depth":25.0,"through_all":false,"center_x":0.0,"center_y":0.0,)"
       R"("axis":"Z","face_index":null,"face_origin":null,"face_normal":null,"sketch_name":null,)"
       R"("hole_type":"Simple","cbore_diameter":16.0,"cbore_depth":5.0,"csink_diameter":16.0,"csink_angle":90.0,)"
       R"("is_threaded":false,"thread_size":"M10x1.5","thread_pitch":1.5,"thread_modeled":true})"},
      {"import", made<ImportFeature>(),
       R"({"filepath":"","body_name":null})"},
      {"loft", made<LoftFeature>(),
       R"({"sketch_names":[],"ruled":false,"operation":"New Body","target_body":null})"},
      {"mirror", made<MirrorFeature>(),
       R"({"body_name":null,"plane":"YZ","join_with_original":true})"},
      {"move", made<MoveFeature>(),
       R"({"body_name":null,"dx":0.0,"dy":0.0,"dz":0.0,"rx":0.0,"ry":0.0,"rz":0.0,"copy":false})"},
      {"plane", made<PlaneFeature>(),
       R"({"plane_type":"offset","reference_plane":"XY Plane","distance":25.0,"angle":45.0,)"
       R"("second_reference":null,"reference_data":null})"},
      {"revolve", made<RevolveFeature>(),
       R"({"sketch_name":"Sketch 1","axis":"Z","angle":360.0,"operation":"New Body","target_body":null})"},
      {"rib", made<RibFeature>(),
       R"({"sketch_name":"Sketch 1","thickness":3.0,"depth":20.0,"symmetric":true,"target_body":null})"},
      {"scale", made<ScaleFeature>(),
       R"({"body_name":null,"factor":1.0})"},
      {"shell", made<ShellFeature>(),
       R"({"body_name":null,"thickness":2.0,"open_face_index":null,"open_top":true})"},
      {"sketch", made<SketchFeature>(),
       R"({"plane_name":"XY Plane","entities":[{"type":"rectangle","width":50.0,"height":30.0,"center_x":0.0,)"
       R"("center_y":0.0}],"plane_data":null})"},
      {"sphere", made<SphereFeature>(),
       R"({"radius":20.0,"origin_x":0.0,"origin_y":0.0,"origin_z":0.0,"body_name":null})"},
      {"sweep", made<SweepFeature>(),
       R"({"profile_sketch":"Sketch 1","path_sketch":"Sketch 2","operation":"New Body","target_body":null})"},
  };
}

// Fills the optional fields that the default hole row shows as null and leaves the others alone,
// so the expected text still has diameter 10.0, depth 25.0 and the thread defaults.
HoleParams hole_on_a_face() {
  HoleParams h;
  h.body_name = "Body 1";
  h.face_index = 3;
  // Stored as an array of three floating-point numbers: (1, 2, 3) is expected as [1.0,2.0,3.0].
  h.face_origin = gp_XYZ(1, 2, 3);
  h.face_normal = gp_XYZ(0, 0, 1);
  h.sketch_name = "Sketch 1";
  return h;
}

// Optional values given, lists filled: how each row writes a value that is not its default.
std::vector<StoredMap> given_maps() {
  // Covers a selection of kinds, with no check against the registry's size. The rows also pin down
  // what must not be normalised: the chamfer's edges {4, 1} stay [4,1] unsorted, the extrude's
  // -4.5 keeps its sign, and an empty entity list is written as [] and not as null.
  return {
      {"extrude", made<ExtrudeFeature>("E", ExtrudeParams{"Sketch 2", -4.5, true, "Cut", "Body 1"}),
       R"({"sketch_name":"Sketch 2","distance":-4.5,"symmetric":true,"operation":"Cut","target_body":"Body 1"})"},
      {"hole", made<HoleFeature>("H", hole_on_a_face()),
       R"({"body_name":"Body 1","diameter":10.0,"depth":25.0,"through_all":false,"center_x":0.0,"center_y":0.0,)"
       R"("axis":"Z","face_index":3,"face_origin":[1.0,2.0,3.0],"face_normal":[0.0,0.0,1.0],"sketch_name":"Sketch 1",)"
       R"("hole_type":"Simple","cbore_diameter":16.0,"cbore_depth":5.0,"csink_diameter":16.0,"csink_angle":90.0,)"
       R"("is_threaded":false,"thread_size":"M10x1.5","thread_pitch":1.5,"thread_modeled":true})"},
      {"chamfer", made<ChamferFeature>("C", ChamferParams{"Body 1", 2.0, "selected", {4, 1}}),
       R"({"body_name":"Body 1","length":2.0,"selection_type":"selected","edge_indices":[4,1]})"},
      {"shell", made<ShellFeature>("S", ShellParams{"Body 1", 1.5, 5, false}),
       R"({"body_name":"Body 1","thickness":1.5,"open_face_index":5,"open_top":false})"},
      {"loft", made<LoftFeature>("L", LoftParams{{"Base", "Tip"}, true, "Join", std::nullopt}),
       R"({"sketch_names":["Base","Tip"],"ruled":true,"operation":"Join","target_body":null})"},
      {"plane", made<PlaneFeature>("P", PlaneParams{"midplane", "XZ Plane", 10.0, 30.0, "YZ Plane", {{"name", "F"}}}),
       R"({"plane_type":"midplane","reference_plane":"XZ Plane","distance":10.0,"angle":30.0,)"
       R"("second_reference":"YZ Plane","reference_data":{"name":"F"}})"},
      {"sketch", made<SketchFeature>("K", SketchParams{"XZ Plane", Value::array(), {{"origin", {0.0, 0.0, 5.0}}}}),
       R"({"plane_name":"XZ Plane","entities":[],"plane_data":{"origin":[0.0,0.0,5.0]}})"},
      {"combine", made<CombineFeature>("B", CombineParams{"A", "B", "Cut", true}),
       R"({"target_body":"A","tool_body":"B","operation":"Cut","keep_tools":true})"},
      {"import", made<ImportFeature>("I", ImportParams{"/tmp/part.step", "Part"}),
       R"({"filepath":"/tmp/part.step","body_name":"Part"})"},
  };
}

// Checks three routes to the same text: the constructor, the registry's defaults() and loading a
// dictionary that names only the type. A default changed in one place but not the others shows up
// as a mismatch on its own line.
TEST(StoredParameterMaps, DefaultConstructorsWriteTheKeysInStoredOrder) {
  const std::vector<StoredMap> rows = default_maps();
  // Fatal, so a kind registered without a row stops the test instead of going unnoticed, since the
  // loop visits only the rows that exist.
  ASSERT_EQ(rows.size(), FEATURE_TYPE_MAP.size());
  for (const StoredMap& row : rows) {
    // The rows share one test, so without this a failure would not tell which kind it belongs to.
    SCOPED_TRACE(row.kind);
    const std::unique_ptr<BaseFeature> feature = row.make();
    EXPECT_EQ(feature_type_value(feature->feature_type), row.kind);
    // Comparing text and not parsed values makes key order count, and also tells 20.0 from 20.
    EXPECT_EQ(feature->parameters.dump(), row.parameters);
    EXPECT_EQ(FEATURE_TYPE_MAP.at(row.kind).defaults().dump(), row.parameters);
    // No parameters are given, so the loader has to fill in the whole default map itself. The map
    // is copied out because the created feature is not kept beyond this statement.
    const Value loaded = create_feature_from_dict({{"feature_type", row.kind}})->parameters;
    EXPECT_EQ(loaded.dump(), row.parameters);
  }
}

// First checks what the constructor writes, then that saving and loading again changes nothing.
TEST(StoredParameterMaps, GivenValuesAreWrittenAsProjectFilesHoldThem) {
  for (const StoredMap& row : given_maps()) {
    SCOPED_TRACE(row.kind);
    const std::unique_ptr<BaseFeature> feature = row.make();
    EXPECT_EQ(feature_type_value(feature->feature_type), row.kind);
    EXPECT_EQ(feature->parameters.dump(), row.parameters);
    // Compares the whole dictionary and not just the parameters, so anything else to_dict() writes
    // must survive the round trip too. The text check above has already fixed the form of the
    // parameters, which a round trip alone could not do: a value written wrongly but consistently
    // would still match itself.
    EXPECT_EQ(create_feature_from_dict(feature->to_dict())->to_dict(), feature->to_dict());
  }
}

}  // namespace
}  // namespace corvalen
