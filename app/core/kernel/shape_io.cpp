#include "core/kernel/shape_io.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message_ProgressRange.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWObj_CafWriter.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <ShapeFix_Solid.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Shell.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <filesystem>
#include <system_error>

#include "core/file_read.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"
#include "core/kernel/stl_export.h"
#include "core/kernel/stl_mesh.h"
#include "core/model_limits.h"

namespace corvalen::kernel {
namespace {

constexpr double kMeshDeflection = 0.05;
constexpr double kMeshAngle = 0.5;
constexpr double kSewingTolerance = 1.0e-6;
// Past this an STL holds millions of facets, each of which becomes a face of the body.
constexpr std::uintmax_t kMaxStlBytes = 128u << 20;

ShapeRead failed(std::string reason) { return ShapeRead{TopoDS_Shape(), std::move(reason)}; }

// The sewn shell as a solid when it is the only shell and closed; otherwise the sewn shape.
TopoDS_Shape solid_if_closed(const TopoDS_Shape& sewn) {
  TopExp_Explorer shells(sewn, TopAbs_SHELL);
  if (!shells.More()) return sewn;
  TopoDS_Shell shell = TopoDS::Shell(shells.Current());
  shells.Next();
  if (shells.More() || !BRep_Tool::IsClosed(shell)) return sewn;
  ShapeFix_Solid fix;
  TopoDS_Shape solid = fix.SolidFromShell(shell);
  return solid.IsNull() ? sewn : clean(solid);
}

// One planar face per triangle over shared vertices; triangles without area are left out.
TopoDS_Shape triangle_faces(const StlMesh& mesh) {
  std::vector<TopoDS_Vertex> vertices;
  vertices.reserve(mesh.nodes.size());
  for (const auto& [x, y, z] : mesh.nodes) vertices.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)));
  BRep_Builder builder;
  TopoDS_Compound faces;
  builder.MakeCompound(faces);
  for (const auto& [a, b, c] : mesh.triangles) {
    BRepBuilderAPI_MakePolygon outline(vertices[a], vertices[b], vertices[c], true);
    if (!outline.IsDone()) continue;
    BRepBuilderAPI_MakeFace face(outline.Wire(), true);
    if (face.IsDone()) builder.Add(faces, face.Face());
  }
  return faces;
}

void mesh(const TopoDS_Shape& shape) { BRepMesh_IncrementalMesh(shape, kMeshDeflection, false, kMeshAngle, true); }

bool write_through_caf(const TopoDS_Shape& shape, const std::string& path, ModelFormat format) {
  mesh(shape);
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, false);
  TColStd_IndexedDataMapOfStringString info;
  bool ok = false;
  if (format == ModelFormat::Obj) {
    RWObj_CafWriter writer(path.c_str());
    ok = writer.Perform(doc, info, Message_ProgressRange());
  } else {
    RWGltf_CafWriter writer(path.c_str(), format == ModelFormat::Glb);
    // Model space is millimetres with Z up; glTF wants metres with Y up.
    writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    ok = writer.Perform(doc, info, Message_ProgressRange());
  }
  app->Close(doc);
  return ok;
}

}  // namespace

bool write_model(const TopoDS_Shape& shape, const std::string& path, ModelFormat format) {
  switch (format) {
    case ModelFormat::Step: {
      STEPControl_Writer writer;
      return writer.Transfer(shape, STEPControl_AsIs) == IFSelect_RetDone &&
             writer.Write(path.c_str()) == IFSelect_RetDone;
    }
    case ModelFormat::Stl:
      return write_stl(shape, path, kMeshDeflection, kMeshAngle);
    case ModelFormat::Obj:
    case ModelFormat::Gltf:
    case ModelFormat::Glb:
      return write_through_caf(shape, path, format);
    case ModelFormat::Brep:
      return BRepTools::Write(shape, path.c_str());
  }
  return false;
}

const char* model_format_name(ModelFormat format) {
  switch (format) {
    case ModelFormat::Step: return "STEP";
    case ModelFormat::Stl: return "STL";
    case ModelFormat::Obj: return "OBJ";
    case ModelFormat::Gltf: return "glTF";
    case ModelFormat::Glb: return "glb";
    case ModelFormat::Brep: return "BREP";
  }
  return "model";
}

ShapeRead read_step(const std::string& path) {
  STEPControl_Reader reader;
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return failed("Could not read STEP file: " + path);
  reader.TransferRoots();
  TopoDS_Shape shape = reader.OneShape();
  if (shape.IsNull()) return failed("STEP file holds no shape: " + path);
  return ShapeRead{shape, {}};
}

ShapeRead read_brep(const std::string& path) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, path.c_str(), builder) || shape.IsNull())
    return failed("Could not read BREP file: " + path);
  return ShapeRead{shape, {}};
}

ShapeRead read_stl(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > kMaxStlBytes) return failed("STL file '" + path + "' is larger than 128 MiB.");
  std::optional<StlMesh> parsed;
  if (!read_mapped_file(path, [&](std::string_view bytes) { parsed = parse_stl(bytes); }))
    return failed("Could not read STL file: " + path);
  if (!parsed) return failed("Could not read STL file: " + path);
  // Corners far out of model space leave the sewing and the validity check without precision, and
  // they may never finish.
  for (const auto& node : parsed->nodes)
    for (double coordinate : node)
      if (!within_model_space(coordinate))
        return failed("STL file '" + path + "' reaches past " + kMaxModelCoordinateText + " mm from the origin.");
  TopoDS_Shape triangles = triangle_faces(*parsed);
  if (!TopExp_Explorer(triangles, TopAbs_FACE).More()) return failed("Could not read STL file: " + path);
  BRepBuilderAPI_Sewing sewing(kSewingTolerance);
  sewing.Add(triangles);
  sewing.Perform();
  TopoDS_Shape sewn = sewing.SewedShape();
  if (sewn.IsNull()) return failed("Could not read STL file: " + path);
  TopoDS_Shape shape = solid_if_closed(sewn);
  // Degenerate facets can sew into a shape that fails the validity check; never store such a body.
  if (!is_valid(shape)) return failed("STL file does not describe a valid shape: " + path);
  return ShapeRead{shape, {}};
}

std::optional<ModelFormat> model_format_for_extension(const std::string& extension) {
  if (extension == ".step" || extension == ".stp") return ModelFormat::Step;
  if (extension == ".stl") return ModelFormat::Stl;
  if (extension == ".obj") return ModelFormat::Obj;
  if (extension == ".gltf") return ModelFormat::Gltf;
  if (extension == ".glb") return ModelFormat::Glb;
  if (extension == ".brep") return ModelFormat::Brep;
  return std::nullopt;
}


}  // namespace corvalen::kernel
