#pragma once
// Writing bodies to model files, the writer chosen by extension from the format table (kernel/model_formats.h).
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/io_result.h"
#include "core/ordered_map.h"

namespace corvalen {

// Writes the named body when present, else the only body, else one compound of all bodies in order.
// Missing folders are created. The file appears only when its writer succeeded; a failure, a read-only
// target and work asked to stop (core/progress.h: "The export was cancelled.") leave any existing file
// as it was. Reports progress.
IoResult export_document(const OrderedMap<TopoDS_Shape>& bodies, const std::string& filepath,
                         const std::optional<std::string>& body_name = std::nullopt);

}  // namespace corvalen
