/*
 * Writes a design's history to JSON and reads it back, and decides whether an imported path is a
 * project or a CAD model. Saving builds the complete text before touching the disk and records the
 * new path only once the write has succeeded. Loading goes through read_project, which checks file
 * kind, size, syntax and format, gathers name, features and marker in locals, and moves them into
 * the document at the end. Helpers signal bad content by throwing LoadFailure, which read_project
 * turns into an IoResult.
 */
#include "core/project_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <set>
#include <system_error>

#include "core/atomic_file.h"
#include "core/design_formats.h"
#include "core/features/feature_registry.h"
#include "core/features/import_feature.h"
#include "core/file_extension.h"
#include "core/file_read.h"
#include "core/log.h"

namespace corvalen {
namespace fs = std::filesystem;
namespace {

// read_project compares this text with the file's format entry, so changing it makes files saved
// earlier unreadable.
constexpr const char* kFormat = "Corvalen";
constexpr const char* kVersion = "1.0";
// Far beyond any design's history (a 200-feature project is 92 KB); a larger file is refused unread.
constexpr std::uintmax_t kMaxProjectBytes = 512u << 20;

// JSON holds no NaN or infinity; a feature holding one cannot be saved faithfully.
void check_finite(const Value& value, const BaseFeature& feature, const std::string& key) {
  if (value.is_number_float() && !std::isfinite(value.get<double>()))
    throw std::runtime_error("parameter '" + key + "' of feature '" + feature.name + "' is not a finite number");
  // The key grows into a path on the way down, so a bad second number in a list "depths" under
  // "hole" is reported as hole.depths[1].
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) check_finite(v, feature, key.empty() ? k : key + "." + k);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) check_finite(value[i], feature, key + "[" + std::to_string(i) + "]");
  }
}

// Not derived from std::exception, so handlers for that type let it pass; read_project catches it
// by its own type.
struct LoadFailure {
  std::string message;
};

// The stored marker clamped to 0 .. count; missing gives count.
int marker_from(const Value& root, int count, const LoadFailure& invalid) {
  auto it = root.find("timeline_index");
  if (it == root.end()) return count;
  if (!it->is_number_integer()) throw invalid;
  // Unsigned values are handled apart, since reading one above the signed 64-bit range as signed
  // could turn a huge marker negative and clamp it to 0 instead of count. With 5 features, 9 gives
  // 5 here and -3 gives 0 on the line below.
  if (it->is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), count));
  return static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, count));
}

std::string name_from(const Value& root, const LoadFailure& invalid) {
  auto it = root.find("name");
  if (it == root.end()) return "Untitled";
  if (!it->is_string()) throw invalid;
  return it->get<std::string>();
}

// A feature whose identifier an earlier one already holds gets a fresh one: features are held by id.
void make_ids_unique(std::vector<std::unique_ptr<BaseFeature>>& features) {
  // The first holder keeps its identifier and later ones change; the loop repeats until insert
  // accepts the new value.
  std::set<std::string> seen;
  for (auto& feature : features) {
    while (!seen.insert(feature->feature_id).second) feature->feature_id = new_feature_id();
  }
}

std::vector<std::unique_ptr<BaseFeature>> features_from(const Value& root, const std::string& filepath,
                                                         const LoadFailure& invalid) {
  std::vector<std::unique_ptr<BaseFeature>> features;
  auto it = root.find("features");
  if (it == root.end()) return features;
  if (!it->is_array()) throw invalid;
  for (const Value& data : *it) {
    // The handlers run from specific to general. A throw inside one leaves the whole try block, so
    // the std::exception handler does not rewrite its message, and the unfinished list is
    // discarded.
    try {
      features.push_back(create_feature_from_dict(data));
    } catch (const MalformedFeatureError&) {
      throw invalid;
    } catch (const FeatureParameterError& e) {
      throw LoadFailure{"Cannot load " + filepath + ": " + e.what()};
    } catch (const std::exception& e) {
      throw LoadFailure{e.what()};
    }
  }
  make_ids_unique(features);
  return features;
}

// Why the text is not JSON, in our words: the parser's own text quotes the bytes it met, which may not
// be text at all.
std::string not_json(const std::string& filepath, const std::string& text, const std::exception& e) {
  const std::string file = "File " + filepath + " is not valid JSON: ";
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return file + "it is empty.";
  // Only a parse_error carries a byte position; the other exception expected from parsing is a
  // number out of range.
  const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
  if (!parse) return file + "it holds a number too large to read.";
  // The parser counts bytes from 1 and stops one past the last it read.
  const std::size_t at = std::min<std::size_t>(parse->byte == 0 ? 0 : parse->byte - 1, text.size());
  if (at >= text.size()) return file + "it ends before its value is complete.";
  const std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const std::size_t column = at - (newline == std::string::npos ? 0 : newline + 1) + 1;
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  return file + "it stops being JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ".";
}

bool is_model_extension(const std::string& ext) {
  // A null row means no, and so does a row whose read flag is off.
  const kernel::ModelFormatRow* format = kernel::model_format_row(ext);
  return format && format->read;
}

}  // namespace

std::string project_file_text(const Document& document) {
  Value root = Value::object();
  root["format"] = kFormat;
  root["version"] = kVersion;
  root["name"] = document.name;
  root["timeline_index"] = document.timeline_index;
  root["features"] = Value::array();
  for (const auto& feature : document.features) {
    // This runs before serialising because dump would write a NaN or infinity as null without an
    // error.
    check_finite(feature->parameters, *feature, "");
    root["features"].push_back(feature->to_dict());
  }
  return root.dump(2, ' ', true);
}

IoResult save_project(Document& document, const std::string& filepath) {
  std::optional<std::string> failure;
  try {
    std::string text = project_file_text(document);
    // Making the path absolute gives a bare file name a parent folder, the current directory.
    fs::path folder = fs::absolute(fs::path(filepath)).parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
    failure = write_file_atomically(filepath, text, "Use Save As to save the design under another name.");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) {
    std::string message = "Error saving project to " + filepath + ": " + *failure;
    log_line(message);
    return IoResult{false, message};
  }
  document.filepath = filepath;
  return IoResult{true, {}};
}

IoResult read_project(const std::string& filepath, Document& document) {
  switch (file_kind(filepath)) {
    case FileKind::missing: return IoResult{false, "Project file not found: " + filepath};
    case FileKind::other: return IoResult{false, not_a_regular_file("Project file", filepath)};
    case FileKind::regular: break;
  }
  std::error_code ec;
  // file_size returns the largest uintmax_t value on error, so ec must be clear before the size is
  // believed; a failed query leaves the verdict to the read below.
  if (fs::file_size(filepath, ec) > kMaxProjectBytes && !ec)
    return IoResult{false, "Project file '" + filepath + "' is larger than 512 MiB."};
  std::optional<std::string> text = read_whole_file(filepath, kMaxProjectBytes);
  if (!text) return IoResult{false, "Cannot read project file: " + filepath};

  Value root;
  try {
    root = Value::parse(*text);
  } catch (const std::exception& e) {
    return IoResult{false, not_json(filepath, *text, e)};
  }
  const LoadFailure invalid{"File " + filepath + " is not a valid Corvalen project file."};
  try {
    auto format = root.is_object() ? root.find("format") : root.end();
    if (!root.is_object() || format == root.end() || *format != kFormat) throw invalid;
    std::string name = name_from(root, invalid);
    std::vector<std::unique_ptr<BaseFeature>> features = features_from(root, filepath, invalid);
    // The marker is read after the features because their number is its upper bound and its
    // default.
    int marker = marker_from(root, static_cast<int>(features.size()), invalid);

    // Keep any new check above these assignments, as a throw between them would leave the document
    // half replaced.
    document.name = std::move(name);
    document.features = std::move(features);
    document.timeline_index = marker;
    document.filepath = filepath;
  } catch (const LoadFailure& failure) {
    return IoResult{false, failure.message};
  }
  return IoResult{true, {}};
}

IoResult load_project(const std::string& filepath, Document& document) {
  IoResult read = read_project(filepath, document);
  if (read.ok) document.recompute();
  return read;
}

bool is_project_file_path(const std::string& filepath) { return is_project_extension(lower_extension(filepath)); }

IoResult import_design_file(const std::string& filepath, Document& document) {
  switch (file_kind(filepath)) {
    case FileKind::missing: return IoResult{false, "File not found: " + filepath};
    case FileKind::other: return IoResult{false, not_a_regular_file("File", filepath)};
    case FileKind::regular: break;
  }
  fs::path path(filepath);
  std::string file_name = path.filename().string();
  std::string ext = lower_extension(filepath);

  if (is_project_extension(ext)) {
    // Opening a project replaces the whole content of the document, unlike the model branch below,
    // which adds one feature to it.
    IoResult loaded = load_project(filepath, document);
    if (!loaded.ok) return IoResult{false, "Failed to load project: " + loaded.message};
    return IoResult{true, "Successfully loaded project from " + file_name};
  }
  if (!is_model_extension(ext)) {
    return IoResult{false, "Unsupported design format: '" + ext +
                               "'. Supported formats: " + kernel::extension_list(import_extensions(), "", ", ")};
  }

  auto feature = std::make_unique<ImportFeature>("Import: " + path.stem().string(), ImportParams{filepath, {}});
  BaseFeature& added = document.add_feature(std::move(feature));
  if (added.error_message.empty()) return IoResult{true, "Successfully imported 3D CAD model from " + file_name};

  // An unreadable model is not an import: take the feature out again and report the reader's reason.
  std::string reason = added.error_message;
  // The feature is found by address because it is inserted at the marker, which need not be the
  // end of the list. The reason was copied beforehand, since added must not be used once its
  // feature is removed.
  auto position = std::find_if(document.features.begin(), document.features.end(),
                               [&](const auto& entry) { return entry.get() == &added; });
  document.remove_feature_at(static_cast<int>(position - document.features.begin()));
  return IoResult{false, "Failed to import CAD model: " + reason};
}

}  // namespace corvalen
