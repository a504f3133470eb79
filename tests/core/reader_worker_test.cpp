// The reader worker's answer: the shape the same reader gives in the program itself, face for face,
// for every read of a quick series (each taken by a worker forked ahead while the last one read), and
// no shape, at once, from a worker that ends before its answer is whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Face.hxx>

#include "core/kernel/guard.h"
#include "core/kernel/reader_process.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "shape_fixtures.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::TempDir;

TopoDS_Shape step_read(const std::string& path) {
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return {};
  reader.TransferRoots();
  return reader.OneShape();
}

// Starts writing its answer, then ends before the shape.
TopoDS_Shape ends_part_way(const std::string&) { ::_exit(0); }

// A box with a drilled hole and a spherical pocket: planes, a cylinder and a sphere, seams included.
std::string drilled_block_step(const TempDir& dir) {
  TopoDS_Shape block = BRepPrimAPI_MakeBox(60, 40, 20).Shape();
  block = BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 20, -1), gp::DZ()), 6, 22).Shape()).Shape();
  block = BRepAlgoAPI_Cut(block, BRepPrimAPI_MakeSphere(gp_Pnt(45, 20, 20), 8).Shape()).Shape();
  const std::string path = dir.file("drilled.step");
  STEPControl_Writer writer;
  EXPECT_EQ(writer.Transfer(block, STEPControl_AsIs), IFSelect_RetDone);
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path;
}

TEST(ReaderWorkerAnswer, IsTheShapeTheReaderGivesInTheProgram) {
  TempDir dir;
  const std::string path = drilled_block_step(dir);
  TopoDS_Shape here;
  ASSERT_FALSE(kernel::run_guarded([&] { here = step_read(path); }));
  ASSERT_FALSE(here.IsNull());
  const std::vector<double> expected = testing::face_measures(here);
  ASSERT_EQ(expected.size(), 4u * 8u) << "six sides, the hole's wall and the pocket's sphere";
  for (int read = 0; read < 4; ++read) {
    SCOPED_TRACE(read);
    const kernel::BoundedShape worker = kernel::read_in_worker(step_read, path, 20s);
    ASSERT_FALSE(worker.out_of_time);
    ASSERT_FALSE(worker.shape.IsNull());
    EXPECT_EQ(testing::face_measures(worker.shape), expected);
    EXPECT_EQ(kernel::indexed_edges(worker.shape).size(), kernel::indexed_edges(here).size());
    EXPECT_DOUBLE_EQ(kernel::volume(worker.shape), kernel::volume(here));
  }
}

TEST(ReaderWorkerAnswer, AWorkerThatEndsPartWayGivesNoShapeAtOnce) {
  const Clock::time_point start = Clock::now();
  const kernel::BoundedShape read = kernel::read_in_worker(ends_part_way, "/nonexistent.step", 20s);
  EXPECT_TRUE(read.shape.IsNull());
  EXPECT_FALSE(read.out_of_time);
  EXPECT_LT(Clock::now() - start, 10s);
}

}  // namespace
}  // namespace corvalen
