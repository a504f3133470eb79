// Importing model files, each phase timed on its own: a BREP of many faces and two STEP assemblies made
// by the kernel, and binary STL spheres of 30 k, 100 k and 1 M facets, all written to the temp folder at
// the first run. For BREP and STEP: the file reader alone, the import's read (the reader and the
// choice of solids), the import into a document (its recompute and display mesh included) and what
// the design report measures. For STL: the bare read of the file's bytes, the mesh read and check, the
// solid, the display mesh and the whole import. Peak memory is the process's high-water mark after
// the run. When `freecadcmd` is on PATH, the other program's time to read the same file (and to
// tessellate it, or to make a validated solid of a mesh) is printed beside ours; it is not needed
// otherwise. The kernel's own sample models are opened the same way when Debian's occt-misc is
// installed. Last, the marker moves of a design holding the imported 100 k sphere.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Reader.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "core/design_report.h"
#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/file_read.h"
#include "core/kernel/bounds.h"
#include "core/kernel/guard.h"
#include "core/kernel/mesh_solid.h"
#include "core/kernel/model_formats.h"
#include "core/kernel/shape_io.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/topology.h"
#include "core/tessellation/tessellate.h"
#include "sphere_stl.h"
#include "toothed_wheel.h"

namespace {

using corvalen::bench::sphere_stl;
using corvalen::bench::toothed_wheel;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

fs::path temp_file(const std::string& name) { return fs::temp_directory_path() / ("corvalen-" + name); }

using Corner = std::array<double, 3>;
using Facet = std::array<Corner, 3>;

// A binary STL of the facets, with zero normals.
void write_binary_stl(const fs::path& path, const std::vector<Facet>& facets) {
  std::ofstream out(path, std::ios::binary);
  const std::string header(80, ' ');
  out.write(header.data(), 80);
  const auto count = static_cast<std::uint32_t>(facets.size());
  out.write(reinterpret_cast<const char*>(&count), 4);
  const auto put_float = [&out](double value) {
    const float f = static_cast<float>(value);
    out.write(reinterpret_cast<const char*>(&f), sizeof f);
  };
  for (const Facet& facet : facets) {
    for (int k = 0; k < 3; ++k) put_float(0.0);
    for (const Corner& corner : facet)
      for (double v : corner) put_float(v);
    out.write("\0\0", 2);
  }
}

// `side` x `side` x `side` cubes of 4 mm, 6 mm apart, each hollowed by a cube of 2 mm facing inward:
// 24 facets and two shells per cube.
std::string hollow_cubes_stl(int side) {
  const fs::path path = temp_file("hollow-cubes-" + std::to_string(side) + ".stl");
  if (fs::exists(path)) return path.string();
  std::vector<Facet> facets;
  const auto cube = [&facets](const Corner& low, double size, bool inward) {
    const auto at = [&](int x, int y, int z) {
      return Corner{low[0] + x * size, low[1] + y * size, low[2] + z * size};
    };
    // Each side as two facets, counter-clockwise seen from outside.
    const std::array<std::array<std::array<int, 3>, 4>, 6> sides = {{
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}}, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}}, {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
        {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
    }};
    for (const auto& q : sides) {
      Corner c[4];
      for (int i = 0; i < 4; ++i) c[i] = at(q[i][0], q[i][1], q[i][2]);
      if (inward) std::swap(c[1], c[3]);
      facets.push_back({c[0], c[1], c[2]});
      facets.push_back({c[0], c[2], c[3]});
    }
  };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < side; ++k) {
        const Corner low{6.0 * i, 6.0 * j, 6.0 * k};
        cube(low, 4, false);
        cube({low[0] + 1, low[1] + 1, low[2] + 1}, 2, true);
      }
  write_binary_stl(path, facets);
  return path.string();
}

std::string wheel_brep(int teeth) {
  const fs::path path = temp_file("wheel-" + std::to_string(teeth) + ".brep");
  if (!fs::exists(path)) BRepTools::Write(toothed_wheel(teeth), path.string().c_str());
  return path.string();
}

// An assembly of `count` parts side by side, written with its product structure: alternately a wheel
// of 40 teeth and a box (two parts placed again and again), or, `distinct`, wheels of 20, 25, 30 ...
// teeth, each a part of its own (a file of a few MB, like a board's component with many parts).
std::string assembly_step(int count, bool distinct) {
  const fs::path path = temp_file("assembly-" + std::string(distinct ? "distinct-" : "") + std::to_string(count) + ".step");
  if (fs::exists(path)) return path.string();
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const TDF_Label wheel = shapes->AddShape(toothed_wheel(40), false);
  const TDF_Label box = shapes->AddShape(BRepPrimAPI_MakeBox(60, 40, 30).Shape(), false);
  const TDF_Label assembly = shapes->NewShape();
  for (int i = 0; i < count; ++i) {
    gp_Trsf place;
    place.SetTranslation(gp_Vec(250.0 * i, 0, 0));
    const TDF_Label part = distinct ? shapes->AddShape(toothed_wheel(20 + 5 * i), false) : i % 2 == 0 ? wheel : box;
    shapes->AddComponent(assembly, part, TopLoc_Location(place));
  }
  shapes->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  if (writer.Transfer(doc)) (void)writer.Write(path.string().c_str());
  app->Close(doc);
  return path.string();
}

// The other program's seconds for the Python lines in `timed` (which set t1 and t2 after t0), or
// nothing when it is not installed.
void reference_figures(const std::string& timed, const char* first, const char* second, benchmark::State& state) {
  if (std::system("command -v freecadcmd > /dev/null 2>&1") != 0) return;
  const fs::path script = temp_file("reference.py"), figures = temp_file("reference.txt");
  std::ofstream(script) << "import time, Mesh, MeshPart, Part\nt0 = time.time()\n" << timed
                        << "open('" << figures.string() << "', 'w').write('%f %f' % (t1 - t0, t2 - t0))\n";
  if (std::system(("freecadcmd " + script.string() + " > /dev/null 2>&1").c_str()) != 0) return;
  double a = 0, b = 0;
  std::ifstream(figures) >> a >> b;
  state.counters[first] = a;
  state.counters[second] = b;
}

void peak_memory(benchmark::State& state) {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_memory_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The phases of a BREP or STEP import; `reader` is the kernel's file reader alone.
void time_model_import(benchmark::State& state, const std::string& path,
                       const std::function<TopoDS_Shape(const std::string&)>& reader,
                       corvalen::kernel::ModelReader import_read) {
  corvalen::kernel::initialize();
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const TopoDS_Shape bare = reader(path);
    state.counters["file_reader_s"] = seconds_since(start);
    state.counters["faces"] = static_cast<double>(corvalen::kernel::indexed_faces(bare).size());

    start = Clock::now();
    const corvalen::kernel::ShapeRead read = import_read(path, {});
    state.counters["import_read_s"] = seconds_since(start);
    if (read.shape.IsNull()) {
      state.SkipWithError(read.error.c_str());
      return;
    }

    start = Clock::now();
    const std::optional<corvalen::MeshData> display = corvalen::tessellate_solid(read.shape, corvalen::kDisplayDeflection, "Body");
    state.counters["display_mesh_s"] = seconds_since(start);
    state.counters["triangles"] = display ? static_cast<double>(display->triangles.size()) : 0.0;

    // As the window imports it: the feature's read, the recompute and the display mesh.
    start = Clock::now();
    corvalen::Document doc;
    doc.add_feature(std::make_unique<corvalen::ImportFeature>("Import: part", corvalen::ImportParams{path, {}}));
    state.counters["document_import_s"] = seconds_since(start);
    if (doc.bodies.empty()) {
      state.SkipWithError("the import made no body");
      return;
    }

    // What the design report measures, one by one (each is kept for the next query of the same body).
    const TopoDS_Shape& body = doc.bodies.begin()->second;
    start = Clock::now();
    state.counters["volume_mm3"] = corvalen::kernel::volume(body);
    state.counters["volume_s"] = seconds_since(start);
    start = Clock::now();
    benchmark::DoNotOptimize(corvalen::kernel::bounding_box(body));
    state.counters["bounds_s"] = seconds_since(start);
    start = Clock::now();
    state.counters["valid"] = corvalen::kernel::is_valid(body) ? 1 : 0;
    state.counters["validity_s"] = seconds_since(start);
    start = Clock::now();
    benchmark::DoNotOptimize(corvalen::design_report(doc));
    state.counters["design_report_s"] = seconds_since(start);
  }
  peak_memory(state);
  // Meshed at the display's fineness: its tolerance (0.05 mm, at least a ten-thousandth of the shape's
  // diagonal) and its 0.5 rad angle. The shape's own tessellate() meshes at a tenth of a radian.
  reference_figures("s = Part.read('" + path + "'); t1 = time.time()\n"
                    "MeshPart.meshFromShape(Shape=s, LinearDeflection=max(0.05, 1e-4 * s.BoundBox.DiagonalLength), "
                    "AngularDeflection=0.5, Relative=False); t2 = time.time()\n",
                    "reference_read_s", "reference_read_and_tessellate_s", state);
}

TopoDS_Shape bare_brep(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  BRepTools::Read(shape, path.c_str(), builder);
  return shape;
}

TopoDS_Shape bare_step(const std::string& path) {
  STEPControl_Reader reader;
  reader.ReadFile(path.c_str());
  reader.TransferRoots();
  return reader.OneShape();
}

void BM_ImportBrepOfManyFaces(benchmark::State& state) {
  time_model_import(state, wheel_brep(static_cast<int>(state.range(0))), bare_brep, corvalen::kernel::read_brep);
}

void BM_ImportStepAssembly(benchmark::State& state) {
  time_model_import(state, assembly_step(static_cast<int>(state.range(0)), false), bare_step, corvalen::kernel::read_step);
}

void BM_ImportStepOfDistinctParts(benchmark::State& state) {
  time_model_import(state, assembly_step(static_cast<int>(state.range(0)), true), bare_step, corvalen::kernel::read_step);
}

// The kernel's own sample models (Debian's occt-misc), each opened as a file of the user's: skipped
// when the package is not installed.
const char* const kKernelSampleFolder = "/usr/share/opencascade/data";
const char* const kKernelSamples[] = {"occ/Top.brep",   "occ/Bottom.brep",  "occ/Motor-c.brep", "occ/CrankArm.brep",
                                      "occ/bottle.brep", "step/linkrods.step", "step/screw.step"};

void BM_ImportKernelSample(benchmark::State& state) {
  const std::string name = kKernelSamples[state.range(0)];
  state.SetLabel(name);
  const std::string path = std::string(kKernelSampleFolder) + "/" + name;
  if (!fs::is_regular_file(path)) {
    state.SkipWithError("not installed (Debian's occt-misc)");
    return;
  }
  if (name.ends_with(".step"))
    time_model_import(state, path, bare_step, corvalen::kernel::read_step);
  else
    time_model_import(state, path, bare_brep, corvalen::kernel::read_brep);
}

// The phases of an STL import.
void time_stl_import(benchmark::State& state, const std::string& path) {
  corvalen::kernel::initialize();
  for (auto _ : state) {
    // The bare read: every byte of the mapped file touched once.
    Clock::time_point start = Clock::now();
    unsigned sum = 0;
    (void)corvalen::read_mapped_file(path, [&sum](std::string_view bytes) {
      for (char c : bytes) sum += static_cast<unsigned char>(c);
    });
    benchmark::DoNotOptimize(sum);
    state.counters["bare_file_read_s"] = seconds_since(start);

    // The phases one by one, as the import runs them.
    start = Clock::now();
    std::optional<corvalen::kernel::StlMesh> mesh;
    (void)corvalen::read_mapped_file(
        path, [&mesh](std::string_view bytes) { mesh = corvalen::kernel::parse_stl(bytes).mesh; });
    const corvalen::kernel::MeshEdges edges = corvalen::kernel::mesh_edges(*mesh);
    const corvalen::kernel::MeshParts parts = corvalen::kernel::mesh_parts(*mesh, edges);
    const corvalen::kernel::MeshSolids solids = corvalen::kernel::mesh_solids(*mesh, parts);
    state.counters["read_s"] = seconds_since(start);
    if (!edges.closed_manifold()) {
      state.SkipWithError("the mesh is not closed and manifold");
      return;
    }
    start = Clock::now();
    corvalen::kernel::MeshShapes made;
    const TopoDS_Shape solid = corvalen::kernel::mesh_solid(*mesh, edges, parts, solids, made, 0.0);
    state.counters["solid_s"] = seconds_since(start);
    start = Clock::now();
    const std::optional<corvalen::MeshData> display = corvalen::tessellate_solid(solid, 0.05, "Body");
    state.counters["display_mesh_s"] = seconds_since(start);
    state.counters["feature_edges"] = display ? static_cast<double>(display->edges.size()) : 0.0;

    // The whole import as the import feature runs it.
    start = Clock::now();
    const corvalen::kernel::ShapeRead read = corvalen::kernel::read_stl(path);
    benchmark::DoNotOptimize(read);
    state.counters["whole_read_stl_s"] = seconds_since(start);
    // The import's solid measures by its facets; the solid built above, by the kernel's integration.
    start = Clock::now();
    state.counters["volume_mm3"] = corvalen::kernel::volume(read.shape);
    state.counters["volume_s"] = seconds_since(start);
    start = Clock::now();
    state.counters["integrated_volume_mm3"] = corvalen::kernel::volume(solid);
    state.counters["integrated_volume_s"] = seconds_since(start);
    state.counters["facets"] = static_cast<double>(mesh->triangles.size());
  }
  peak_memory(state);
  reference_figures("m = Mesh.Mesh('" + path + "'); t1 = time.time()\n"
                    "s = Part.Shape(); s.makeShapeFromMesh(m.Topology, 0.05)\n"
                    "solid = Part.Solid(Part.Shell(s.Faces)); solid.isValid(); t2 = time.time()\n",
                    "reference_mesh_read_s", "reference_validated_solid_s", state);
}

void BM_ImportStlSphere(benchmark::State& state) {
  time_stl_import(state, sphere_stl(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

void BM_ImportStlHollowCubes(benchmark::State& state) {
  time_stl_import(state, hollow_cubes_stl(static_cast<int>(state.range(0))));
}

// A design holding the 100 k-facet sphere as an imported body: the marker one step back (Ctrl+Z) and
// to the end again, each with its recompute and display meshes.
void BM_ImportedMeshMarkerMoves(benchmark::State& state) {
  const std::string path = sphere_stl(250, 201);
  corvalen::Document document;
  corvalen::ImportParams params;
  params.filepath = path;
  document.add_feature(std::make_unique<corvalen::ImportFeature>("Imported Body", params));
  if (document.bodies.empty()) state.SkipWithError("the import failed");
  double back_s = 0, end_s = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    document.set_timeline_index(document.timeline_index - 1);
    back_s += seconds_since(start);
    start = Clock::now();
    document.set_timeline_index(static_cast<int>(document.features.size()));
    end_s += seconds_since(start);
  }
  state.counters["back_ms"] = 1000 * back_s / static_cast<double>(state.iterations());
  state.counters["to_end_ms"] = 1000 * end_s / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ImportBrepOfManyFaces)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStepAssembly)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStepOfDistinctParts)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportKernelSample)
    ->DenseRange(0, static_cast<int>(std::size(kKernelSamples)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStlSphere)
    ->Args({120, 127})
    ->Args({250, 201})
    ->Args({1000, 501})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportStlHollowCubes)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ImportedMeshMarkerMoves)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
