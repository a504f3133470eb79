// Frame time of the viewport orbiting one body of 100 k or 1 M triangles at 1200 x 800, beside a
// bare draw of the same triangles from one display list in the same context setup. Needs a display:
// run it under xvfb-run on the xcb platform.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QOpenGLWidget>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "core/document/document.h"
#include "ui/shell/startup.h"
#include "ui/viewport/view_cube.h"
#include "ui/viewport/viewport3d.h"

namespace {

constexpr int kWidth = 1200, kHeight = 800;

// A sphere of radius 40 about (0, 0, 40) with about `triangles` triangles, and 32 meridian edges.
corvalen::MeshData sphere_mesh(int triangles) {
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
      mesh.vertices.push_back({40 * n[0], 40 * n[1], 40 + 40 * n[2]});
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
    for (int i = 0; i <= 15; ++i) edge.push_back(mesh.vertices[static_cast<std::size_t>(i * rows / 15 * (cols + 1) + m * cols / 32)]);
    mesh.edges.push_back(edge);
  }
  mesh.bbox = {-40, -40, 0, 40, 40, 80};
  return mesh;
}

// The reference: clear, camera, the viewport's lights and body state, one display list.
class BareListWidget : public QOpenGLWidget {
 public:
  explicit BareListWidget(const corvalen::MeshData& mesh) : mesh_(mesh) { resize(kWidth, kHeight); }
  double azimuth = 45.0;
  int frames = 0;  // paintGL calls, to check that every timed iteration drew a frame

  // The paint event: the GL frame.
  void paint_frame() {
    QPaintEvent event(rect());
    paintEvent(&event);
  }

 protected:
  void initializeGL() override {
    glClearColor(0.14f, 0.15f, 0.17f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const GLfloat p0[] = {120, 150, 200, 1}, p1[] = {-100, -120, 80, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, p0);
    glLightfv(GL_LIGHT1, GL_POSITION, p1);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    list_ = glGenLists(1);
    glNewList(list_, GL_COMPILE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh_.vertices.data());
    glNormalPointer(GL_FLOAT, 0, mesh_.normals.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * mesh_.triangles.size()), GL_UNSIGNED_INT,
                   mesh_.triangles.data());
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glEndList();
  }
  void paintGL() override {
    ++frames;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, double(kWidth) / kHeight, 1.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double a = azimuth * M_PI / 180, e = 30 * M_PI / 180, d = 230;
    gluLookAt(-d * std::cos(e) * std::sin(a), -d * std::cos(e) * std::cos(a), 40 + d * std::sin(e), 0, 0, 40, 0, 0, 1);
    glColor4f(0.73f, 0.76f, 0.8f, 1.0f);
    glCallList(list_);
  }

 private:
  const corvalen::MeshData& mesh_;
  GLuint list_ = 0;
};

// The viewport, counting its frames.
class CountingViewport : public corvalen::ui::Viewport3D {
 public:
  using Viewport3D::Viewport3D;
  int frames = 0;

  // The paint event (the GL frame and the painter overlay over it) and the view cube's paint.
  void paint_frame() {
    QPaintEvent event(rect());
    paintEvent(&event);
    viewcube->render(&cube_);
  }

 private:
  QPixmap cube_{130, 130};

 protected:
  void paintGL() override {
    ++frames;
    Viewport3D::paintGL();
  }
};

template <class Widget>
void show_and_settle(Widget& widget) {
  widget.show();
  if (!QTest::qWaitForWindowExposed(&widget)) std::abort();
  widget.repaint();  // builds the lists outside the timed loop
}

// One whole frame drawn into the widget's framebuffer and finished before the clock stops. The paint
// event is sent directly: a repaint() may be skipped while the window system still holds the last
// frame, which would time nothing.
template <class Widget>
void frame(Widget& widget) {
  widget.paint_frame();
  widget.makeCurrent();
  glFinish();
  widget.doneCurrent();
}

void BM_BareDisplayList(benchmark::State& state) {
  const corvalen::MeshData mesh = sphere_mesh(static_cast<int>(state.range(0)));
  BareListWidget widget(mesh);
  show_and_settle(widget);
  const int before = widget.frames;
  for (auto _ : state) {
    widget.azimuth += 1.0;
    frame(widget);
  }
  state.counters["triangles"] = static_cast<double>(mesh.triangles.size());
  state.counters["frames_per_iteration"] = double(widget.frames - before) / double(state.iterations());
}

// The viewport's whole frame: grid, triad, body and edges, view cube, the extrude arrow and its pill.
void BM_ViewportFrame(benchmark::State& state) {
  corvalen::Document document;
  document.body_meshes.set("Body 1", sphere_mesh(static_cast<int>(state.range(0))));
  CountingViewport viewport(&document);
  viewport.resize(kWidth, kHeight);
  viewport.zoom_to_fit();
  viewport.extrude_gizmo.set_active(true, {0, 0, 80}, 25.0);
  document.notify_change();
  show_and_settle(viewport);
  double azimuth = 45.0;
  const int before = viewport.frames;
  for (auto _ : state) {
    azimuth += 1.0;
    viewport.set_camera_orientation(azimuth, 30.0);
    frame(viewport);
  }
  state.counters["triangles"] = static_cast<double>(document.body_meshes.find("Body 1")->triangles.size());
  state.counters["frames_per_iteration"] = double(viewport.frames - before) / double(state.iterations());
}

// Wall time decides: the rasteriser's own threads do most of the work.
BENCHMARK(BM_BareDisplayList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ViewportFrame)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
  corvalen::ui::prepare_gui_defaults();  // as the program starts
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
