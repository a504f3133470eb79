/*
 * Runs parse_stl over STL byte strings held in two tables, one of input that must give a mesh and
 * one of input that must be refused. ASCII cases are written out or joined from facet(), binary
 * ones come from binary(), and each row becomes a test of its own, named by its label. Accepted
 * rows compare only the number of nodes and triangles, so coordinates and winding are not checked
 * here. Refused rows compare the exact message.
 */
#include "core/kernel/stl_mesh.h"
#include "stl_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include <string>

namespace corvalen::kernel {
namespace {

// Twelve corners over four facets name only four distinct points, (0,0,0), (10,0,0), (0,10,0) and
// (0,0,10), so a reader that did not share corners would give 12 nodes instead of 4.
const char* const kTetrahedron =
    "solid tetra\n"
    " facet normal 0 0 -1\n  outer loop\n   vertex 0 0 0\n   vertex 0 10 0\n   vertex 10 0 0\n  endloop\n endfacet\n"
    " facet normal 0 -1 0\n  outer loop\n   vertex 0 0 0\n   vertex 10 0 0\n   vertex 0 0 10\n  endloop\n endfacet\n"
    " facet normal -1 0 0\n  outer loop\n   vertex 0 0 0\n   vertex 0 0 10\n   vertex 0 10 0\n  endloop\n endfacet\n"
    " facet normal 1 1 1\n  outer loop\n   vertex 10 0 0\n   vertex 0 10 0\n   vertex 0 0 10\n  endloop\n endfacet\n"
    "endsolid tetra\n";

// Corners are passed as text so that a case can plant "1 x 0" or "nan 0 0" where numbers belong.
// The facet stands on one line while kTetrahedron spreads each of its own over seven; both must
// parse, so line breaks carry no meaning between keywords.
std::string facet(const std::string& a, const std::string& b, const std::string& c) {
  return "facet normal 0 0 1 outer loop vertex " + a + " vertex " + b + " vertex " + c + " endloop endfacet\n";
}

std::string binary(const std::string& header, const std::vector<testing::StlFacet>& facets) {
  return testing::binary_stl(header, facets);
}

struct GoodCase {
  // Becomes part of the gtest name, so it must be unique within its table and hold only letters,
  // digits and underscores.
  const char* label;
  // A std::string keeps its length, so zero bytes inside a binary case do not end the input early.
  std::string bytes;
  // Counted after welding and including points that only a dropped triangle used: only_degenerate
  // expects 1 node beside 0 triangles.
  std::size_t nodes;
  std::size_t triangles;
};

class WellFormedStl : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WellFormedStl, GivesSharedNodesAndTriangles) {
  const StlParse parsed = parse_stl(GetParam().bytes);
  // Must be fatal, because the lines below dereference the optional; the parser's own message is
  // printed when it is empty.
  ASSERT_TRUE(parsed.mesh) << parsed.failure;
  const std::optional<StlMesh>& mesh = parsed.mesh;
  EXPECT_EQ(mesh->nodes.size(), GetParam().nodes);
  EXPECT_EQ(mesh->triangles.size(), GetParam().triangles);
}

// In collinear_and_repeated_facets_dropped the first facet gives 3 nodes and 1 triangle. The
// second lies on one line and is dropped, yet its corner (2,0,0) stays as the fourth node. The
// third is the first one rotated and the fourth is it reversed, so both count as repeats, which
// leaves 4 nodes and 1 triangle.
INSTANTIATE_TEST_SUITE_P(
    Files, WellFormedStl,
    ::testing::Values(
        GoodCase{"ascii_tetrahedron", kTetrahedron, 4, 4},
        GoodCase{"no_final_newline", std::string(kTetrahedron, std::strlen(kTetrahedron) - 1), 4, 4},
        GoodCase{"upper_case_crlf_signed_numbers",
                 "SOLID\r\nFACET NORMAL 0 0 1\r\nOUTER LOOP\r\nVERTEX +0 0 0\r\nVERTEX 1.5e+1 0 0\r\nVERTEX 0 -1E1 0\r\n"
                 "ENDLOOP\r\nENDFACET\r\nENDSOLID\r\n",
                 3, 1},
        GoodCase{"two_solids", "solid a\n" + facet("0 0 0", "1 0 0", "0 1 0") + "endsolid a\nsolid b\n" +
                                   facet("0 0 0", "0 1 0", "0 0 1") + "endsolid b\n",
                 4, 2},
        GoodCase{"nan_normal_ignored",
                 "solid\nfacet normal nan nan nan outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop endfacet\n"
                 "endsolid\n",
                 3, 1},
        GoodCase{"degenerate_triangle_dropped",
                 "solid\n" + facet("0 0 0", "1 0 0", "0 1 0") + facet("0 0 0", "0 0 0", "0 1 0") + "endsolid\n", 3, 1},
        GoodCase{"collinear_and_repeated_facets_dropped",
                 "solid\n" + facet("0 0 0", "1 0 0", "0 1 0") + facet("0 0 0", "2 0 0", "1 0 0") +
                     facet("1 0 0", "0 1 0", "0 0 0") + facet("0 1 0", "1 0 0", "0 0 0") + "endsolid\n",
                 4, 1},
        GoodCase{"corners_within_the_weld_tolerance_shared",
                 "solid\n" + facet("0 0 0", "1 0 0", "0 1 0") + facet("1.0000001 0 0", "0 0 1", "0 1 0") +
                     "endsolid\n",
                 4, 2},
        GoodCase{"only_degenerate", "solid\n" + facet("0 0 0", "0 0 0", "0 0 0") + "endsolid\n", 1, 0},
        GoodCase{"no_facets", "solid empty\nendsolid empty\n", 0, 0},
        GoodCase{"binary", binary("made by a test", {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1}}), 4, 2},
        GoodCase{"binary_with_solid_header", binary("solid but binary", {{0, 0, 0, 1, 0, 0, 0, 1, 0}}), 3, 1}),
    [](const ::testing::TestParamInfo<GoodCase>& param) { return std::string(param.param.label); });

struct BadCase {
  const char* label;
  std::string bytes;
  std::string reason;
};

class MalformedStl : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedStl, IsRefusedWithItsReason) {
  const StlParse parsed = parse_stl(GetParam().bytes);
  // Not fatal, so the reason is still compared when a mesh comes back by mistake.
  EXPECT_FALSE(parsed.mesh);
  // Compared in full, so rewording a message in the parser means changing its row here.
  EXPECT_EQ(parsed.failure, GetParam().reason);
}

// Ends in a space because a row appends the bracketed detail that tells why the binary reading
// failed too.
const char* const kNotStl = "The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL ";

// Facets are numbered from 1 in the messages. For binary_count_past_end, one facet takes 84 bytes
// of header and count plus a 50-byte record, 134 in all; cutting at 100 leaves 16 bytes of the
// record, hence "announces 1 facet" but "bytes for 0".
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedStl,
    ::testing::Values(
        BadCase{"empty", "", "The file is empty."},
        // The reader of the kernel read past its line buffer on this one.
        BadCase{"misspelt_keywords_blank_tail", "binarsolid tetrahedron\n  facet normay cube l 0 0 -1\n            ",
                "The file is neither ASCII STL (it does not begin with \"solid\") nor binary STL (it is shorter than "
                "the 84 bytes of a binary header)."},
        BadCase{"bad_keyword", "solid\nfacet normay 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 endloop "
                               "endfacet\nendsolid\n",
                "Facet 1 has \"normay\" where \"normal\" belongs."},
        BadCase{"no_endsolid", "solid x\n" + facet("0 0 0", "1 0 0", "0 1 0"), "The file ends before \"endsolid\"."},
        BadCase{"truncated_facet", "solid x\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0",
                "The file ends inside facet 1."},
        BadCase{"not_a_number", "solid\n" + facet("0 0 0", "1 0 0", "0 1 0") + facet("0 0 0", "1 x 0", "0 1 0") +
                                    "endsolid\n",
                "Facet 2 has \"x\" where a number belongs."},
        BadCase{"not_finite", "solid\n" + facet("0 0 0", "nan 0 0", "0 1 0") + "endsolid\n",
                "Facet 1 has a vertex that is not a finite number."},
        BadCase{"four_vertices",
                "solid\nfacet normal 0 0 1 outer loop vertex 0 0 0 vertex 1 0 0 vertex 0 1 0 vertex 1 1 0 endloop "
                "endfacet\nendsolid\n",
                "Facet 1 has more than three vertices."},
        BadCase{"stray_word", "solid\n" + facet("0 0 0", "1 0 0", "0 1 0") + "facets\nendsolid\n",
                "The file has \"facets\" where \"facet\" or \"endsolid\" belongs."},
        BadCase{"binary_count_past_end", binary("short", {{0, 0, 0, 1, 0, 0, 0, 1, 0}}).substr(0, 100),
                std::string(kNotStl) + "(its header announces 1 facet, but it holds bytes for 0)."},
        BadCase{"binary_infinite_corner",
                binary("", {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 1, 0}}),
                "Facet 2 has a vertex that is not a finite number."}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace corvalen::kernel
