// A body imported from an STL mesh in the themed main window: drawn from the mesh's own facets with
// only its feature edges (a sphere has none), shaded as a shape, and its facets still pick.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>


#include <BRepPrimAPI_MakeSphere.hxx>

#include "core/kernel/stl_export.h"
#include "support/artifacts.h"
#include "support/inspector_probe.h"
#include "support/scripted_dialogs.h"
#include "ui/panels/feature_inspector_panel.h"
#include "ui/shell/main_window.h"
#include "ui/shell/sketch_plane_options.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// A sphere of radius 30 written as an STL file in `folder`; empty when it could not be written.
QString sphere_stl(const QTemporaryDir& folder, double deflection) {
  const QString path = folder.filePath(QStringLiteral("sphere.stl"));
  const bool written = folder.isValid() &&
                       kernel::write_stl(BRepPrimAPI_MakeSphere(30).Shape(), path.toStdString(), deflection, 0.5);
  return written ? path : QString();
}

class StlMeshBody : public testing::TestWithParam<QSize> {};

TEST_P(StlMeshBody, DrawsItsFacetsWithFeatureEdgesOnlyAndPicks) {
  QTemporaryDir folder;
  const QString path = sphere_stl(folder, 0.2);
  ASSERT_FALSE(path.isEmpty());

  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
  window.resize(GetParam());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  dialogs.answer_file(path);
  ASSERT_TRUE(window.on_import_design());

  const MeshData* mesh = probe_of(window).document()->body_meshes.find("Import: sphere 1");
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->triangles.size(), 1000u);
  EXPECT_EQ(mesh->faces_info.size(), mesh->triangles.size());  // one face per facet, drawn as it is
  EXPECT_TRUE(mesh->edges.empty());                            // no facets meet at a feature angle
  EXPECT_TRUE(mesh->edge_infos.empty());

  Viewport3D& view = *probe_of(window).viewport();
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

// A mesh body's facets are all profiles of the extrude form, each under a name of its own (facets alike in
// place and direction go by their number), and the sketch-plane chooser lists the first of them as cards
// (the others are clicked on the model); a project holding the import opens again.
TEST(StlMeshBodyForms, OfferTheFacetsAndTheProjectOpensAgain) {
  QTemporaryDir folder;
  const QString path = sphere_stl(folder, 0.5);
  ASSERT_FALSE(path.isEmpty());
  test::ScriptedDialogs dialogs;
  MainWindow window{nullptr, false};
  dialogs.answer_file(path);
  ASSERT_TRUE(window.on_import_design());
  const std::size_t facets = probe_of(window).document()->body_meshes.find("Import: sphere 1")->faces_info.size();
  ASSERT_GT(facets, kMaxFaceOptionsPerBody);
  window.on_extrude();
  EXPECT_EQ(static_cast<std::size_t>(fields_of(probe_of(window).feature_panel()).combo_sketch->count()), facets);
  probe_of(window).feature_panel()->on_cancel_clicked();

  window.on_start_interactive_sketch();
  std::size_t cards = 0;
  for (const QPushButton* button : probe_of(window).feature_panel()->findChildren<QPushButton*>())
    cards += button->property("class") == QStringLiteral("PlaneOptionBtn");
  EXPECT_EQ(cards, 3 + kMaxFaceOptionsPerBody);
  window.on_cancel_sketch();

  const QString project = folder.filePath(QStringLiteral("sphere.cvln"));
  dialogs.answer_file(project);
  ASSERT_TRUE(window.on_save_as_design());
  dialogs.answer_file(project);
  ASSERT_TRUE(window.on_open_design());
  const MeshData* opened = probe_of(window).document()->body_meshes.find("Import: sphere 1");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->faces_info.size(), facets);
}

}  // namespace
}  // namespace corvalen::ui
