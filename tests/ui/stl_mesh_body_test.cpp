// A body imported from an STL mesh in the themed main window: drawn from the mesh's own facets with
// only its feature edges (a sphere has none), shaded as a shape, and its facets still pick.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeSphere.hxx>

#include "core/kernel/stl_export.h"
#include "support/artifacts.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"

namespace corvalen::ui {
namespace {

class StlMeshBody : public testing::TestWithParam<QSize> {};

TEST_P(StlMeshBody, DrawsItsFacetsWithFeatureEdgesOnlyAndPicks) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("sphere.stl"));
  ASSERT_TRUE(kernel::write_stl(BRepPrimAPI_MakeSphere(30).Shape(), path.toStdString(), 0.2, 0.5));

  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false, false};
  window.resize(GetParam());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  dialogs.answer_file(path);
  ASSERT_TRUE(window.on_import_design());

  const MeshData* mesh = window.document->body_meshes.find("Import: sphere 1");
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->triangles.size(), 1000u);
  EXPECT_EQ(mesh->faces_info.size(), mesh->triangles.size());  // one face per facet, drawn as it is
  EXPECT_TRUE(mesh->edges.empty());                            // no facets meet at a feature angle
  EXPECT_TRUE(mesh->edge_infos.empty());

  Viewport3D& view = *window.viewport;
  const QPoint centre(view.width() / 2, view.height() / 2);
  const std::optional<BodyFace> picked = view.pick_face_at_screen(centre.x(), centre.y());
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->body_name, "Import: sphere 1");

  const QImage frame = view.grabFramebuffer();
  const QColor middle = frame.pixelColor(frame.width() / 2, frame.height() / 2);
  const QColor corner = frame.pixelColor(4, 4);
  EXPECT_NE(middle, corner);
  // Lit smoothly: the sphere's rim is darker or lighter than its middle, with no lines drawn over it.
  const QColor rim = frame.pixelColor(frame.width() / 2, frame.height() / 2 + frame.height() / 5);
  EXPECT_NE(middle, rim);
  test::save_artifact(window.grab().toImage(), QStringLiteral("stl_sphere_body_%1x%2")
                                                   .arg(GetParam().width())
                                                   .arg(GetParam().height()));
}

INSTANTIATE_TEST_SUITE_P(Screens, StlMeshBody, testing::Values(QSize(1366, 768), QSize(1600, 1000)),
                         [](const testing::TestParamInfo<QSize>& screen) {
                           return std::to_string(screen.param.width()) + "x" + std::to_string(screen.param.height());
                         });

}  // namespace
}  // namespace corvalen::ui
