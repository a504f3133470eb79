# Third-party libraries, all from Debian packages (scripts/setup-deps.sh installs them).
find_package(OpenCASCADE REQUIRED CONFIG)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Boost REQUIRED)
find_package(GTest REQUIRED)

find_path(SLVS_INCLUDE_DIR slvs.h REQUIRED)
find_library(SLVS_LIBRARY slvs REQUIRED)
add_library(corvalen_slvs INTERFACE)
target_include_directories(corvalen_slvs SYSTEM INTERFACE ${SLVS_INCLUDE_DIR})
target_link_libraries(corvalen_slvs INTERFACE ${SLVS_LIBRARY})

find_path(DXFLIB_INCLUDE_DIR dl_dxf.h PATH_SUFFIXES dxflib REQUIRED)
find_library(DXFLIB_LIBRARY dxflib REQUIRED)
add_library(corvalen_dxflib INTERFACE)
target_include_directories(corvalen_dxflib SYSTEM INTERFACE ${DXFLIB_INCLUDE_DIR})
target_link_libraries(corvalen_dxflib INTERFACE ${DXFLIB_LIBRARY})

find_path(SVGPP_INCLUDE_DIR svgpp/svgpp.hpp REQUIRED)

find_path(POLYCLIPPING_INCLUDE_DIR clipper.hpp PATH_SUFFIXES polyclipping REQUIRED)
find_library(POLYCLIPPING_LIBRARY polyclipping REQUIRED)
add_library(corvalen_polyclipping INTERFACE)
target_include_directories(corvalen_polyclipping SYSTEM INTERFACE ${POLYCLIPPING_INCLUDE_DIR})
target_link_libraries(corvalen_polyclipping INTERFACE ${POLYCLIPPING_LIBRARY})

if(CORVALEN_BUILD_UI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Test)
  set(OpenGL_GL_PREFERENCE GLVND)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
elseif(CORVALEN_SANITIZE)
  # The history panels' sanitizer test needs only the widgets.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets)
endif()
if(CORVALEN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

set(CORVALEN_OCCT_LIBS
  TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo TKPrim TKBO TKBool
  TKFillet TKFeat TKOffset TKShHealing TKMesh TKService TKV3d TKSTEP TKSTEPBase TKSTEPAttr TKSTEP209
  TKXSBase TKSTL TKXDESTEP TKCAF TKLCAF TKXCAF TKRWMesh TKCDF)
