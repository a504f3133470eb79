/*
 * Checks how loosely typed records become kernel geometry: a plane frame, a face index and a list
 * of boundary polylines. Each reader is fed good input, missing keys and values of the wrong type.
 * The frame and index readers answer bad input with an empty optional, and the polyline reader
 * with a shorter or empty list.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/plane_record_reader.h"

namespace corvalen {
namespace {

TEST(PlaneRecordReader, FrameIsNormalisedAndDefaultsApply) {
  // Neither direction is a unit vector, and the x axis leans out of the plane. Taking away its
  // part along the normal turns (3, 0, 3) into (3, 0, 0), hence X = (1, 0, 0), and Y = normal × X
  // = (0, 1, 0).
  std::optional<gp_Ax3> plane = plane_of_record({{"origin", {1, 2, 3}}, {"normal", {0, 0, 2}}, {"x_dir", {3, 0, 3}}});
  ASSERT_TRUE(plane);
  EXPECT_TRUE(plane->XDirection().IsEqual(gp_Dir(1, 0, 0), 1e-12));
  EXPECT_TRUE(plane->YDirection().IsEqual(gp_Dir(0, 1, 0), 1e-12));
  EXPECT_TRUE(plane->Location().IsEqual(gp_Pnt(1, 2, 3), 1e-12));
  std::optional<gp_Ax3> bare = plane_of_record(Value::object());
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->Direction().IsEqual(gp_Dir(0, 0, 1), 1e-12));
}

TEST(PlaneRecordReader, BrokenRecordsGiveNoFrameWithoutThrowing) {
  for (const Value& record : {Value(nullptr), Value("XY"), Value::array({1, 2})}) EXPECT_FALSE(plane_of_record(record));
  EXPECT_FALSE(plane_of_record(Value({{"normal", {0, 0, 0}}})));
  Value infinite = {{"origin", {0, 0, 0}}};
  infinite["origin"][0] = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(plane_of_record(infinite));
  // An x axis along the normal falls back to the face frame rule; a wrongly typed key to its default.
  std::optional<gp_Ax3> along = plane_of_record({{"normal", {0, 0, 1}}, {"x_dir", {0, 0, 5}}});
  ASSERT_TRUE(along);
  EXPECT_TRUE(along->XDirection().IsEqual(gp_Dir(1, 0, 0), 1e-12));
  std::optional<gp_Ax3> typed = plane_of_record({{"normal", "up"}});
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->Direction().IsEqual(gp_Dir(0, 0, 1), 1e-12));
}

TEST(PlaneRecordReader, FaceIndexOnlyAsANonNegativeWholeNumber) {
  EXPECT_EQ(read_face_index({{"face_index", 3}}), 3);
  EXPECT_EQ(read_face_index({{"face_index", 0}}), 0);
  // 2.0 is refused although it is whole, because it is stored as a floating-point number. 1 << 40
  // is 1099511627776, which does not fit a 32-bit int.
  for (const Value& bad : {Value(-1), Value(2.0), Value("2"), Value(nullptr), Value(true), Value(1ULL << 40)})
    EXPECT_FALSE(read_face_index({{"face_index", bad}})) << bad.dump();
  EXPECT_FALSE(read_face_index(Value::object()));
  EXPECT_FALSE(read_face_index(Value::array()));
}

TEST(PlaneRecordReader, BoundaryPolylinesSkipMalformedPoints) {
  // The second entry keeps its two well-formed points of five. The single point gives no polyline,
  // and neither does the last entry, where the 1e300 coordinate leaves too few usable points.
  Value record = {{"boundary_polys",
                   {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
                    {{0, 0, 0}, "x", {1, 2}, {2, 0, 0}, {"a", 0, 0}},
                    {{5, 5, 5}},
                    "junk",
                    {{0, 0, 0}, {1e300, 0, 0}}}}};
  std::vector<Polyline> polys = read_boundary_polys(record);
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[0].size(), 3u);
  EXPECT_EQ(polys[1], (Polyline{{0, 0, 0}, {2, 0, 0}}));
  EXPECT_TRUE(read_boundary_polys({{"boundary_polys", "none"}}).empty());
  EXPECT_TRUE(read_boundary_polys(Value(3)).empty());
}

}  // namespace
}  // namespace corvalen
