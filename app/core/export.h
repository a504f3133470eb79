#pragma once
// Writing bodies to model files chosen by extension: STEP, STL, OBJ, glTF/glb, BREP.
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/io_result.h"
#include "core/ordered_map.h"

namespace corvalen {

// Writes the named body when present, else the only body, else one compound of all bodies in order.
// Missing folders are created. The file appears only when its writer succeeded; a failure leaves any existing file as it was.
IoResult export_document(const OrderedMap<TopoDS_Shape>& bodies, const std::string& filepath,
                         const std::optional<std::string>& body_name = std::nullopt);

}  // namespace corvalen
