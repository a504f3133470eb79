#pragma once
// Reading and writing model files: STEP, BREP and STL in; STEP, STL, OBJ, glTF/glb and BREP out.
#include <functional>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

struct [[nodiscard]] ShapeRead {
  TopoDS_Shape shape;
  std::string error;               // the reader's reason when shape is null
  std::vector<std::string> notes;  // what the body leaves out of the file, each a sentence
};

// Work the caller does next on a read shape (its display mesh), which a reader may do beside its
// validity check of the shape (model_solids.h), or leave undone.
using ShapeWork = std::function<void(const TopoDS_Shape&)>;

// The file's solids (model_solids.h); a file without one is refused with a sentence that says what it
// holds; what is not a regular file or is cut off is refused before the kernel reads it, and the
// kernel's reader runs in a worker process with a time limit (checked_model_read.h). Kernel work: run
// them guarded. `beside_check` as above.
ShapeRead read_step(const std::string& path, const ShapeWork& beside_check = {});
ShapeRead read_brep(const std::string& path, const ShapeWork& beside_check = {});
// A closed manifold mesh becomes a solid of one planar face per facet; any other mesh is refused with a
// sentence that says why. Only the building of the solid is guarded kernel work; a repeat read of the
// same unchanged file gives the same shape at once (so a read on a worker thread serves the recompute
// after it). Safe to call from any thread; reports progress and stops between its phases when asked
// (core/progress.h): a stopped read is not remembered. Its solid needs no validity check, so nothing
// runs beside one.
ShapeRead read_stl(const std::string& path, const ShapeWork& beside_check = {});

// Each writes the shape to the path (meshing it first for the mesh formats); whether the writer succeeded.
// The glTF text form writes its buffer beside the file, named after it with ".bin".
bool write_step(const TopoDS_Shape& shape, const std::string& path);
bool write_stl_mesh(const TopoDS_Shape& shape, const std::string& path);
bool write_obj(const TopoDS_Shape& shape, const std::string& path);
bool write_gltf(const TopoDS_Shape& shape, const std::string& path);
bool write_glb(const TopoDS_Shape& shape, const std::string& path);
bool write_brep(const TopoDS_Shape& shape, const std::string& path);

// The formats of the format table (model_formats.h).
enum class ModelFormat { Step, Stl, Obj, Gltf, Glb, Brep };

// Writes through the format's row of the table; false also for a format without a writer.
bool write_model(const TopoDS_Shape& shape, const std::string& path, ModelFormat format);

}  // namespace corvalen::kernel
