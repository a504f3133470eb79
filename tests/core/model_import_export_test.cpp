/*
 * Exports small documents to temporary files, reads them back and compares the results with
 * figures worked out from the box sizes. Several tests start from the same two boxes of 24000 and
 * 1000 mm3, so a volume of 24000, 1000 or 25000 tells which bodies were written. Some read the
 * written bytes themselves, to check glTF units and axes or how the STL facets join. The import
 * tests put an import feature in a document and look at its error message and the resulting
 * bodies, because a failed import is recorded on the feature. An export has to come before the
 * import that reads its file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <gp_Vec.hxx>

#include <sys/stat.h>
#include <unistd.h>

#include "core/document/document.h"
#include "core/export.h"
#include "core/features/fillet_chamfer_features.h"
#include "core/features/import_feature.h"
#include "core/file_extension.h"
#include "core/features/primitive_features.h"
#include "core/kernel/bounds.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/booleans.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// "Body 1": the default box (24000 mm3); "Body 2": a 10 mm cube beside it.
OrderedMap<TopoDS_Shape> two_bodies() {
  // The map is returned by value, so the shapes stay usable after this document is gone.
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  // The cube is centred on x = 100 and so spans 95 to 105, clear of the first box, which ends at
  // 20.
  doc.add_feature(std::make_unique<BoxFeature>("Box", BoxParams{10, 10, 10, 100, 0, 0, {}}));
  return doc.bodies;
}

// The body name is left empty, so the import chooses one itself.
std::unique_ptr<ImportFeature> import_of(const std::string& path) {
  return std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}});
}

TEST(ExportDocument, EveryFormatWritesAFileThatReadsBack) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  // "out.STP" checks that the format is chosen without regard to case.
  for (const char* name : {"out.step", "out.STP", "out.stl", "out.obj", "out.gltf", "out.glb", "out.brep"}) {
    SCOPED_TRACE(name);
    std::string path = dir.file(name);
    IoResult result = export_document(bodies, path);
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_TRUE(fs::is_regular_file(path));
    EXPECT_GT(fs::file_size(path), 0u);
  }
  // A binary glTF file begins with these four letters.
  EXPECT_EQ(read_text(dir.file("out.glb")).substr(0, 4), "glTF");
  // The JSON refers to its data file by name, so it must hold the final name; with any other a
  // reader would not find the vertices.
  std::string gltf = read_text(dir.file("out.gltf"));
  EXPECT_NE(gltf.find("\"out.bin\""), std::string::npos);
  EXPECT_GT(fs::file_size(dir.file("out.bin")), 0u);
  // A line starting with "f " is a face, so the file holds more than bare vertices.
  EXPECT_NE(read_text(dir.file("out.obj")).find("\nf "), std::string::npos);

  for (const char* name : {"out.step", "out.STP", "out.brep"}) {
    SCOPED_TRACE(name);
    // Lower case sends "out.STP" to the STEP reader like "out.step".
    std::string ext = lower_extension(name);
    kernel::ShapeRead read = ext == ".brep" ? kernel::read_brep(dir.file(name)) : kernel::read_step(dir.file(name));
    ASSERT_FALSE(read.shape.IsNull()) << read.error;
    // 24000 + 1000 mm3: both bodies are in the file.
    EXPECT_NEAR(kernel::volume(read.shape), 25000, 1e-3);
    EXPECT_EQ(kernel::solid_count(read.shape), 2);
  }
  // The mesh is checked by its extent: -20 is the near side of the first box and 105 the far side
  // of the cube, so both bodies must be there.
  kernel::ShapeRead stl = kernel::read_stl(dir.file("out.stl"));
  ASSERT_FALSE(stl.shape.IsNull()) << stl.error;
  kernel::Bounds b = kernel::bounding_box(stl.shape);
  EXPECT_NEAR(b.min.X(), -20, 1e-4);
  EXPECT_NEAR(b.max.X(), 105, 1e-4);
  // No temporary files are left behind.
  int files = 0;
  // Counts names that start with a dot; the exported files all start with "out".
  for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(files, 0);
}

TEST(ExportDocument, GltfIsInMetresWithYUp) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  ASSERT_TRUE(export_document(bodies, dir.file("box.gltf"), std::string("Body 1")).ok);
  Value gltf = Value::parse(read_text(dir.file("box.gltf")));
  // The limits start far outside the box and reversed, so the first accessor replaces them
  // whatever its values.
  double low[3] = {1e9, 1e9, 1e9};
  double high[3] = {-1e9, -1e9, -1e9};
  for (const Value& mesh : gltf["meshes"]) {
    for (const Value& primitive : mesh["primitives"]) {
      // The limits come from the vertex data, with no node transform applied, so the metres and
      // the turned axes must be in the stored positions themselves.
      const Value& accessor = gltf["accessors"][primitive["attributes"]["POSITION"].get<std::size_t>()];
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], accessor["min"][i].get<double>());
        high[i] = std::max(high[i], accessor["max"][i].get<double>());
      }
    }
  }
  // The box spans x -20..20, y -15..15, z 0..20 mm: glTF x = x, y = z, z = -y, in metres.
  const double expected_low[] = {-0.02, 0.0, -0.015};
  const double expected_high[] = {0.02, 0.02, 0.015};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(low[i], expected_low[i], 1e-6);
    EXPECT_NEAR(high[i], expected_high[i], 1e-6);
  }
}

TEST(ExportDocument, BodyChoice) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  // A name that no body has is treated like no name: everything is exported, 25000 mm3.
  struct Case {
    std::optional<std::string> body;
    double volume;
  } cases[] = {{std::string("Body 2"), 1000}, {std::string("Missing"), 25000}, {std::nullopt, 25000}};
  for (const Case& c : cases) {
    // Each round writes over the file of the round before, so a stale result would show as a wrong
    // volume.
    std::string path = dir.file("choice.brep");
    ASSERT_TRUE(export_document(bodies, path, c.body).ok);
    EXPECT_NEAR(kernel::volume(kernel::read_brep(path).shape), c.volume, 1e-3);
  }
  // A single body is written as the solid it is, not wrapped in a compound.
  OrderedMap<TopoDS_Shape> one;
  one.set("Only", *bodies.find("Body 2"));
  ASSERT_TRUE(export_document(one, dir.file("one.brep")).ok);
  EXPECT_EQ(kernel::read_brep(dir.file("one.brep")).shape.ShapeType(), TopAbs_SOLID);
}

TEST(ExportDocument, FailuresKeepAnExistingFile) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  std::string existing = dir.file("keep.step");
  write_text(existing, "old content");
  // A null `bodies` stands for the empty map `none` below.
  struct Case {
    const OrderedMap<TopoDS_Shape>* bodies;
    std::string path;
    std::string message;
  } cases[] = {
      {&bodies, dir.file("out.dwg"), "Unsupported export file format: .dwg"},
      {&bodies, dir.file("noext"), "Unsupported export file format: the file name has no extension."},
      {nullptr, existing, "Document has no 3D bodies to export."},
  };
  OrderedMap<TopoDS_Shape> none;
  for (const Case& c : cases) {
    IoResult result = export_document(c.bodies ? *c.bodies : none, c.path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
  }
  // A body the writer cannot handle (a null shape) fails, and the old file survives.
  OrderedMap<TopoDS_Shape> broken;
  // This failure comes from the body and not from the file name or an empty document, and the
  // target already exists. Writing straight into the target could have destroyed the old content
  // before the failure.
  broken.set("Broken", TopoDS_Shape());
  IoResult failed = export_document(broken, existing);
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(read_text(existing), "old content");
}

// The facets of a binary STL file as written, corners unmerged.
std::vector<std::array<std::array<float, 3>, 3>> raw_facets(const std::string& path) {
  // The file must be a complete binary STL, since the offsets below rely on the count it holds.
  const std::string bytes = read_text(path);
  std::uint32_t count = 0;
  // The count follows an 80-byte header. memcpy reads it as it lies in the file, so this expects a
  // little-endian machine.
  std::memcpy(&count, bytes.data() + 80, 4);
  std::vector<std::array<std::array<float, 3>, 3>> facets(count);
  // A record is 50 bytes: a 12-byte normal, 36 bytes for three corners of three floats, and 2 more
  // bytes. The corners of facet 2 thus start at 84 + 100 + 12 = 196.
  for (std::uint32_t i = 0; i < count; ++i) std::memcpy(facets[i].data(), bytes.data() + 84 + 50 * i + 12, 36);
  return facets;
}

// Numbers the distinct corners, then checks three things: no facet is flat, each edge is met by a
// neighbour running the other way, and all corners hang together as one part.
TEST(ExportDocument, StlOfAFilletedBoxIsOneClosedPartWithoutFacetsOfZeroArea) {
  TempDir dir;
  Document doc;
  doc.add_feature(std::make_unique<BoxFeature>());
  doc.add_feature(std::make_unique<FilletFeature>("Fillet", FilletParams{{}, 3.0, "all", {}}));
  ASSERT_EQ(doc.features.back()->error_message, "");
  ASSERT_TRUE(export_document(doc.bodies, dir.file("box.stl")).ok);

  const auto facets = raw_facets(dir.file("box.stl"));
  // A plain box needs only 12 triangles, so more than 100 shows that the rounded edges were
  // meshed.
  ASSERT_GT(facets.size(), 100u);
  // Corners are the same node only if their floats are exactly equal. Even a tiny gap between two
  // faces makes separate nodes and shows up as unmatched edges.
  std::map<std::array<float, 3>, int> nodes;
  std::map<std::pair<int, int>, int> edge_uses;  // directed edges
  // Holds a parent for each node; a node that is its own parent stands for its group.
  std::vector<int> component;
  // Follows the parents up to the node that stands for the group.
  auto find = [&](int n) {
    while (component[static_cast<std::size_t>(n)] != n) n = component[static_cast<std::size_t>(n)];
    return n;
  };
  int degenerate = 0;
  for (const auto& facet : facets) {
    std::array<int, 3> ids{};
    for (std::size_t k = 0; k < 3; ++k) {
      // The size before insertion is the new number: 0, 1, 2 and so on. It therefore equals the
      // index at which `component` gets its new entry, where the node starts as its own group.
      auto [it, added] = nodes.try_emplace(facet[k], static_cast<int>(nodes.size()));
      if (added) component.push_back(it->second);
      ids[k] = it->second;
    }
    gp_Vec u(gp_Pnt(facet[0][0], facet[0][1], facet[0][2]), gp_Pnt(facet[1][0], facet[1][1], facet[1][2]));
    gp_Vec v(gp_Pnt(facet[0][0], facet[0][1], facet[0][2]), gp_Pnt(facet[2][0], facet[2][1], facet[2][2]));
    // The cross product's length is twice the facet's area, so this counts facets with repeated
    // corners or corners in a line.
    degenerate += u.Crossed(v).Magnitude() < 1e-9;
    for (std::size_t k = 0; k < 3; ++k) {
      // The remainder closes the triangle: for k = 2 the edge runs from the third corner back to
      // the first.
      ++edge_uses[{ids[k], ids[(k + 1) % 3]}];
      // Joins the groups of the edge's two ends by hanging one representative under the other.
      // Linking the nodes themselves would cut them off from their earlier group.
      component[static_cast<std::size_t>(find(ids[k]))] = find(ids[(k + 1) % 3]);
    }
  }
  EXPECT_EQ(degenerate, 0);
  int unmatched = 0;
  // In a closed surface with all facets facing outwards, an edge from 4 to 7 occurs once and so
  // does the one from 7 to 4. A hole leaves an edge without its reverse, and a flipped facet uses
  // a direction twice.
  for (const auto& [edge, uses] : edge_uses) unmatched += uses != 1 || edge_uses.count({edge.second, edge.first}) != 1;
  EXPECT_EQ(unmatched, 0);
  std::set<int> parts;
  // Nodes of one part share a representative, so the set's size is the number of separate parts.
  for (std::size_t n = 0; n < component.size(); ++n) parts.insert(find(static_cast<int>(n)));
  EXPECT_EQ(parts.size(), 1u);
}

TEST(ImportFeature, StepAndBrepFromTheExporterKeepTheVolume) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  for (const char* name : {"part.step", "part.brep"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(export_document(bodies, dir.file(name), std::string("Body 1")).ok);
    Document doc;
    BaseFeature& feature = doc.add_feature(import_of(dir.file(name)));
    ASSERT_EQ(feature.error_message, "");
    ASSERT_TRUE(doc.bodies.contains("Import: part 1"));
    // The parameters began without a body name; the import stores the one it chose.
    EXPECT_EQ(feature.parameters["body_name"], "Import: part 1");
    const TopoDS_Shape& body = *doc.bodies.find("Import: part 1");
    EXPECT_NEAR(kernel::volume(body), 24000, 1e-3);
    EXPECT_TRUE(kernel::is_valid(body));
  }
}

TEST(ImportFeature, ClosedStlBecomesASolid) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  ASSERT_TRUE(export_document(bodies, dir.file("box.stl"), std::string("Body 1")).ok);
  Document doc;
  BaseFeature& feature = doc.add_feature(import_of(dir.file("box.stl")));
  ASSERT_EQ(feature.error_message, "");
  const TopoDS_Shape& body = *doc.bodies.find("Import: part 1");
  // An STL file holds loose triangles only, so the import has to sew them and close them into a
  // solid.
  EXPECT_EQ(kernel::solid_count(body), 1);
  EXPECT_TRUE(kernel::is_valid(body));
  // The box has flat faces, so its mesh has the same volume; the tolerance is wider because STL
  // stores floats.
  EXPECT_NEAR(kernel::volume(body), 24000, 1e-2);
}

TEST(ImportFeature, Failures) {
  TempDir dir;
  // The first files have the right extension and the wrong content, so they get as far as their
  // reader. The .iges file is refused by its extension.
  write_text(dir.file("junk.step"), "not a step file");
  write_text(dir.file("junk.brep"), "not a brep file");
  write_text(dir.file("junk.stl"), "");
  write_text(dir.file("model.iges"), "x");
  // A directory exists under its path, so it must be told apart both from a missing file and from
  // an unreadable one.
  fs::create_directory(dir.file("folder.step"));
  // Special files the stream library fails to read, behind names that look like models.
  for (const char* name : {"mem.step", "mem.brep", "mem.stl"}) fs::create_symlink("/proc/self/mem", dir.file(name));
  // Well-formed text with finite coordinates, one of them far beyond the limit of 1000000 mm.
  write_text(dir.file("far.stl"),
             "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1e27 0\nendloop\n"
             "endfacet\nendsolid t\n");
  write_text(dir.file("huge.stl"), "");
  // 129 x 1048576 bytes, one MiB above the limit. Resizing sets the length without writing the
  // data, which keeps the test quick.
  fs::resize_file(dir.file("huge.stl"), std::uintmax_t{129} << 20);
  // The texts are compared whole. With an empty path the message simply ends after the colon.
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"", "File not found: "},
      {dir.file("missing.step"), "File not found: " + dir.file("missing.step")},
      {dir.file("folder.step"), "STEP file '" + dir.file("folder.step") + "' is not a regular file."},
      {dir.file("model.iges"), "Unsupported import format: .iges"},
      {dir.file("junk.step"), "Could not read STEP file: " + dir.file("junk.step")},
      {dir.file("junk.brep"), "Could not read BREP file: " + dir.file("junk.brep")},
      {dir.file("junk.stl"), "Could not read STL file: " + dir.file("junk.stl") + ". The file is empty."},
      {dir.file("mem.step"), "Could not read STEP file: " + dir.file("mem.step")},
      {dir.file("mem.brep"), "Could not read BREP file: " + dir.file("mem.brep")},
      {dir.file("mem.stl"), "Could not read STL file: " + dir.file("mem.stl") + ". The file cannot be read."},
      {dir.file("huge.stl"), "STL file '" + dir.file("huge.stl") + "' is larger than 128 MiB."},
      {dir.file("far.stl"), "STL file '" + dir.file("far.stl") + "' reaches past 1000000 mm from the origin."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new document for each case, so the empty body list speaks for this import alone.
    Document doc;
    BaseFeature& feature = doc.add_feature(import_of(c.path));
    EXPECT_EQ(feature.error_message, c.message);
    EXPECT_TRUE(doc.bodies.empty());
  }
}

// The feature keeps the path and not the shape, so each recompute shows the file as it is then.
TEST(ImportFeature, FollowsTheFileAtEveryRecompute) {
  TempDir dir;
  OrderedMap<TopoDS_Shape> bodies = two_bodies();
  std::string path = dir.file("part.brep");
  ASSERT_TRUE(export_document(bodies, path, std::string("Body 1")).ok);
  Document doc;
  BaseFeature& feature = doc.add_feature(import_of(path));
  // Same path, other content: after the recompute the body keeps its name but has the cube's 1000
  // mm3.
  ASSERT_TRUE(export_document(bodies, path, std::string("Body 2")).ok);
  doc.recompute();
  EXPECT_NEAR(kernel::volume(*doc.bodies.find("Import: part 1")), 1000, 1e-3);
  // Once the file is gone, the recompute must report that and drop the body, not keep showing the
  // last shape read.
  fs::remove(path);
  doc.recompute();
  EXPECT_EQ(feature.error_message, "File not found: " + path);
  EXPECT_TRUE(doc.bodies.empty());
}

}  // namespace
}  // namespace corvalen
