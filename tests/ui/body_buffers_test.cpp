// The body step's buffers draw what one immediate-mode primitive per triangle list and per edge
// polyline draws: the same pixels without line smoothing (and all but a few joint pixels with it), for
// the samples' bodies and for an imported-style mesh; and the segment list the edge buffer holds.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "support/gl_probe_widget.h"
#include "support/triangle_soup.h"
#include "ui/viewport/body_renderer.h"

namespace corvalen::ui {
namespace {

using test::GlProbeWidget;

TEST(EdgeSegments, ConsecutivePairsOfEachPolylineInOrder) {
  const std::vector<Polyline> polylines{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{5, 5, 5}}, {}, {{2, 0, 0}, {3, 0, 0}}};
  const std::vector<std::array<float, 3>> expected{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}};
  EXPECT_EQ(edge_segments(polylines), expected);
}

// The body step of the frame as the drawing rules give it, one glBegin/glEnd per triangle list and
// per edge polyline.
void draw_bodies_immediately(const OrderedMap<MeshData>& meshes, const BodyView& view) {
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_LIGHTING);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  for (const auto& [name, mesh] : meshes) {
    const Rgba colour = body_colour(name, view);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    for (const auto& triangle : mesh.triangles)
      for (std::uint32_t corner : triangle) {
        glNormal3fv(mesh.normals[corner].data());
        glVertex3fv(mesh.vertices[corner].data());
      }
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_LIGHTING);
    const EdgeStyle edges = body_edge_style(name, view);
    glLineWidth(edges.width);
    glColor4f(edges.colour.r, edges.colour.g, edges.colour.b, edges.colour.a);
    for (const Polyline& polyline : mesh.edges) {
      glBegin(GL_LINE_STRIP);
      for (const auto& p : polyline) glVertex3fv(p.data());
      glEnd();
    }
    glEnable(GL_LIGHTING);
  }
  glDisable(GL_CULL_FACE);
}

struct Scene {
  std::string name;
  OrderedMap<MeshData> meshes;
  std::array<double, 3> target;
  double distance;
};

std::vector<Scene> scenes() {
  std::vector<Scene> out;
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    Document document;
    sample.builder(document);
    std::array<double, 6> box{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    for (const auto& [name, mesh] : document.body_meshes)
      for (int k = 0; k < 3; ++k) {
        box[k] = std::min(box[k], mesh.bbox[k]);
        box[k + 3] = std::max(box[k + 3], mesh.bbox[k + 3]);
      }
    const double diagonal = std::hypot(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    out.push_back({sample.id, document.body_meshes,
                   {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2}, 1.8 * diagonal});
  }
  test::SoupPlate plate;
  plate.cells = 40;
  plate.hole = true;
  Scene soup{"imported_mesh", {}, {0, 0, 10}, 180.0};
  soup.meshes.set("Body 1", test::triangle_soup(plate));
  out.push_back(std::move(soup));
  return out;
}

TEST(BodyBuffers, DrawTheSamePixelsAsImmediateMode) {
  GlProbeWidget probe({480, 360});
  BodyRenderer renderer;
  BodyView view;
  for (const Scene& scene : scenes()) {
    probe.target = scene.target;
    probe.distance = scene.distance;
    view.selected_body = scene.meshes.begin()->first;  // one body with the wider, cyan edges
    for (const bool smooth : {false, true}) {
      const auto with_smoothing = [smooth](const std::function<void()>& draw) {
        return [smooth, draw] {
          if (smooth) glEnable(GL_LINE_SMOOTH); else glDisable(GL_LINE_SMOOTH);
          draw();
        };
      };
      renderer.invalidate();
      probe.draw = with_smoothing([&] { renderer.render_bodies(scene.meshes, view); });
      const QImage buffered = probe.render();
      probe.draw = with_smoothing([&] { draw_bodies_immediately(scene.meshes, view); });
      const QImage immediate = probe.render();
      const QString name = QString::fromStdString(scene.name) + (smooth ? "_smooth" : "");
      test::save_artifact(buffered, "body_buffers_" + name);
      ASSERT_EQ(buffered.size(), immediate.size());
      int differing = 0, worst = 0;
      for (int y = 0; y < buffered.height(); ++y)
        for (int x = 0; x < buffered.width(); ++x) {
          const QColor a = buffered.pixelColor(x, y), b = immediate.pixelColor(x, y);
          const int diff = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())});
          differing += diff > 0;
          worst = std::max(worst, diff);
        }
      // A strip and the same segments as a list may rasterise a joint pixel differently (blended when
      // smoothed, owned by the other segment when not); a handful of joint pixels may differ. A smoothed
      // joint may be blended once or twice, so its pixel can differ by up to the line's full coverage.
      EXPECT_LE(differing, buffered.width() * buffered.height() / 10000) << name.toStdString();
      if (!smooth) {
        EXPECT_LE(worst, 80) << name.toStdString();
      }
      std::cout << name.toStdString() << ": " << differing << " pixels differ, by at most " << worst << "\n";
    }
  }
  probe.makeCurrent();
  renderer.release();
  probe.doneCurrent();
}

}  // namespace
}  // namespace corvalen::ui
