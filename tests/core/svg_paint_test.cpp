// SVG artwork reads only what the file paints: fills as set by attributes, style attributes, style
// sheets and inheritance, shapes drawn again by <use>, curves that loop over themselves; and it leaves
// out with a note, or refuses with a sentence, what it does not read or cannot fill in a few seconds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/kernel/artwork.h"
#include "core/kernel/solid_check.h"
#include "sketch_test_support.h"

namespace corvalen {
namespace {

using testing::area;

class SvgFile {
 public:
  explicit SvgFile(const std::string& body)
      : path_((std::filesystem::temp_directory_path() / ("corvalen-svg-paint-" + std::to_string(::getpid()) + ".svg"))
                  .string()) {
    std::ofstream(path_, std::ios::binary)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "viewBox=\"0 0 24 24\">"
        << body << "</svg>";
  }
  ~SvgFile() { std::filesystem::remove(path_); }
  SvgFile(const SvgFile&) = delete;
  SvgFile& operator=(const SvgFile&) = delete;

  const std::string& path() const { return path_; }
  std::string said(const std::string& rest) const { return "Artwork file '" + path_ + "' " + rest; }

 private:
  std::string path_;
};

// A 24 x 24 background that an icon paints nothing with, and a 2 x 3 rectangle it fills.
const std::string kCanvas = "M0 0h24v24H0z";
const std::string kSmall = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"3\"/>";

// The cubic (0, 0) (20, 20) (-10, 20) (10, 0) crosses itself at t = 1/2 -+ sqrt(0.15): by Green's theorem
// (x y' - y x' integrates to 1200 t^5 - 3000 t^4 + 1800 t^3) its loop and the piece the closing line
// bounds each hold 27.8855, wound opposite ways, so that either rule fills both.
const double kLoopedCubicArea = 55.77096018538697;

struct PaintCase {
  const char* name;
  std::string body;
  double area;
};

std::vector<PaintCase> paint_cases() {
  const std::string canvas = "<path d=\"" + kCanvas + "\" ";
  return {
      {"fill_none_attribute", "<path stroke=\"none\" d=\"" + kCanvas + "\" fill=\"none\"/>" + kSmall, 6},
      {"fill_none_in_style", canvas + "style=\"stroke:none; fill : none\"/>" + kSmall, 6},
      {"fill_transparent", canvas + "fill=\"transparent\"/>" + kSmall, 6},
      {"fill_none_from_group", "<g fill=\"none\">" + canvas + "/><g><rect width=\"1\" height=\"1\"/></g></g>" + kSmall, 6},
      {"group_none_child_filled", "<g style=\"fill:none\">" + canvas + "/><rect fill=\"#000\" width=\"1\" height=\"1\"/></g>", 1},
      {"root_fill_none", "<g fill=\"red\"><rect width=\"4\" height=\"4\"/></g>" + canvas + "fill=\"none\"/>", 16},
      {"class_rule", "<style>.bg { fill: none }</style>" + canvas + "class=\"x bg\"/>" + kSmall, 6},
      {"class_rule_in_cdata", "<defs><style><![CDATA[/* icon */ .bg{fill:none;}]]></style></defs>" + canvas + "class=\"bg\"/>" + kSmall, 6},
      {"element_rule", "<style>path{fill:none}</style>" + canvas + "/>" + kSmall, 6},
      {"id_rule_beats_element_rule", "<style>#keep{fill:red} path{fill:none}</style><path id=\"keep\" d=\"M0 0h3v3H0z\"/>" + canvas + "/>", 9},
      {"later_rule_wins", "<style>.a{fill:none} .b{fill:red}</style><path class=\"b a\" d=\"M0 0h3v3H0z\"/>", 9},
      {"rule_beats_attribute", "<style>.a{fill:none}</style>" + canvas + "class=\"a\" fill=\"red\"/>" + kSmall, 6},
      {"style_beats_rule", "<style>.a{fill:none}</style><path class=\"a\" style=\"fill:red\" d=\"M0 0h3v3H0z\"/>", 9},
      {"rule_list_and_compound", "<style>circle, path.bg{fill:none} g path{fill:none}</style>" + canvas + "class=\"bg\"/>" + kSmall, 6},
      {"fill_rule_from_rule", "<style>.e{fill-rule:evenodd}</style><path class=\"e\" d=\"M0 0h10v10H0zM2 2h6v6H2z\"/>", 64},
      {"rule_in_media_block_skipped", "<style>@media print{.a{fill:none}} @import url(x.css);</style><path class=\"a\" d=\"M0 0h3v3H0z\"/>", 9},
      {"display_none", canvas + "display=\"none\"/>" + kSmall, 6},
      {"display_none_group", "<g style=\"display:none\"><g><rect fill=\"red\" width=\"9\" height=\"9\"/></g></g>" + kSmall, 6},
      {"visibility_hidden", canvas + "visibility=\"hidden\"/>" + kSmall, 6},
      {"hidden_group_visible_child", "<g visibility=\"hidden\">" + canvas + "/><rect visibility=\"visible\" width=\"1\" height=\"1\"/></g>", 1},
      {"fill_opacity_zero", canvas + "fill-opacity=\"0\"/>" + kSmall, 6},
      {"fill_opacity_zero_percent", canvas + "style=\"fill-opacity:0%\"/>" + kSmall, 6},
      {"fill_opacity_half", "<rect fill-opacity=\"0.5\" width=\"2\" height=\"2\"/>", 4},
      {"opacity_zero", canvas + "opacity=\"0\"/>" + kSmall, 6},
      {"display_none_then_opacity", canvas + "display=\"none\" style=\"opacity:1\"/>" + kSmall, 6},
      {"display_none_overridden", "<rect display=\"none\" style=\"display:inline\" width=\"2\" height=\"2\"/>", 4},
      {"keywords_in_capitals", canvas + "style=\"FILL:None\"/>" + kSmall, 6},
      {"empty_fill_keeps_inherited", "<g fill=\"none\">" + canvas + "fill=\"\"/></g>" + kSmall, 6},
      {"opacity_zero_group_beats_child", "<g opacity=\"0\"><rect opacity=\"1\" width=\"9\" height=\"9\"/></g>" + kSmall, 6},
      {"inherit_keeps_parent", "<g fill=\"none\">" + canvas + "fill=\"inherit\"/></g>" + kSmall, 6},
      {"gradient_fill_paints", "<defs><linearGradient id=\"g\"/></defs><rect fill=\"url(#g)\" width=\"2\" height=\"2\"/>", 4},
      {"shapes_in_defs_not_drawn", "<defs><rect width=\"20\" height=\"20\"/></defs>" + kSmall, 6},
      // <use> draws what it refers to, moved by x and y after its own transform.
      {"use_href", "<defs><rect id=\"r\" width=\"2\" height=\"5\"/></defs><use href=\"#r\"/>", 10},
      {"use_xlink_href_twice", "<defs><rect id=\"r\" width=\"2\" height=\"5\"/></defs><use xlink:href=\"#r\"/><use xlink:href=\"#r\" x=\"10\"/>", 20},
      {"use_transform", "<defs><rect id=\"r\" width=\"2\" height=\"5\"/></defs><use href=\"#r\" transform=\"scale(2 3)\" x=\"5\"/>", 60},
      {"use_of_drawn_shape", "<rect id=\"r\" width=\"2\" height=\"5\"/><use href=\"#r\" y=\"10\"/>", 20},
      {"use_of_group", "<defs><g id=\"g\" fill=\"red\"><rect width=\"1\" height=\"1\"/><rect x=\"3\" width=\"1\" height=\"2\"/></g></defs><use href=\"#g\"/>", 3},
      {"use_of_use", "<defs><rect id=\"r\" width=\"1\" height=\"2\"/><g id=\"g\"><use href=\"#r\"/><use href=\"#r\" x=\"5\"/></g></defs><use href=\"#g\"/><use href=\"#g\" y=\"5\"/>", 8},
      {"use_of_symbol", "<symbol id=\"s\"><path d=\"M0 0h4v4H0z\"/></symbol><use href=\"#s\"/>", 16},
      {"use_inherits_fill", "<defs><path id=\"p\" d=\"" + kCanvas + "\"/></defs><use href=\"#p\" fill=\"none\"/>" + kSmall, 6},
      {"use_class_rule", "<style>.off{display:none}</style><defs><rect id=\"r\" width=\"2\" height=\"5\"/></defs><use class=\"off\" href=\"#r\"/>" + kSmall, 6},
      {"looped_cubic_nonzero", "<path d=\"M0 0C20 20 -10 20 10 0z\"/>", kLoopedCubicArea},
      {"looped_cubic_evenodd", "<path fill-rule=\"evenodd\" d=\"M0 0C20 20 -10 20 10 0z\"/>", kLoopedCubicArea},
      {"use_of_missing_element", "<use href=\"#nothing\"/>" + kSmall, 6},
      {"link", "<a href=\"https://example.org\"><rect x=\"10\" width=\"2\" height=\"2\"/></a>" + kSmall, 10},
      // an editor's switch: a foreign object that needs an extension, then the drawing, then a fallback
      {"switch_first_choice", "<switch><foreignObject requiredExtensions=\"http://ns.example/x\"><rect width=\"9\" height=\"9\"/>"
                              "</foreignObject><g>" + kSmall + "</g><rect width=\"20\" height=\"20\"/></switch>", 6},
  };
}

std::string number(double value) {
  std::array<char, 32> text;
  return std::string(text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr);
}

class SvgPaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(SvgPaint, FillsOnlyWhatThePainterFills) {
  const PaintCase& c = GetParam();
  SvgFile file(c.body);
  kernel::ArtworkFaces result = kernel::artwork_faces(file.path(), 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces));
  EXPECT_NEAR(area(result.faces), c.area, 1e-6) << c.body;
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
}

INSTANTIATE_TEST_SUITE_P(Files, SvgPaint, ::testing::ValuesIn(paint_cases()),
                         [](const ::testing::TestParamInfo<PaintCase>& param) { return std::string(param.param.name); });

// The polygon through n points spaced evenly on a circle, joined `step` points apart: {n/k} with
// step k is a star whose n edges cross each other n (k - 1) times.
std::string polygon_path(int n, int step, double center, double radius) {
  std::string d;
  for (int i = 0; i < n; ++i) {
    const double angle = 2 * M_PI * (i * step % n) / n;
    d += (i == 0 ? "M" : " L") + number(center + radius * std::cos(angle)) + " " +
         number(center + radius * std::sin(angle));
  }
  return "<path d=\"" + d + " Z\"/>";
}

// The star {n/k} of radius r fills its outer outline under either rule: n tips, and between each two
// a corner where their edges cross, at r cos(pi k / n) / cos(pi (k - 1) / n) from the middle.
double star_area(int n, int k, double r) {
  const double inner = r * std::cos(M_PI * k / n) / std::cos(M_PI * (k - 1) / n);
  return n * r * inner * std::sin(M_PI / n);
}

// `count` circles of radius 5 in a row, `apart` between centres, as one path: each pair crosses twice.
std::string row_of_circles(int count, double apart) {
  std::string d;
  for (int i = 0; i < count; ++i) {
    const double x = 10 + i * apart;
    d += "M" + number(x - 5) + " 10A5 5 0 1 0 " + number(x + 5) + " 10A5 5 0 1 0 " + number(x - 5) + " 10Z";
  }
  return "<path d=\"" + d + "\"/>";
}

// Their union: each circle adds to the ones before it all but the lens it shares with the last.
double row_of_circles_area(int count, double apart) {
  const double r = 5, lens = 2 * r * r * std::acos(apart / (2 * r)) - apart / 2 * std::sqrt(4 * r * r - apart * apart);
  return M_PI * r * r + (count - 1) * (M_PI * r * r - lens);
}

struct BusyCase {
  const char* name;
  std::string body;
  double area;
  double tolerance;
  std::string note;  // after "Artwork file 'PATH' ", if any
};

// Outlines too busy for the kernel's cut along the exact curves are filled from the polylines all
// the same, with the area the polygons fill; a note says so where curves or corners were approximated.
std::vector<BusyCase> busy_cases() {
  return {
      {"star_crossing_itself_5150_times", polygon_path(103, 51, 50, 40) + kSmall, star_area(103, 51, 40) + 6, 1e-4, ""},
      // simplified to within a ten-thousandth of its corners, which lie 0.016 apart
      {"outline_of_4001_segments", polygon_path(4001, 1, 12, 10) + kSmall,
       4001 / 2.0 * 100 * std::sin(2 * M_PI / 4001) + 6, 1e-4 * 2 * M_PI * 10,
       "approximated shape 1 by straight segments within 0.0002 mm: outline 1 of shape 1 has more than 4000 "
       "segments, too many to build it from its exact curves in a few seconds."},
      {"circles_crossing_8010_times", row_of_circles(90, 0.1), row_of_circles_area(90, 0.1), 0.01,
       "approximated shape 1 by straight segments within 0.0001 mm: its outlines cross each other at more than 5000 "
       "points, too many to build it from its exact curves in a few seconds."},
  };
}

class SvgBusyOutlines : public ::testing::TestWithParam<BusyCase> {};

TEST_P(SvgBusyOutlines, FillWhatThePolygonsFill) {
  const BusyCase& c = GetParam();
  SvgFile file(c.body);
  kernel::ArtworkFaces result = kernel::artwork_faces(file.path(), 1.0, {0, 0});
  EXPECT_TRUE(kernel::is_valid(result.faces));
  EXPECT_NEAR(area(result.faces), c.area, c.tolerance);
  EXPECT_EQ(result.notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{file.said(c.note)});
}

INSTANTIATE_TEST_SUITE_P(Files, SvgBusyOutlines, ::testing::ValuesIn(busy_cases()),
                         [](const ::testing::TestParamInfo<BusyCase>& param) { return std::string(param.param.name); });

struct NoteCase {
  const char* name;
  std::string body;
  double area;
  std::vector<std::string> notes;  // each after "Artwork file 'PATH' left out "
};

std::vector<NoteCase> note_cases() {
  return {
      {"text", "<text x=\"1\" y=\"10\">Logo</text><text fill=\"none\">x</text><g display=\"none\"><text>y</text></g>" + kSmall, 6,
       {"1 text element: text is imported only once converted to paths."}},
      {"strokes", "<g stroke=\"#000\"><rect width=\"2\" height=\"2\"/><rect x=\"5\" width=\"2\" height=\"2\" fill=\"none\"/>"
                  "<line x2=\"5\" stroke-width=\"0\"/><line y2=\"5\" stroke-opacity=\"0\"/></g>"
                  "<rect x=\"9\" width=\"1\" height=\"1\" stroke=\"none\"/>",
       5, {"the strokes of 2 shapes: only filled areas are imported."}},
      {"text_and_strokes",
       "<style>.s{stroke:red}</style><text>a</text><text>b</text><path class=\"s\" d=\"M0 0h2v2H0z\"/>", 4,
       {"2 text elements: text is imported only once converted to paths.",
        "the strokes of 1 shape: only filled areas are imported."}},
      {"use_of_its_own_group", "<g id=\"g\"><rect width=\"2\" height=\"2\"/><use href=\"#g\" x=\"5\"/><use href=\"#g\" y=\"5\"/></g>", 4,
       {"2 <use> elements: each refers to an element that holds it."}},
      {"use_cycle", "<defs><g id=\"a\"><rect width=\"1\" height=\"1\"/><use href=\"#b\" x=\"2\"/></g><g id=\"b\"><use href=\"#a\" y=\"2\"/></g></defs><use href=\"#a\"/>", 1,
       {"1 <use> element: it refers to an element that holds it."}},
  };
}

class SvgNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SvgNotes, LeaveOutWhatIsNotFilledWithANote) {
  const NoteCase& c = GetParam();
  SvgFile file(c.body);
  kernel::ArtworkFaces result = kernel::artwork_faces(file.path(), 1.0, {0, 0});
  EXPECT_NEAR(area(result.faces), c.area, 1e-6) << c.body;
  std::vector<std::string> expected;
  for (const std::string& note : c.notes) expected.push_back(file.said("left out " + note));
  EXPECT_EQ(result.notes, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SvgNotes, ::testing::ValuesIn(note_cases()),
                         [](const ::testing::TestParamInfo<NoteCase>& param) { return std::string(param.param.name); });

struct RefusalCase {
  const char* name;
  std::string body;
  std::string refusal;  // after "Artwork file 'PATH' "
};

std::vector<RefusalCase> refusal_cases() {
  const std::string outline_only = "fills none of its shapes: only filled areas are imported.";
  // Each level draws the one below ten times: 10^6 copies.
  std::string repeated = "<defs><rect id=\"l0\" width=\"1\" height=\"1\"/>";
  for (int level = 1; level <= 6; ++level) {
    repeated += "<g id=\"l" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) repeated += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
    repeated += "</g>";
  }
  repeated += "</defs><use href=\"#l6\"/>";
  // A thousand rules for every one of a thousand elements and more.
  std::string restyled = "<style>";
  for (int i = 0; i < 1000; ++i) restyled += "*{fill:red}";
  restyled += "</style>";
  for (int i = 0; i < 1000; ++i) restyled += "<g/>";
  // 4001 teeth 10 high: simplified within a hundredth, the outline keeps all its 8004 corners.
  std::string teeth = "M0 0";
  for (int i = 0; i < 4001; ++i) teeth += " L" + std::to_string(i) + ".5 10 L" + std::to_string(i + 1) + " 0";
  return {
      {"outline_drawing", "<g fill=\"none\" stroke=\"#000\" stroke-width=\"0.26\"><path d=\"M0 0h20v20H0z\"/>"
                          "<circle cx=\"10\" cy=\"10\" r=\"3\"/></g>", outline_only},
      {"outline_drawing_in_style", "<path style=\"fill:none;stroke:#000000\" d=\"M0 0h20v20H0z\"/>", outline_only},
      {"only_unpainted", "<path stroke=\"none\" d=\"" + kCanvas + "\" fill=\"none\"/><rect opacity=\"0\" width=\"2\" height=\"2\"/>", outline_only},
      {"only_lines", "<line x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\" stroke=\"black\"/>", outline_only},
      {"nothing_drawn", "<use href=\"#nothing\"/><g display=\"none\"><rect width=\"2\" height=\"2\"/></g>", "holds no closed outlines."},
      {"use_repeated_past_bound", repeated, "repeats its elements through <use> too often."},
      {"style_sheet_applied_past_bound", restyled, "applies its style sheet too often."},
      {"outline_of_too_many_corners", "<path d=\"" + teeth + " V-1 H0 Z\"/>",
       "cannot be filled in a few seconds: shape 1 fills a region of more than 4000 corners."},
  };
}

class SvgRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SvgRefusals, SayWhyNothingIsFilled) {
  const RefusalCase& c = GetParam();
  SvgFile file(c.body);
  Value logo{{"type", "svg_logo"}, {"file_path", file.path()}};
  testing::SketchRun run = testing::run_sketch(Value::array({logo}));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, file.said(c.refusal));
}

INSTANTIATE_TEST_SUITE_P(Files, SvgRefusals, ::testing::ValuesIn(refusal_cases()),
                         [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// One path of 20,000 random segments crossing each other tens of millions of times.
TEST(SvgBound, CrossingPathIsRefusedWithinSeconds) {
  const std::string path =
      std::string(CORVALEN_TEST_DATA_DIR) + "/../fuzz/corpus/svg_artwork/regression-crossing-path-20000.svg";
  const auto start = std::chrono::steady_clock::now();
  testing::SketchRun run = testing::run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Artwork file '" + path +
                           "' cannot be filled in a few seconds: the outlines of shape 1 cross each other at more "
                           "than 100000 points.");
}

TEST(SvgUnion, ShapesWhoseUnionIsNotValidAreRefusedWithThatSentence) {
  const std::string path = std::string(CORVALEN_TEST_DATA_DIR) + "/artwork/overlapping_looped_shapes.svg";
  testing::SketchRun run = testing::run_sketch(Value::array({Value{{"type", "svg_logo"}, {"file_path", path}}}));
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.error, "Artwork file '" + path + "' holds shapes whose union the kernel cannot build as valid faces.");
}

}  // namespace
}  // namespace corvalen
