/*
 * Turns shapes into model files and model files into shapes. STEP and BREP are written straight
 * from the exact geometry, while OBJ, glTF and glb share one path that meshes a copy and hands it
 * to a writer through a temporary document. Reading goes the other way: each format supplies a
 * plain kernel read and a test for cut-off text, and read_model_checked runs the two. In those
 * plain reads a null shape means failure and an empty compound means a readable file with no
 * shape.
 */
#include "core/kernel/shape_io.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWObj_CafWriter.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "core/kernel/checked_model_read.h"
#include "core/kernel/model_text.h"
#include "core/kernel/stl_export.h"

namespace corvalen::kernel {
namespace {

// An absolute distance in model units (millimetres) and an angle in radians, 0.5 being about 29
// degrees. STL export takes the same pair, so all mesh formats come out equally fine.
constexpr double kMeshDeflection = 0.05;
constexpr double kMeshAngle = 0.5;

// The triangles are stored on the faces of the shape passed in, so a caller that must leave its
// shape untouched passes a copy.
void mesh(const TopoDS_Shape& shape) { BRepMesh_IncrementalMesh(shape, kMeshDeflection, false, kMeshAngle, true); }

enum class CafFormat { Obj, Gltf, Glb };

bool write_through_caf(const TopoDS_Shape& body, const std::string& path, CafFormat format) {
  // Meshed as a copy of the faces: the export leaves the body as it was (see write_stl).
  const TopoDS_Shape shape = BRepBuilderAPI_Copy(body, Standard_False, Standard_False).Shape();
  mesh(shape);
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  // With false, a compound is added as one shape instead of being split into an assembly of
  // components.
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, false);
  TColStd_IndexedDataMapOfStringString info;
  bool ok = false;
  if (format == CafFormat::Obj) {
    RWObj_CafWriter writer(path.c_str());
    ok = writer.Perform(doc, info, Message_ProgressRange());
  } else {
    RWGltf_CafWriter writer(path.c_str(), format == CafFormat::Glb);
    // Model space is millimetres with Z up; glTF wants metres with Y up.
    writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    // With both settings, a point at (0, 0, 25) comes out at (0, 0.025, 0).
    writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    ok = writer.Perform(doc, info, Message_ProgressRange());
  }
  // The application is shared by the whole process and keeps the document open until this call.
  app->Close(doc);
  return ok;
}

}  // namespace

bool write_step(const TopoDS_Shape& shape, const std::string& path) {
  STEPControl_Writer writer;
  // The file is written only once the transfer has succeeded.
  return writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone && writer.Write(path.c_str()) == IFSelect_RetDone;
}

bool write_stl_mesh(const TopoDS_Shape& shape, const std::string& path) {
  return write_stl(shape, path, kMeshDeflection, kMeshAngle);
}

bool write_obj(const TopoDS_Shape& shape, const std::string& path) {
  return write_through_caf(shape, path, CafFormat::Obj);
}

bool write_gltf(const TopoDS_Shape& shape, const std::string& path) {
  return write_through_caf(shape, path, CafFormat::Gltf);
}

bool write_glb(const TopoDS_Shape& shape, const std::string& path) {
  return write_through_caf(shape, path, CafFormat::Glb);
}

bool write_brep(const TopoDS_Shape& shape, const std::string& path) { return BRepTools::Write(shape, path.c_str()); }

namespace {

// An empty compound: what a reader gives for a file without a shape (a null shape is a failure).
TopoDS_Shape nothing_read() {
  TopoDS_Compound empty;
  BRep_Builder().MakeCompound(empty);
  return empty;
}

TopoDS_Shape kernel_step_read(const std::string& path) {
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return TopoDS_Shape();
  reader.TransferRoots();
  // One transferred root comes back as itself, several as a compound, none as null.
  TopoDS_Shape shape = reader.OneShape();
  return shape.IsNull() ? nothing_read() : shape;
}

TopoDS_Shape kernel_brep_read(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, path.c_str(), builder)) return TopoDS_Shape();
  return shape.IsNull() ? nothing_read() : shape;
}

}  // namespace

ShapeRead read_step(const std::string& path, const ShapeWork& beside_check) {
  return read_model_checked(path, {"STEP", step_text_cut_off, kernel_step_read}, beside_check);
}

ShapeRead read_brep(const std::string& path, const ShapeWork& beside_check) {
  return read_model_checked(path, {"BREP", brep_text_cut_off, kernel_brep_read}, beside_check);
}

}  // namespace corvalen::kernel
