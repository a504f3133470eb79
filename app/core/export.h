#pragma once
// Writing bodies to model files, the writer chosen by extension from the format table (kernel/model_formats.h).
#include <optional>
#include <string>

#include <TopoDS_Shape.hxx>

#include "core/io_result.h"
#include "core/ordered_map.h"

namespace corvalen {

// Writes the named body when present, else the only body, else one compound of all bodies in order.
// The files appear (a glTF's buffer beside it too) only when the writer succeeded and each can replace
// what is there; a failure and work asked to stop (core/progress.h: "The export was cancelled.") leave
// every existing file as it was. Refusals, each a sentence the window shows: a name without an
// extension or of a format without a writer ("Unsupported export file format: …"), a folder that does
// not exist ("The folder … does not exist. …": none is made), a read-only folder or file or a folder in
// the way ("The folder … is read-only. …", "The file … is read-only. …", "… is a folder. …"), a full
// disk ("Cannot write …: No space left on device"). Reports progress.
IoResult export_document(const OrderedMap<TopoDS_Shape>& bodies, const std::string& filepath,
                         const std::optional<std::string>& body_name = std::nullopt);

}  // namespace corvalen
