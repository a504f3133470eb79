// A body's display mesh made ahead, beside an import's validity check, is the mesh made after it: the
// same triangles, face and edge records, notes and validity, for files the check finds valid and not
// valid; a mesh made ahead is kept only while its faces hold it.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../bench/toothed_wheel.h"
#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/kernel/meshed_ahead.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/triangulation.h"
#include "core/tessellation/display_mesh_ahead.h"
#include "core/tessellation/tessellate.h"
#include "shape_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

struct Imported {
  std::vector<std::string> notes;
  bool valid = false;
  bool display_kept_the_read_mesh = false;
  std::optional<MeshData> mesh;
};

// The file read as the import reads it, its display mesh made beside the check or not, then the
// display mesh of its body.
Imported import_file(const std::string& path, bool mesh_beside_check) {
  const kernel::ShapeWork work = mesh_beside_check ? kernel::ShapeWork(mesh_ahead_for_display) : kernel::ShapeWork();
  const kernel::ShapeRead read = path.ends_with(".step") ? kernel::read_step(path, work) : kernel::read_brep(path, work);
  EXPECT_FALSE(read.shape.IsNull()) << read.error;
  if (read.shape.IsNull()) return {};
  const std::vector<Handle(Poly_Triangulation)> read_mesh = kernel::face_triangulations(read.shape);
  Imported imported{read.notes, kernel::is_valid(read.shape), false, std::nullopt};
  imported.mesh = tessellate_solid(read.shape, kDisplayDeflection, "Import: part 1");
  imported.display_kept_the_read_mesh = kernel::face_triangulations(read.shape) == read_mesh;
  return imported;
}

// A wheel whose caps have 200 edges, one of its vertices given a point off its first face when
// `broken`; read inside out beside a box when `inward`.
std::string wheel_file(const testing::TempDir& dir, bool broken, bool inward = false) {
  TopoDS_Shape wheel = bench::toothed_wheel(50);
  if (broken) {
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(wheel, TopAbs_FACE).Current());
    const TopoDS_Vertex vertex = TopExp::FirstVertex(TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current()));
    BRep_Builder().UpdateVertex(vertex, 500, 500, face, 1e-7);
  }
  if (inward) wheel = testing::compound_of({wheel.Reversed(), BRepPrimAPI_MakeBox(gp_Pnt(200, 0, 0), 10, 10, 10).Shape()});
  const std::string path = dir.file(std::string(broken ? "broken_" : "") + (inward ? "inward_" : "") + "wheel.brep");
  EXPECT_TRUE(BRepTools::Write(wheel, path.c_str()));
  return path;
}

void expect_same_import(const std::string& path, bool valid) {
  SCOPED_TRACE(path);
  const Imported after = import_file(path, false);
  const Imported beside = import_file(path, true);
  EXPECT_FALSE(after.display_kept_the_read_mesh);
  EXPECT_TRUE(beside.display_kept_the_read_mesh) << "the display took the mesh made beside the check";
  EXPECT_EQ(after.valid, valid);
  EXPECT_EQ(beside.valid, valid);
  EXPECT_EQ(beside.notes, after.notes);
  ASSERT_TRUE(after.mesh.has_value());
  EXPECT_TRUE(beside.mesh == after.mesh);

  // As the window imports it: the document's display mesh and notes.
  Document doc;
  const BaseFeature& feature = doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}}));
  EXPECT_EQ(feature.notes, after.notes);
  const MeshData* shown = doc.body_meshes.find("Import: part 1");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(*shown == *after.mesh);
}

TEST(DisplayMeshAhead, GivesTheMeshAndNotesOfAnImportMeshedAfterItsCheck) {
  testing::TempDir dir;
  expect_same_import(wheel_file(dir, false), true);
  expect_same_import(wheel_file(dir, true), false);
  expect_same_import(wheel_file(dir, false, true), true);
  expect_same_import(wheel_file(dir, true, true), false);
}

// The inside-out wheel's body faces outward, meshed beside its check or after it.
TEST(DisplayMeshAhead, TurnsAnInsideOutSolidOutward) {
  testing::TempDir dir;
  const std::string path = wheel_file(dir, false, true);
  for (bool beside : {false, true}) {
    const kernel::ShapeRead read = kernel::read_brep(path, beside ? kernel::ShapeWork(mesh_ahead_for_display) : kernel::ShapeWork());
    ASSERT_FALSE(read.shape.IsNull()) << read.error;
    EXPECT_NEAR(kernel::volume(read.shape), kernel::volume(bench::toothed_wheel(50)) + 1000.0, 1e-6) << beside;
  }
}

TEST(DisplayMeshAhead, GivesTheMeshAndNotesOfTheKernelsSampleImports) {
  const std::filesystem::path folder = "/usr/share/opencascade/data/occ";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "Debian's occt-misc is not installed";
  expect_same_import((folder / "Top.brep").string(), false);
  expect_same_import((folder / "Bottom.brep").string(), true);
  expect_same_import((folder / "CrankArm.brep").string(), true);
  expect_same_import((std::filesystem::path("/usr/share/opencascade/data/step") / "screw.step").string(), true);
}

// Meshed again at another tolerance in between, the faces hold other triangles: the display meshes them afresh.
TEST(DisplayMeshAhead, IsKeptOnlyWhileTheFacesHoldIt) {
  const MeshData fresh = *tessellate_solid(bench::toothed_wheel(6));
  for (bool meshed_between : {false, true}) {
    const TopoDS_Shape wheel = bench::toothed_wheel(6);
    mesh_ahead_for_display(wheel);
    if (meshed_between) kernel::triangulate(wheel, 1.0);
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(wheel, TopAbs_FACE).Current());
    TopLoc_Location location;
    const Handle(Poly_Triangulation) before = BRep_Tool::Triangulation(face, location);
    EXPECT_TRUE(*tessellate_solid(wheel) == fresh) << meshed_between;
    EXPECT_EQ(BRep_Tool::Triangulation(face, location) == before, !meshed_between) << "meshed again";
  }
}

}  // namespace
}  // namespace corvalen
