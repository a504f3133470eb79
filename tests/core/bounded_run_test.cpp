/*
 * Runs shape-making work through run_bounded and checks the two things it hands back, a shape and
 * an out_of_time flag. A null shape alone does not say what happened: with the flag false the work
 * ended without a shape, by returning none or by throwing, and with it true the limit ran out
 * first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include <Standard_Failure.hxx>

#include "core/kernel/bounded_run.h"
#include "core/kernel/primitives.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"

namespace corvalen::kernel {
namespace {

using namespace std::chrono_literals;

TEST(BoundedRun, ReturnsTheShapeTheWorkMade) {
  BoundedShape made = run_bounded([] { return make_box(20, 10, 5, gp_XYZ(1, 2, 3)); }, 10s);
  EXPECT_FALSE(made.out_of_time);
  ASSERT_FALSE(made.shape.IsNull());
  EXPECT_TRUE(is_valid(made.shape));
  EXPECT_NEAR(volume(made.shape), 1000.0, 1e-9);
  EXPECT_EQ(indexed_faces(made.shape).size(), 6u);
}

TEST(BoundedRun, FailuresGiveANullShapeInTime) {
  struct Case {
    const char* label;
    TopoDS_Shape (*make)();
  } cases[] = {
      {"null shape", [] { return TopoDS_Shape(); }},
      {"kernel failure", []() -> TopoDS_Shape { throw Standard_Failure("BRep_API: command not done"); }},
      {"other exception", []() -> TopoDS_Shape { throw std::runtime_error("no"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BoundedShape made = run_bounded(c.make, 10s);
    EXPECT_FALSE(made.out_of_time);
    EXPECT_TRUE(made.shape.IsNull());
  }
}

TEST(BoundedRun, WorkThatNeverEndsIsStoppedAtTheLimit) {
  BoundedShape made = run_bounded(
      []() -> TopoDS_Shape {
        // Each test of the volatile flag is a real read, so the compiler may neither drop the loop
        // nor assume that it ends.
        for (volatile bool forever = true; forever;) {
        }
        return {};
      },
      200ms);
  EXPECT_TRUE(made.out_of_time);
  EXPECT_TRUE(made.shape.IsNull());
}

}  // namespace
}  // namespace corvalen::kernel
