/*
 * Builds the sample projects and checks their feature counts, volumes and bounds against one
 * table, both straight from the builders and after a save and load. Further tests write the
 * samples to a folder and check that entries already there are kept and that failures are
 * reported. The last ones check which samples folder is chosen, first with every place passed in
 * and then with the process's real environment. The file tests pick paths by position, so they
 * rely on the order that RecordsInOrder fixes.
 */
#include <gtest/gtest.h>

#include <BRepClass3d_SolidClassifier.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/document/document.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"
#include "temp_dir.h"

namespace corvalen {
namespace {

namespace fs = std::filesystem;

// The id must be one that find_sample_project knows, as the tests call the builder without
// checking for null.
struct Expected {
  const char* id;
  std::size_t features;
  double volume;  // mm3
  // Corners of the bounding box. For the hex block, 24.2487 is 28 x cos 30 degrees: corners lie
  // along X and flats along Y.
  gp_XYZ min, max;
};

// Volumes: the enclosure's and the flange's are analytic (fillets, shell and counterbores by hand);
// the hex block's and the nozzle's were measured once, the chamfers, loft and threads making them
// tedious by hand; the machined block's is 71,120 less the threaded port outside the pocket.
const Expected kExpected[] = {
    {"sensor_enclosure", 5, 25271.6, {-38, -27, 0}, {38, 27, 28}},
    {"flange_bearing_mount", 10, 110355.0, {-45, -45, 0}, {45, 45, 30}},
    {"threaded_hex_block", 4, 46128.9, {-28, -24.2487, 0}, {28, 24.2487, 24}},
    {"lofted_nozzle", 5, 56024.6, {-32, -22, 0}, {32, 22, 40}},
    {"machined_mounting_block", 4, 70529.6, {-35, -25, 0}, {35, 25, 24}},
};

// Used on built and loaded documents alike. A failed ASSERT here leaves only this function, so the
// caller's loop goes on to the next sample.
void expect_design(const Document& doc, const Expected& e) {
  EXPECT_EQ(doc.features.size(), e.features);
  // The timeline must stand at its end, or the body would lack the last features.
  EXPECT_EQ(doc.timeline_index, static_cast<int>(e.features));
  for (const auto& f : doc.features) EXPECT_EQ(f->error_message, "") << f->name;
  // Stops here if the body is missing, because the next line dereferences what find returns.
  ASSERT_EQ(doc.bodies.keys(), std::vector<std::string>{"Body 1"});
  const TopoDS_Shape& body = *doc.bodies.find("Body 1");
  EXPECT_TRUE(kernel::is_valid(body));
  // The tolerance is relative, 0.2 %: about 50 mm3 for the sensor enclosure.
  EXPECT_NEAR(kernel::volume(body), e.volume, e.volume * 0.002);
  kernel::Bounds box = kernel::bounding_box(body);
  // Coord counts its axes from 1.
  for (int axis = 1; axis <= 3; ++axis) {
    EXPECT_NEAR(box.min.Coord(axis), e.min.Coord(axis), 0.01) << "axis " << axis;
    EXPECT_NEAR(box.max.Coord(axis), e.max.Coord(axis), 0.01) << "axis " << axis;
  }
}

TEST(SampleProjects, RecordsInOrder) {
  std::vector<std::string> ids, files;
  for (const SampleProject& s : SAMPLE_PROJECTS) {
    ids.push_back(s.id);
    files.push_back(s.filename);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"sensor_enclosure", "flange_bearing_mount", "threaded_hex_block",
                                           "lofted_nozzle", "machined_mounting_block"}));
  // A file name need not follow its id: this one says standoff where the id says block.
  EXPECT_EQ(files[2], "threaded_hex_standoff.cvln");
  EXPECT_EQ(find_sample_project("nope"), nullptr);
}

TEST(SampleProjects, EachBuildsOneValidBodyOfTheRightSize) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.id);
    Document doc;
    find_sample_project(e.id)->builder(doc);
    expect_design(doc, e);
  }
}

TEST(SampleProjects, BuildersRecomputeOnceAndNameTheDocument) {
  Document doc("Old");
  int notifications = 0;
  doc.add_change_callback([&] { ++notifications; });
  build_flange_bearing_mount(doc);
  EXPECT_EQ(doc.name, "Flange Bearing Mount");
  // The design has 10 features, so a recompute after each one would show up as a much higher
  // count.
  EXPECT_EQ(notifications, 2);  // the clear, then the one recompute
}

TEST(SampleProjects, MachinedBlockBeforeItsPortAndNozzleBoreGoesThrough) {
  Document block;
  build_machined_mounting_block(block);
  // Rolls back the fourth feature, the threaded port. The port accounts for the drop from 71,120
  // to the 70,529.6 in the table.
  block.set_timeline_index(3);
  EXPECT_NEAR(kernel::volume(*block.bodies.find("Body 1")), 71120.0, 0.5);

  Document nozzle;
  build_lofted_transition_nozzle(nozzle);
  // The point lies on the axis at half the nozzle's height of 40. Without a bore there it would be
  // classified as inside the solid.
  BRepClass3d_SolidClassifier classifier(*nozzle.bodies.find("Body 1"), gp_Pnt(0, 0, 20), 1e-6);
  EXPECT_EQ(classifier.State(), TopAbs_OUT);
}

TEST(SampleProjects, SaveLoadRecomputeKeepsFeaturesAndVolume) {
  testing::TempDir dir;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.id);
    Document doc;
    find_sample_project(e.id)->builder(doc);
    std::string path = dir.file(std::string(e.id) + ".cvln");
    ASSERT_TRUE(save_project(doc, path).ok);
    Document loaded;
    IoResult result = load_project(path, loaded);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(loaded.name, doc.name);
    // The test never recomputes the loaded document itself, so load_project has to leave it with
    // its body and timeline in place.
    expect_design(loaded, e);
  }
}

// Three of the five names are taken beforehand, each in a different way: by a file that is no
// project, by a folder and by a link to nothing.
TEST(SampleFiles, WritesMissingFilesOnlyAndLeavesWhatExists) {
  testing::TempDir dir;
  fs::path samples = dir.path() / "nested" / "samples";
  fs::create_directories(samples);
  {
    std::ofstream(samples / "veltraven_sensor_enclosure.cvln") << "not a project";
  }
  fs::create_directory(samples / "flange_bearing_mount.cvln");
  // An existence test that follows links reports this name as free, and writing to it would then
  // create the link's target.
  fs::create_symlink(dir.path() / "missing-target", samples / "threaded_hex_standoff.cvln");

  std::vector<std::string> paths = ensure_sample_project_files(samples.string());
  // Kept entries are returned as well as written ones, so the positions match the order of the
  // samples.
  ASSERT_EQ(paths.size(), 5u);
  EXPECT_EQ(paths[0], (samples / "veltraven_sensor_enclosure.cvln").string());
  std::ifstream kept(paths[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a project");
  EXPECT_TRUE(fs::is_directory(paths[1]));
  EXPECT_TRUE(fs::is_symlink(paths[2]));
  EXPECT_FALSE(fs::exists(dir.path() / "missing-target"));  // the dangling link was not followed

  Document written;
  ASSERT_TRUE(load_project(paths[4], written).ok);
  EXPECT_EQ(written.name, "Multi-Axis Machined Block");
  EXPECT_EQ(written.features.size(), 4u);
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(samples)) entries.push_back(entry.path().filename().string());
  // Three entries kept and two written; the iterator lists the dangling link too.
  EXPECT_EQ(entries.size(), 5u);  // no temporary file left behind
}

TEST(SampleFiles, WrittenThreadedBlockKeepsItsThread) {
  testing::TempDir dir;
  std::vector<std::string> paths = ensure_sample_project_files(dir.path().string());
  std::ifstream in(paths[2]);
  Value file = Value::parse(in);
  EXPECT_EQ(file["name"], "Threaded Hex Standoff Block");
  ASSERT_EQ(file["features"].size(), 4u);
  EXPECT_EQ(file["features"][3]["parameters"]["thread_modeled"], true);
}

TEST(SampleFiles, UnwritableFolderFailsOnTheFirstFile) {
  // An existing folder in which nobody, root included, can create files.
  ::testing::internal::CaptureStderr();
  // The capture has to be ended below on both paths, so a missing exception is recorded as a
  // failure and does not leave the test.
  try {
    ensure_sample_project_files("/proc/self");
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("veltraven_sensor_enclosure.cvln"), std::string::npos) << e.what();
  }
  std::string printed = ::testing::internal::GetCapturedStderr();
  // Finding the text at position 0 makes this a prefix test; the system's reason follows it.
  EXPECT_EQ(printed.rfind("Error saving project to /proc/self/veltraven_sensor_enclosure.cvln: ", 0), 0u) << printed;
}

TEST(SampleFiles, SamplesFolderAsAFileFails) {
  testing::TempDir dir;
  std::ofstream(dir.file("samples")) << "x";
  // The path exists but is a file, so no sample can be written beneath it.
  EXPECT_THROW(ensure_sample_project_files(dir.file("samples")), std::runtime_error);
}

// Sets or unsets an environment variable for the scope.
// Every place the lookup reads is a folder of the test's own, so nothing a run of the program left
// behind (a checkout's samples folder) takes part.
TEST(SamplesDir, Candidates) {
  testing::TempDir dir;
  const fs::path root = dir.path();
  auto folder = [&](const std::string& name) {
    fs::create_directories(root / name);
    return (root / name).string();
  };
  std::ofstream(dir.file("a-file")) << "x";
  const std::string shared = folder("prefix/share/corvalen/samples");
  const std::string beside = folder("prefix/bin/samples");
  // This folder exists during every case in the table, yet the bare/bin cases expect the source
  // folder or the working folder. It is chosen only for the prefix/bin layout, once the two
  // folders before it are gone.
  const std::string system = folder("opt/samples");
  const std::string source = folder("source/samples");
  folder("bare/bin");
  // Stays without a samples folder: the last case expects work/samples as the final fallback even
  // though it does not exist.
  folder("work");
  struct Case {
    const char* name;
    std::optional<std::string> environment;
    std::string program_dir;
    std::string source_dir;
    std::string expected;
  } cases[] = {
      {"environment folder", root.string(), "prefix/bin", "source", root.string()},
      {"environment file", dir.file("a-file"), "prefix/bin", "source", shared},
      {"environment missing", dir.file("missing"), "prefix/bin", "source", shared},
      {"installed", std::nullopt, "prefix/bin", "source", shared},
      {"not installed", std::nullopt, "bare/bin", "source", source},
      {"program unknown", std::nullopt, "", "source", source},
      {"no source samples", std::nullopt, "bare/bin", "nowhere", (root / "work" / "samples").string()},
  };
  for (const Case& c : cases) {
    SampleFolderPlaces places;
    places.environment = c.environment;
    // Joining an empty name to root would give root itself, a real folder, so an unknown program
    // folder has to stay an empty path.
    places.program_dir = c.program_dir.empty() ? fs::path() : root / c.program_dir;
    places.system_samples = system;
    places.source_dir = root / c.source_dir;
    places.working_dir = root / "work";
    EXPECT_EQ(samples_dir_in(places), c.expected) << c.name;
  }
  // The installed layout's later candidates, once the earlier ones are gone.
  SampleFolderPlaces installed{std::nullopt, root / "prefix/bin", system, root / "source", root / "work"};
  // Removes just the empty samples folder; prefix/share/corvalen stays and still marks the layout.
  fs::remove(shared);
  EXPECT_EQ(samples_dir_in(installed), beside);
  fs::remove(beside);
  EXPECT_EQ(samples_dir_in(installed), system);
  fs::remove(system);
  EXPECT_EQ(samples_dir_in(installed), source);
}

TEST(SamplesDir, ThisProcessReadsItsEnvironment) {
  testing::TempDir dir;
  const char* old = std::getenv("CORVALEN_SAMPLES_DIR");
  // Copies the text before setenv runs, as the pointer from getenv may not survive the change.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("CORVALEN_SAMPLES_DIR", dir.path().c_str(), 1);
  EXPECT_EQ(get_samples_dir(), dir.path().string());
  EXPECT_EQ(current_sample_folder_places().working_dir, fs::current_path());
  // A variable that was unset is unset again, not left empty. The checks above do not stop the
  // test, so a failed one still gets here.
  if (saved) setenv("CORVALEN_SAMPLES_DIR", saved->c_str(), 1);
  else unsetenv("CORVALEN_SAMPLES_DIR");
}

}  // namespace
}  // namespace corvalen
