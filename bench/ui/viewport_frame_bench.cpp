// The viewport's whole frame (grid, triad, bodies with their edges, view cube) against a bare
// vertex-buffer draw of the same lit triangles, in one 1200 x 800 window of this process: all orbit a
// degree a frame, taking turns, each paint event sent directly and finished with glFinish. The bare
// side has the default surface format, the viewport's context set-up (lights, and the memory the
// process keeps between frames) and body state, and draws each body's triangles from its buffers with
// the viewport's camera; a second bare pass adds each body's edges as one line list in the viewport's
// edge style, the same lines the frame draws. Sizes: CAD-like bodies of about 20 k triangles (one body
// of 1 k), and an imported mesh of 100 k triangles in which every triangle is a face with its own edges.
// Prints the median times and the frame's ratio to each bare pass. Needs a display: run it under
// xvfb-run on the xcb platform.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "support/triangle_soup.h"
#include "ui/viewport/body_buffers.h"
#include "ui/viewport/gl_state.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"
#include "window_benchmarks.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;

// A sphere of radius 40 standing on the XY plane at (x, y), with about `triangles` triangles and 32
// meridian edges.
corvalen::MeshData sphere_mesh(int triangles, float x = 0, float y = 0) {
  const int rows = static_cast<int>(std::sqrt(triangles / 4.0));
  const int cols = triangles / (2 * rows);
  corvalen::MeshData mesh;
  for (int i = 0; i <= rows; ++i) {
    const double theta = M_PI * i / rows;
    for (int j = 0; j <= cols; ++j) {
      const double phi = 2 * M_PI * j / cols;
      const std::array<float, 3> n{static_cast<float>(std::sin(theta) * std::cos(phi)),
                                   static_cast<float>(std::sin(theta) * std::sin(phi)),
                                   static_cast<float>(std::cos(theta))};
      mesh.normals.push_back(n);
      mesh.vertices.push_back({x + 40 * n[0], y + 40 * n[1], 40 + 40 * n[2]});
    }
  }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      const auto a = static_cast<std::uint32_t>(i * (cols + 1) + j), b = a + 1;
      const auto c = a + static_cast<std::uint32_t>(cols + 1), d = c + 1;
      mesh.triangles.push_back({a, c, b});
      mesh.triangles.push_back({b, c, d});
    }
  for (int m = 0; m < 32; ++m) {
    corvalen::Polyline edge;
    for (int i = 0; i <= 15; ++i)
      edge.push_back(mesh.vertices[static_cast<std::size_t>(i * rows / 15 * (cols + 1) + m * cols / 32)]);
    mesh.edges.push_back(edge);
  }
  mesh.bbox = {x - 40.0, y - 40.0, 0, x + 40.0, y + 40.0, 80};
  return mesh;
}

// `bodies` spheres of `triangles` triangles each on a square grid 100 mm apart.
void add_spheres(corvalen::Document& document, int bodies, int triangles) {
  const int side = static_cast<int>(std::ceil(std::sqrt(bodies)));
  for (int b = 0; b < bodies; ++b) {
    const float x = 100.0f * static_cast<float>(b % side - (side - 1) / 2.0);
    const float y = 100.0f * static_cast<float>(b / side - (side - 1) / 2.0);
    document.body_meshes.set("Body " + std::to_string(b + 1), sphere_mesh(triangles, x, y));
  }
}

void paint_now(QWidget& widget) {
  QPaintEvent event(widget.rect());
  QCoreApplication::sendEvent(&widget, &event);
}

// The reference: the viewport's clear, lights and body state (no smoothing), then each body's triangles
// from one vertex buffer, one normal buffer and one index buffer, under the matrices it is given; with
// `with_edges`, then each body's edges from one buffer of line segments, unlit, 1.6 wide.
class BareBufferWidget : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  BareBufferWidget(const corvalen::OrderedMap<corvalen::MeshData>& meshes, QWidget* parent)
      : QOpenGLWidget(parent), meshes_(meshes) {
    setFormat(QSurfaceFormat::defaultFormat());
    resize(kWidth, kHeight);
  }
  ~BareBufferWidget() override {
    makeCurrent();
    for (const Buffers& b : buffers_) {
      const GLuint names[4] = {b.vertices, b.normals, b.indices, b.edges};
      glDeleteBuffers(4, names);
    }
    doneCurrent();
  }
  corvalen::ui::Mat4 modelview = corvalen::ui::identity_matrix();
  corvalen::ui::Mat4 projection = corvalen::ui::identity_matrix();
  bool with_edges = false;

 protected:
  void initializeGL() override {
    initializeOpenGLFunctions();
    corvalen::ui::set_up_viewport_gl();  // clear colour, depth test, the two lights
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    for (const auto& [name, mesh] : meshes_) {
      GLuint names[4];
      glGenBuffers(4, names);
      const std::vector<std::array<float, 3>> segments = corvalen::ui::edge_segments(mesh.edges);
      const Buffers b{names[0], names[1], names[2], names[3], static_cast<GLsizei>(3 * mesh.triangles.size()),
                      static_cast<GLsizei>(segments.size())};
      upload(GL_ARRAY_BUFFER, b.vertices, mesh.vertices);
      upload(GL_ARRAY_BUFFER, b.normals, mesh.normals);
      upload(GL_ELEMENT_ARRAY_BUFFER, b.indices, mesh.triangles);
      upload(GL_ARRAY_BUFFER, b.edges, segments);
      buffers_.push_back(b);
    }
  }
  void paintGL() override {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview.data());
    glColor4f(0.73f, 0.76f, 0.8f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const Buffers& b : buffers_) {
      glBindBuffer(GL_ARRAY_BUFFER, b.normals);
      glNormalPointer(GL_FLOAT, 0, nullptr);
      glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
      glVertexPointer(3, GL_FLOAT, 0, nullptr);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
      glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (with_edges) {
      glDisable(GL_LIGHTING);
      glLineWidth(1.6f);
      glColor4f(0.12f, 0.13f, 0.16f, 1.0f);
      for (const Buffers& b : buffers_) {
        glBindBuffer(GL_ARRAY_BUFFER, b.edges);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glDrawArrays(GL_LINES, 0, b.edge_points);
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

 private:
  struct Buffers {
    GLuint vertices = 0, normals = 0, indices = 0, edges = 0;
    GLsizei count = 0, edge_points = 0;
  };
  template <class T>
  void upload(GLenum target, GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(target, 0);
  }
  const corvalen::OrderedMap<corvalen::MeshData>& meshes_;
  std::vector<Buffers> buffers_;
};

// Milliseconds of one frame: the paint event, and for the viewport the view cube's repaint, finished
// before the clock stops.
template <class Paint>
double timed_frame(QOpenGLWidget& widget, Paint paint) {
  const auto start = std::chrono::steady_clock::now();
  paint();
  widget.makeCurrent();
  glFinish();
  widget.doneCurrent();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void compare_frames(benchmark::State& state, corvalen::Document& document) {
  QWidget window;
  window.resize(kWidth, kHeight);
  corvalen::ui::Viewport3D viewport(&document, &window);
  viewport.resize(kWidth, kHeight);
  BareBufferWidget bare(document.body_meshes, &window);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::abort();
  viewport.zoom_to_fit();
  document.notify_change();
  paint_now(viewport);  // builds the viewport's buffers outside the timed loop
  paint_now(bare);
  QPixmap cube(viewport.view_cube()->size());
  std::vector<double> frames, bares, bares_with_edges;
  double azimuth = 45.0;
  for (auto _ : state) {
    azimuth += 1.0;
    viewport.set_camera_orientation(azimuth, 30.0);
    const double frame_ms = timed_frame(viewport, [&] {
      paint_now(viewport);
      viewport.view_cube()->render(&cube);
    });
    bare.modelview = viewport.camera().cached_modelview;
    bare.projection = viewport.camera().cached_projection;
    bare.with_edges = false;
    const double bare_ms = timed_frame(bare, [&] { paint_now(bare); });
    bare.with_edges = true;
    const double bare_edges_ms = timed_frame(bare, [&] { paint_now(bare); });
    state.SetIterationTime((frame_ms + bare_ms + bare_edges_ms) / 1000.0);
    frames.push_back(frame_ms);
    bares.push_back(bare_ms);
    bares_with_edges.push_back(bare_edges_ms);
  }
  std::size_t triangles = 0;
  for (const auto& [name, mesh] : document.body_meshes) triangles += mesh.triangles.size();
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["bodies"] = static_cast<double>(document.body_meshes.size());
  state.counters["frame_ms"] = median(frames);
  state.counters["bare_ms"] = median(bares);
  state.counters["ratio"] = median(frames) / median(bares);
  state.counters["bare_edges_ms"] = median(bares_with_edges);
  state.counters["ratio_edges"] = median(frames) / median(bares_with_edges);
  state.counters["samples"] = viewport.format().samples();
}

// Bodies of about 20 k triangles each, or one of 1 k: range(0) bodies of range(1) triangles.
void BM_FrameAgainstBare(benchmark::State& state) {
  corvalen::Document document;
  add_spheres(document, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  compare_frames(state, document);
}

// An imported STL of 100 k triangles: every triangle its own face, every cell side its own edge.
void BM_ImportedMeshFrameAgainstBare(benchmark::State& state) {
  corvalen::Document document;
  corvalen::test::SoupPlate plate;
  plate.cells = corvalen::test::soup_cells_for(static_cast<int>(state.range(0)));
  plate.size = 200.0f;
  document.body_meshes.set("Body 1", corvalen::test::triangle_soup(plate));
  compare_frames(state, document);
}

// What the orientation aids add to each orbit frame: the grid and triad drawn into the viewport's
// framebuffer and finished, and the view cube's repaint at the new angles.
void BM_OrientationAids(benchmark::State& state) {
  corvalen::Document document;
  QWidget window;
  window.resize(kWidth, kHeight);
  corvalen::ui::Viewport3D viewport(&document, &window);
  viewport.resize(kWidth, kHeight);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) std::abort();
  paint_now(viewport);
  QPixmap cube(viewport.view_cube()->size());
  std::vector<double> aids, cubes;
  double azimuth = 45.0;
  for (auto _ : state) {
    azimuth += 1.0;
    viewport.set_camera_orientation(azimuth, 30.0);
    const auto start = std::chrono::steady_clock::now();
    viewport.makeCurrent();
    viewport.render_grid_and_triad();
    glFinish();
    viewport.doneCurrent();
    const auto drawn = std::chrono::steady_clock::now();
    viewport.view_cube()->render(&cube);
    const auto painted = std::chrono::steady_clock::now();
    aids.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
    cubes.push_back(std::chrono::duration<double, std::milli>(painted - drawn).count());
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
  }
  state.counters["grid_triad_ms"] = median(aids);
  state.counters["view_cube_ms"] = median(cubes);
}

BENCHMARK(BM_FrameAgainstBare)
    ->Args({1, 1000})->Args({5, 20000})->Args({15, 20000})->Args({50, 20000})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(BM_ImportedMeshFrameAgainstBare)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(BM_OrientationAids)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return corvalen::bench::run_window_benchmarks(argc, argv); }
