#pragma once
// The project file (the feature history and rollback marker as JSON) and the import entry.
#include <string>

#include "core/document/document.h"
#include "core/io_result.h"

namespace corvalen {

// The file's text: two-space indentation, every non-ASCII character as a \u escape, no geometry.
// Raises std::runtime_error when a value cannot be stored (a number that is not finite, bad UTF-8).
std::string project_file_text(const Document& document);

// Writes the project atomically (creating missing folders) and sets the document's filepath.
// On failure prints and returns "Error saving project to {filepath}: {reason}"; file and document stay.
IoResult save_project(Document& document, const std::string& filepath);

// Reads the whole file first; only a fully read file replaces the document's name, features, marker
// and filepath, then recomputes. A failure leaves the document exactly as it was.
IoResult load_project(const std::string& filepath, Document& document);
// load_project without the recompute: the document holds the features but no results.
IoResult read_project(const std::string& filepath, Document& document);

// True when the path's extension names a project file (design_formats.h), which an import opens.
bool is_project_file_path(const std::string& filepath);

// Opens a project file or adds a model of an importable format (design_formats.h) as an import feature.
IoResult import_design_file(const std::string& filepath, Document& document);

}  // namespace corvalen
