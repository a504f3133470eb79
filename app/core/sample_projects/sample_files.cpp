/*
 * Finds the folder for the sample projects, writes their files into it and looks samples up by id.
 * The folder search has two steps: the process's environment, program folder, source tree and
 * working directory are gathered into one struct, then samples_dir_in chooses from that struct by
 * testing which directories exist. Writing builds a fresh document for each sample whose path is
 * free and saves it there, so a file the user has changed is kept.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"

namespace corvalen {
namespace fs = std::filesystem;
namespace {

// With the error_code overload a missing or unreadable path gives false instead of an exception. A
// link to a directory counts as a directory.
bool is_existing_directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Anything at the path, a dangling symbolic link included.
bool something_exists(const fs::path& path) {
  std::error_code ec;
  // A lookup that fails for a reason other than absence gives a type other than not_found, so the
  // path counts as taken and is not written.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Reads Linux's link to the running binary. The result is empty when that fails, so callers test
// it before trusting a path built from it.
fs::path executable_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

// The pointer refers into SAMPLE_PROJECTS; the caller does not own it.
const SampleProject* find_sample_project(const std::string& id) {
  for (const SampleProject& sample : SAMPLE_PROJECTS)
    if (sample.id == id) return &sample;
  return nullptr;
}

std::vector<std::string> ensure_sample_project_files(const std::string& samples_dir) {
  std::error_code ec;
  // A folder that already exists makes this return false without an error, so ec is tested and not
  // the result.
  fs::create_directories(samples_dir, ec);
  if (ec) throw std::runtime_error("cannot create folder " + samples_dir + ": " + ec.message());
  std::vector<std::string> paths;
  for (const SampleProject& sample : SAMPLE_PROJECTS) {
    std::string path = (fs::path(samples_dir) / sample.filename).string();
    if (!something_exists(path)) {
      Document document(sample.title);
      sample.builder(document);
      IoResult saved = save_project(document, path);
      // Samples saved before the failure stay on disk, and a later call skips them.
      if (!saved.ok) throw std::runtime_error(saved.message);
    }
    paths.push_back(path);
  }
  return paths;
}

SampleFolderPlaces current_sample_folder_places() {
  SampleFolderPlaces places;
  if (const char* env = std::getenv("CORVALEN_SAMPLES_DIR")) places.environment = env;
  places.program_dir = executable_dir();
  places.system_samples = "/opt/corvalen/samples";
  places.source_dir = CORVALEN_SOURCE_DIR;
  std::error_code ec;
  places.working_dir = fs::current_path(ec);
  return places;
}

std::string samples_dir_in(const SampleFolderPlaces& places) {
  if (places.environment && is_existing_directory(*places.environment)) return *places.environment;

  // An installed program keeps its data in <prefix>/share/corvalen beside <prefix>/bin.
  const fs::path& exe_dir = places.program_dir;
  fs::path data_dir = exe_dir.parent_path() / "share" / "corvalen";
  // When the program folder is unknown, data_dir is the relative path share/corvalen. The empty
  // test keeps such a folder under the working directory from passing as an installation.
  if (!exe_dir.empty() && is_existing_directory(data_dir)) {
    for (const fs::path& candidate : {data_dir / "samples", exe_dir / "samples", places.system_samples})
      if (is_existing_directory(candidate)) return candidate.string();
  }

  fs::path source_samples = places.source_dir / "samples";
  if (is_existing_directory(source_samples)) return fs::absolute(source_samples).string();

  // The last resort is returned without checking that it exists.
  return (places.working_dir / "samples").string();
}

std::string get_samples_dir() { return samples_dir_in(current_sample_folder_places()); }

std::string open_dialog_start_dir(const std::string& home) {
  if (const char* env = std::getenv("CORVALEN_SAMPLES_DIR"); env && *env && is_existing_directory(env)) return env;
  std::vector<fs::path> candidates;
  const fs::path exe_dir = executable_dir();
  const fs::path data_dir = exe_dir.parent_path() / "share" / "corvalen";
  if (!exe_dir.empty() && is_existing_directory(data_dir)) {
    candidates.push_back(data_dir / "samples");
    candidates.push_back(exe_dir / "samples");
  }
  // Unlike in samples_dir_in, this folder is tried even when no installed data folder exists.
  candidates.push_back("/opt/corvalen/samples");
  candidates.push_back(fs::absolute(fs::path(CORVALEN_SOURCE_DIR) / "samples"));
  for (const fs::path& candidate : candidates)
    if (is_existing_directory(candidate)) return candidate.string();
  return home;
}

}  // namespace corvalen
