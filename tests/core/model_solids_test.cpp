// BREP and STEP files as the import feature reads them: shapes the kernel writes here, each against
// the volume of the body it gives or the sentence that refuses it, with the notes of what it left out.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "import_checks.h"
#include "shape_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

// Measures 40 x 30 x 20, so its volume is 24000, the figure the cases below build on. `x` moves
// the corner: `box()` ends at x = 40 and `box(100)` starts at x = 100, so the two stay apart in a
// compound and their volumes add up to 48000.
TopoDS_Shape box(double x = 0) { return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 40, 30, 20).Shape(); }

// The box's shell, or the shell of its first `count` faces (open when fewer than six).
TopoDS_Shell box_shell(int count = 6) {
  // `count` is used as an index limit without a check, so it must not go above the six faces of a
  // box. The faces come from one box and share their edges, which is what lets the six of them
  // close; faces taken from separate boxes would only touch.
  TopoDS_Shell shell;
  BRep_Builder builder;
  builder.MakeShell(shell);
  const std::vector<TopoDS_Face> faces = kernel::indexed_faces(box());
  for (int i = 0; i < count; ++i) builder.Add(shell, faces[static_cast<std::size_t>(i)]);
  return shell;
}

// The faces are handed out bare, with no shell around them. They come from the box at x = 100,
// clear of `box()`, so both can go into one compound.
std::vector<TopoDS_Shape> box_faces() {
  std::vector<TopoDS_Shape> faces;
  for (const TopoDS_Face& face : kernel::indexed_faces(box(100))) faces.push_back(face);
  return faces;
}

// Gives the box's 12 edges, each listed once although two faces meet at it; the refusal of the
// edges case counts on that number.
std::vector<TopoDS_Shape> box_edges() {
  std::vector<TopoDS_Shape> edges;
  for (const TopoDS_Edge& edge : kernel::indexed_edges(box(100))) edges.push_back(edge);
  return edges;
}

// A plate of 40 x 30 x 10 with two holes of radius 5 whose centres are 7 apart: the holes' walls cross
// one another, and so do the outlines of the holes on the plate's faces. The kernel finds the solid not
// valid and measures the plate less both holes whole.
TopoDS_Shape plate_with_crossing_holes(double x = 0) {
  // The corners run counterclockwise seen from above, and the last argument closes the wire back
  // to the first corner.
  BRepBuilderAPI_MakePolygon outline(gp_Pnt(x, 0, 0), gp_Pnt(x + 40, 0, 0), gp_Pnt(x + 40, 30, 0), gp_Pnt(x, 30, 0), true);
  BRepBuilderAPI_MakeFace face(outline.Wire(), true);
  for (double centre : {15.0, 22.0}) {
    // The axis points down, so the circle runs clockwise seen from above, against the outline, as
    // the wire of a hole has to. The centres at 15 and 22 are 7 apart, less than the two radii
    // together (10), and that is why the holes cross.
    const gp_Circ hole(gp_Ax2(gp_Pnt(x + centre, 15, 0), gp_Dir(0, 0, -1)), 5);
    face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(hole).Edge()).Wire());
  }
  return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
}
// Takes each hole off whole, so the part where they overlap is subtracted twice: 10 * (1200 -
// 157.08) is about 10429.2. The real volume of a plate with these holes would be larger.
const double kPlateVolume = 10 * (40 * 30 - 2 * std::numbers::pi * 25);

// Wording for a single solid, without the file prefix that the tests put in front. Cases with two
// such solids spell out the plural sentence themselves.
const char* const kNotValid = "holds 1 solid that is not valid by the kernel's check: the body keeps it as the file has it.";

struct ModelCase {
  // Serves as both the test's name and the name of the file written, so it must be unique and hold
  // only letters, digits and underscores.
  const char* label;
  // A function and not a finished shape, so that the kernel builds it when the test runs and not
  // while the cases are being registered.
  std::function<TopoDS_Shape()> shape;
  double volume;                 // when the import succeeds
  int solids;
  // Null marks a case that must succeed; the test body branches on it. Refused cases carry 0 for
  // volume and solids.
  const char* refusal;           // otherwise the sentence after "BREP file '<path>' "
  // The whole list is compared, in order. Left empty, it says that the import must give no note at
  // all.
  std::vector<std::string> notes = {};  // each after "BREP file '<path>' "
  bool valid = true;             // whether the body passes the kernel's validity check
};

class ModelImport : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelImport, GivesTheSolidsOrTheRefusal) {
  const ModelCase& c = GetParam();
  // Each case writes into a directory of its own, so the path in the expected messages differs
  // from case to case.
  testing::TempDir dir;
  const std::string path = dir.file(std::string(c.label) + ".brep");
  ASSERT_TRUE(BRepTools::Write(c.shape(), path.c_str()));
  Document doc;
  // Ends in a space because the refusal and the notes are joined straight onto it.
  const std::string file = "BREP file '" + path + "' ";
  const BaseFeature& feature = testing::check_import(doc, path, file, c.refusal, c.solids, c.volume, c.valid);
  // A refused import ends here; its notes are not compared.
  if (c.refusal) return;
  std::vector<std::string> notes;
  for (const std::string& note : c.notes) notes.push_back(file + note);
  // Equality of the full lists makes an unexpected extra note fail the case, as well as a missing
  // one.
  EXPECT_EQ(feature.notes, notes);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ModelImport,
    ::testing::Values(
        ModelCase{"solid", [] { return box(); }, 24000, 1, nullptr},
        // Seam and degenerate edges do not open a shell.
        ModelCase{"cylinder", [] { return BRepPrimAPI_MakeCylinder(10, 30).Shape(); }, std::numbers::pi * 100 * 30, 1, nullptr},
        ModelCase{"sphere", [] { return BRepPrimAPI_MakeSphere(15).Shape(); }, 4.0 / 3.0 * std::numbers::pi * 15 * 15 * 15, 1,
                  nullptr},
        ModelCase{"solid_with_a_cavity",
                  [] {
                    // The tool spans (10, 10, 5) to (30, 20, 15), strictly inside the box, so the
                    // cut opens no outer face and leaves one solid with an inner shell. It removes
                    // 20 * 10 * 10 = 2000.
                    return kernel::boolean(kernel::BooleanOp::Cut, box(),
                                           BRepPrimAPI_MakeBox(gp_Pnt(10, 10, 5), 20, 10, 10).Shape());
                  },
                  24000 - 2000, 1, nullptr},
        ModelCase{"two_solids", [] { return testing::compound_of({box(), box(100)}); }, 48000, 2, nullptr},
        ModelCase{"nested_compounds", [] { return testing::compound_of({testing::compound_of({box()}), testing::compound_of({testing::compound_of({box(100)})})}); },
                  48000, 2, nullptr},
        ModelCase{"inside_out_solid", [] { return box().Reversed(); }, 24000, 1, nullptr},
        ModelCase{"closed_shell", [] { return box_shell(); }, 24000, 1, nullptr,
                  {"holds 1 closed shell outside any solid: the body holds it as a solid."}},
        ModelCase{"solid_beside_an_open_shell", [] { return testing::compound_of({box(100), box_shell(5)}); }, 24000, 1, nullptr,
                  {"left out 1 open shell: only solids become the body."}},
        ModelCase{"solid_beside_loose_faces_and_edges",
                  [] {
                    // `box_faces` and `box_edges` each build a box anew, so the edge added below
                    // belongs to none of these six faces, even though it lies at the same place as
                    // one of theirs. That is why the note counts it as outside any face.
                    std::vector<TopoDS_Shape> parts = box_faces();
                    parts.push_back(box());
                    parts.push_back(box_edges().front());
                    return testing::compound_of(parts);
                  },
                  24000, 1, nullptr,
                  {"left out 6 faces outside any shell and 1 edge outside any face: only solids become the body."}},
        ModelCase{"crossing_holes", [] { return plate_with_crossing_holes(); }, kPlateVolume, 1, nullptr, {kNotValid}, false},
        ModelCase{"crossing_holes_beside_a_box", [] { return testing::compound_of({box(100), plate_with_crossing_holes()}); }, 24000 + kPlateVolume, 2, nullptr,
                  {kNotValid}, false},
        ModelCase{"two_plates_with_crossing_holes", [] { return testing::compound_of({plate_with_crossing_holes(), plate_with_crossing_holes(50)}); }, 2 * kPlateVolume, 2, nullptr,
                  {"holds 2 solids that are not valid by the kernel's check: the body keeps them as the file has them."},
                  false},
        ModelCase{"moved_copies_of_a_plate_with_crossing_holes",
                  [] {
                    const TopoDS_Shape plate = plate_with_crossing_holes();
                    gp_Trsf turn;
                    // `SetRotation` sets the whole transformation, its translation included, so
                    // the shift has to come after it. Turned by 0.5 radians and moved by 80, the
                    // copy lies between y = 80 and about 125, clear of the plate and the box.
                    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.5);
                    turn.SetTranslationPart(gp_Vec(0, 80, 0));
                    // `Moved` gives the same underlying solid at another location, and the note
                    // must still count two solids: one shape placed twice is two bodies' worth of
                    // volume.
                    return testing::compound_of({plate, box(100), plate.Moved(TopLoc_Location(turn))});
                  },
                  24000 + 2 * kPlateVolume, 3, nullptr,
                  {"holds 2 solids that are not valid by the kernel's check: the body keeps them as the file has them."},
                  false},
        ModelCase{"one_face", [] { return box_faces().front(); }, 0, 0, "holds no solid, only 1 face outside any shell."},
        ModelCase{"loose_faces", [] { return testing::compound_of(box_faces()); }, 0, 0,
                  "holds no solid, only 6 faces outside any shell."},
        ModelCase{"open_shell", [] { return box_shell(5); }, 0, 0, "holds no solid, only 1 open shell."},
        ModelCase{"solid_of_an_open_shell", [] { return BRepBuilderAPI_MakeSolid(box_shell(3)).Solid(); }, 0, 0,
                  "holds no solid, only 1 solid whose shell does not close."},
        ModelCase{"edges_and_a_vertex",
                  [] {
                    std::vector<TopoDS_Shape> parts = box_edges();
                    // The edges bring their own end vertices with them, yet the refusal names 1
                    // vertex: those that belong to an edge are not counted.
                    parts.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex());
                    return testing::compound_of(parts);
                  },
                  0, 0, "holds no solid, only 12 edges outside any face and 1 vertex outside any edge."},
        ModelCase{"empty_compound", [] { return testing::compound_of({}); }, 0, 0, "holds no shape."}),
    [](const ::testing::TestParamInfo<ModelCase>& param) { return std::string(param.param.label); });

// A STEP file of a solid and an open shell beside it gives the solid alone, with the note.
TEST(StepImport, LeavesOutAnOpenShellBesideTheSolid) {
  testing::TempDir dir;
  const std::string path = dir.file("solid_and_shell.step");
  STEPControl_Writer writer;
  // The writer reports failure by its status and not by an exception, so both steps are asserted
  // before the file is read back.
  ASSERT_EQ(writer.Transfer(testing::compound_of({box(), box_shell(4)}), STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  Document doc;
  BaseFeature& feature = doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}}));
  ASSERT_EQ(feature.error_message, "");
  // `find` is dereferenced directly, so the error check above must stop the test first when the
  // import made no body.
  const TopoDS_Shape& body = *doc.bodies.find("Import: part 1");
  EXPECT_EQ(kernel::solid_count(body), 1);
  EXPECT_NEAR(kernel::volume(body), 24000, 1e-3);
  EXPECT_EQ(feature.notes,
            std::vector<std::string>{"STEP file '" + path + "' left out 1 open shell: only solids become the body."});
}

// A STEP body whose solid is not valid keeps its volume, and the design report carries the note beside
// its validity.
TEST(StepImport, KeepsASolidThatIsNotValidWithANote) {
  testing::TempDir dir;
  const std::string path = dir.file("crossing_holes.step");
  STEPControl_Writer writer;
  ASSERT_EQ(writer.Transfer(plate_with_crossing_holes(), STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  Document doc;
  // The returned feature is not kept: what follows is read from the design report alone.
  doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}}));
  const Value report = design_report(doc);
  ASSERT_EQ(report["features"].size(), 1u);
  // The report gives a missing error as null, where the feature itself holds an empty string. A
  // solid that is not valid earns a note and does not make the feature fail.
  EXPECT_TRUE(report["features"][0]["error"].is_null());
  EXPECT_EQ(report["features"][0]["notes"], Value::array({"STEP file '" + path + "' " + kNotValid}));
  ASSERT_EQ(report["bodies"].size(), 1u);
  EXPECT_NEAR(report["bodies"][0]["volume"].get<double>(), kPlateVolume, 1e-3);
  EXPECT_EQ(report["bodies"][0]["valid"], false);
}

}  // namespace
}  // namespace corvalen
