#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "core/kernel/artwork.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using testing::area;
using testing::hole_count;

std::string fixture(const std::string& name) { return std::string(CORVALEN_TEST_DATA_DIR) + "/artwork/" + name; }

struct ArtworkCase {
  const char* file;
  int faces;
  int holes;
  double area;
  double tolerance;
};

class ArtworkFixtures : public ::testing::TestWithParam<ArtworkCase> {};

TEST_P(ArtworkFixtures, GiveTheirFacesAndHoles) {
  const ArtworkCase& c = GetParam();
  TopoDS_Shape faces = kernel::artwork_faces(fixture(c.file), 1.0, {0, 0}).faces;
  std::vector<TopoDS_Face> list = kernel::indexed_faces(faces);
  ASSERT_EQ(static_cast<int>(list.size()), c.faces);
  int holes = 0;
  for (const TopoDS_Face& f : list) holes += hole_count(f);
  EXPECT_EQ(holes, c.holes);
  EXPECT_TRUE(kernel::is_valid(faces));
  EXPECT_NEAR(area(faces), c.area, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArtworkFixtures,
    ::testing::Values(ArtworkCase{"square_hole_evenodd.svg", 1, 1, 300, 1e-6},
                      ArtworkCase{"square_hole_nonzero.svg", 1, 1, 300, 1e-6},
                      ArtworkCase{"nested_same_direction.svg", 1, 0, 400, 1e-6},
                      // rect 200, circle 314.16, half disc 157.08, parabola segment 66.67
                      ArtworkCase{"shapes_and_curves.svg", 4, 0, 200 + 100 * M_PI + 50 * M_PI + 200.0 / 3, 0.5},
                      ArtworkCase{"degenerate_arcs.svg", 2, 0, 200, 1e-6},
                      // an icon in compact path syntax: an octagon with 0.5 corner arcs, drawn opposite to
                      // it a question-mark hook and stem and a dot, which the nonzero rule leaves empty
                      ArtworkCase{"help_octagon.svg", 1, 3, 166.298, 0.02},
                      // an octagon with a question mark cut out, under either rule (the cut-outs run
                      // opposite to it); a renderer fills 195.13 (4000 x 4000 pixels counted, and the
                      // path's own area by Green's theorem)
                      ArtworkCase{"question_octagon_fill.svg", 1, 2, 195.13, 1.95},
                      ArtworkCase{"question_octagon_fill_nonzero.svg", 1, 2, 195.13, 1.95},
                      ArtworkCase{"square_hole.dxf", 1, 1, 300, 1e-6},
                      // spline segment 66.67, bulge circle 78.54, arc with chord 39.27, circle 12.57
                      ArtworkCase{"curves.DXF", 4, 0, 200.0 / 3 + 25 * M_PI + 12.5 * M_PI + 4 * M_PI, 1e-3},
                      // Drawings with header variables, classes, tables, blocks and objects: a bulged
                      // polyline 600 + 50 pi, a slot of scrambled lines and arcs 200 + 25 pi, a circle
                      // 64 pi, a closed spline 375 and a block inserted at twice its size 36 pi
                      ArtworkCase{"modern_r2000.dxf", 5, 0, 1175 + 175 * M_PI, 1e-3},
                      ArtworkCase{"modern_r2007.dxf", 5, 0, 1175 + 175 * M_PI, 1e-3},
                      ArtworkCase{"modern_r2013.dxf", 5, 0, 1175 + 175 * M_PI, 1e-3},
                      // also text, multi-line text, a point and a solid, with CR LF line ends
                      ArtworkCase{"modern_r2018.dxf", 5, 0, 1175 + 175 * M_PI, 1e-3}),
    [](const ::testing::TestParamInfo<ArtworkCase>& param) {
      std::string name = param.param.file;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(Artwork, SvgTransformsAndUpwardYAxis) {
  // The rect (0,0)-(10,5) scaled by 2 and moved by 100 in x; SVG's y runs down, the sketch's v up.
  TopoDS_Shape faces = kernel::artwork_faces(fixture("shapes_and_curves.svg"), 1.0, {0, 0}).faces;
  kernel::Bounds b = kernel::bounding_box(faces);
  EXPECT_NEAR(b.max.X(), 120, 1e-6);
  EXPECT_NEAR(b.max.Y(), 10, 5e-3);  // the half disc's top
  EXPECT_NEAR(b.min.Y(), -85, 1e-3);  // the parabola's lowest point
}

// The square with a square hole at scale 2 and centre (30, 40), from SVG and from DXF.
class PlacedArtwork : public ::testing::TestWithParam<const char*> {};

TEST_P(PlacedArtwork, SketchRecordScalesAndCentres) {
  Value logo{{"type", "svg_logo"}, {"file_path", fixture(GetParam())}, {"center_x", 30.0}, {"center_y", 40.0},
             {"scale", 2.0}};
  testing::SketchRun run = testing::run_sketch(Value::array({logo}));
  ASSERT_TRUE(run.ok) << run.error;
  const SketchRecord& r = *run.record();
  ASSERT_EQ(r.faces.size(), 1u);
  EXPECT_EQ(hole_count(r.faces[0]), 1);
  EXPECT_NEAR(area(r.sketch_obj), 1200, 1e-6);
  kernel::Bounds b = kernel::bounding_box(r.sketch_obj);
  EXPECT_TRUE(b.min.XYZ().IsEqual({10, 20, 0}, 1e-6));
  EXPECT_TRUE(b.max.XYZ().IsEqual({50, 60, 0}, 1e-6));
}

INSTANTIATE_TEST_SUITE_P(Formats, PlacedArtwork, ::testing::Values("square_hole_evenodd.svg", "square_hole.dxf"));

// An icon imported into a sketch as a user does, at ten times its size, extrudes as drawn.
TEST(Artwork, IconWithCutOutQuestionMarkBuildsASketch) {
  Value logo{{"type", "svg_logo"}, {"file_path", fixture("question_octagon_fill.svg")}, {"scale", 10.0}};
  testing::SketchRun run = testing::run_sketch(Value::array({logo}));
  ASSERT_TRUE(run.ok) << run.error;
  const SketchRecord& r = *run.record();
  ASSERT_EQ(r.faces.size(), 1u);
  EXPECT_EQ(hole_count(r.faces[0]), 2);
  EXPECT_NEAR(area(r.sketch_obj), 19513, 195);
}

TEST(Artwork, ScaleWithinAThousandthIsIgnored) {
  TopoDS_Shape faces = kernel::artwork_faces(fixture("square_hole.dxf"), 1.0009, {0, 0}).faces;
  EXPECT_NEAR(area(faces), 300, 1e-9);
}

TEST(Artwork, DxfSuffixInAnyCase) {
  EXPECT_TRUE(kernel::is_dxf_path("a/b.dxf"));
  EXPECT_TRUE(kernel::is_dxf_path("B.DxF"));
  EXPECT_FALSE(kernel::is_dxf_path("logo.svg"));
  EXPECT_FALSE(kernel::is_dxf_path("dxf"));
  EXPECT_FALSE(kernel::is_dxf_path("logo.dxf.svg"));
}

class BadArtwork : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("corvalen-artwork-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // The feature's message for a sketch holding only this artwork file.
  static std::string sketch_error(const std::string& path, double scale = 1.0) {
    Value logo{{"type", "svg_logo"}, {"file_path", path}, {"scale", scale}};
    testing::SketchRun run = testing::run_sketch(Value::array({logo}));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.record(), nullptr);
    return run.error;
  }

  std::filesystem::path folder_;
};

TEST_F(BadArtwork, FilesThatAreNotRegularAreRefused) {
  std::string folder = (folder_ / "logo.svg").string();
  std::filesystem::create_directory(folder);
  EXPECT_EQ(sketch_error(folder), "Artwork file '" + folder + "' is not a regular file.");
  std::string fifo = (folder_ / "pipe.dxf").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(sketch_error(fifo), "Artwork file '" + fifo + "' is not a regular file.");
}

TEST_F(BadArtwork, FilesOver64MiBAreRefused) {
  std::string path = write("huge.svg", "");
  std::filesystem::resize_file(path, kernel::kMaxArtworkBytes + 1);
  EXPECT_EQ(sketch_error(path), "Artwork file '" + path + "' is larger than 64 MiB.");
}

TEST_F(BadArtwork, MalformedSvgFailsWithASentence) {
  std::string unclosed = write("unclosed.svg", "<svg><path d=\"M 0 0 L 10 0 L 10 10 Z\">");
  EXPECT_EQ(sketch_error(unclosed).rfind("Artwork file '" + unclosed + "' is not valid SVG: ", 0), 0u);
  std::string binary = write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  EXPECT_EQ(sketch_error(binary).rfind("Artwork file '" + binary + "' is not valid SVG: ", 0), 0u);
  std::string html = write("page.svg", "<html><body/></html>");
  EXPECT_EQ(sketch_error(html), "Artwork file '" + html + "' is not an SVG document.");
  std::string empty = write("empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>");
  EXPECT_EQ(sketch_error(empty), "Artwork file '" + empty + "' holds no closed outlines.");
}

TEST_F(BadArtwork, ArtworkPastModelSpaceIsRefused) {
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  const std::string triangle = "<polygon points=\"50,50 80,50 65,";
  const std::string dxf_line = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"just_past.svg", svg + triangle + "-1000001\"/></svg>"},
      {"huge.svg", svg + triangle + "1e300\"/></svg>"},
      {"overflowing.svg", svg + "<g transform=\"scale(1e200)\">" + triangle + "1e200\"/></g></svg>"},
      {"huge.dxf", dxf_line + "1e300\n21\n0\n0\nENDSEC\n0\nEOF\n"},
      {"huge_circle.dxf", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n2e6\n0\nENDSEC\n0\nEOF\n"},
  };
  for (const auto& [name, text] : files) {
    std::string path = write(name, text);
    EXPECT_EQ(sketch_error(path), "Artwork file '" + path + "' reaches past 1000000 mm from the origin.");
  }
  std::string square = fixture("square_hole.dxf");
  EXPECT_EQ(sketch_error(square, 2e5), "Artwork file '" + square + "' reaches past 1000000 mm from the origin.");
}

TEST_F(BadArtwork, DeeplyNestedSvgIsRefusedBeforeParsing) {
  std::string text = "<svg>";
  for (int i = 0; i < 100000; ++i) text += "<g>";
  std::string path = write("deep.svg", text);
  EXPECT_EQ(sketch_error(path), "Artwork file '" + path + "' nests its elements too deeply.");
}

TEST_F(BadArtwork, HostileCountsInEntitiesAreRefusedBeforeTheReaderAllocates) {
  const std::string begin = "0\nSECTION\n2\nENTITIES\n0\n";
  // The reader takes " +90" as group code 90, code 9 as the start of an entity and a line only up
  // to a NUL byte, so the check must too; "#0" is no group code at all.
  using namespace std::string_literals;
  const std::string count = "is not valid DXF: the count 422222222 on line ";
  for (const auto& [entity, refusal] : std::vector<std::pair<std::string, std::string>>{
           {"LWPOLYLINE\n8\n0\n90\n"s, count + "10 is larger than the file."},
           {"SPLINE\n8\n0\n73\n"s, count + "10 is larger than the file."},
           {"LEADER\n8\n0\n76\n"s, count + "10 is larger than the file."},
           {"LWPOLYLINE\n8\n0\n +90\n"s, count + "10 is larger than the file."},
           {"LWPOLYLINE\n8\n0\n90\n+"s, count + "10 is larger than the file."},
           {"ARC\n9\nLWPOLYLINE\n8\n0\n90\n"s, count + "12 is larger than the file."},
           {"SPLINE\0junk\n8\n0\n73\n"s, count + "10 is larger than the file."},
           {"ARC\n#0\nLWPOLYLINE\n8\n0\n90\n"s, "is not DXF: line 7 holds '#0' where a group code belongs."}}) {
    std::string path = write("count.dxf", begin + entity + "422222222\n0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(sketch_error(path), "Artwork file '" + path + "' " + refusal) << entity;
  }
}

TEST_F(BadArtwork, MalformedDxfFailsWithASentence) {
  std::string garbage = write("garbage.dxf", "hello\nworld\n\x01\x02\x03");
  EXPECT_EQ(sketch_error(garbage), "Artwork file '" + garbage + "' is not DXF: line 1 holds 'hello' where a group code belongs.");
  std::string open_lines = write("open.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(sketch_error(open_lines), "Artwork file '" + open_lines + "' holds no closed outlines.");
  // An open spline whose knots (distinct values only) the reader completes.
  std::string spline = write("spline.dxf",
                             "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n71\n3\n72\n2\n73\n4\n40\n0\n40\n1\n"
                             "10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n10\n3\n20\n1\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(sketch_error(spline), "Artwork file '" + spline + "' holds no closed outlines.");
}

TEST_F(BadArtwork, ScaleMustBePositive) {
  EXPECT_EQ(sketch_error(fixture("square_hole.dxf"), 0.0), "Artwork scale must be greater than zero.");
}

}  // namespace
}  // namespace corvalen
