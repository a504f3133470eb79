# Precompiled headers: the standard library, OpenCASCADE, JSON, Qt and GoogleTest headers that most sources
# include. They make a build from scratch faster (test code about a quarter, the clang sanitizer build about a
# third), but ccache cannot cache such compiles: scripts/test.sh turns them on.
set(CORVALEN_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <iostream> <map> <memory>
  <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>
  <Standard_Failure.hxx> <Precision.hxx> <gp_Ax3.hxx> <gp_Pnt.hxx> <gp_Trsf.hxx> <gp_Vec.hxx> <Bnd_Box.hxx>
  <TopoDS.hxx> <TopoDS_Shape.hxx> <TopoDS_Face.hxx> <TopoDS_Edge.hxx> <TopoDS_Wire.hxx> <TopExp.hxx>
  <TopExp_Explorer.hxx> <TopTools_IndexedMapOfShape.hxx> <BRep_Builder.hxx> <BRep_Tool.hxx> <BRepTools.hxx>)
set(CORVALEN_PCH_QT
  <QString> <QStringList> <QList> <QPointer> <QTimer> <QFont> <QFontMetricsF> <QImage> <QPixmap> <QPainter>
  <QPainterPath> <QMouseEvent> <QKeyEvent> <QApplication> <QWidget> <QFrame> <QLabel> <QPushButton>
  <QCheckBox> <QComboBox> <QDoubleSpinBox> <QLineEdit> <QMenu> <QScrollArea> <QVBoxLayout> <QHBoxLayout>)
set(CORVALEN_PCH_TESTS <gtest/gtest.h>)

# Gives TARGET the precompiled HEADERS when CORVALEN_PRECOMPILED_HEADERS is on; a LIBRARY only with clang (with
# gcc at -O2 they saved about 5 % there, and gcc's array-bounds check then warned falsely on string sums).
function(corvalen_precompile target)
  cmake_parse_arguments(arg "LIBRARY" "" "" ${ARGN})
  if(CORVALEN_PRECOMPILED_HEADERS AND (NOT arg_LIBRARY OR CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_precompile_headers(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()
