#pragma once
// The five built-in sample designs: their records, builders and the writer of their project files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/document/document.h"

namespace corvalen {

struct SampleProject {
  std::string id;
  std::string filename;
  std::string title;
  std::string category;
  std::string description;
  std::vector<std::string> badges;
  std::function<void(Document&)> builder;
};

void build_smart_sensor_enclosure(Document& document);
void build_flange_bearing_mount(Document& document);
void build_threaded_hex_block(Document& document);
void build_lofted_transition_nozzle(Document& document);
void build_machined_mounting_block(Document& document);

extern const std::vector<SampleProject> SAMPLE_PROJECTS;

// The record with this id, or nullptr.
const SampleProject* find_sample_project(const std::string& id);

// Creates the folder and writes every sample whose path holds nothing yet (a dangling link counts as
// present). Returns the five paths in record order; throws std::runtime_error on the first failure.
std::vector<std::string> ensure_sample_project_files(const std::string& samples_dir);

// What the samples folder is looked up from.
struct SampleFolderPlaces {
  std::optional<std::string> environment;  // CORVALEN_SAMPLES_DIR
  std::filesystem::path program_dir;       // the running program's folder; empty when unknown
  std::filesystem::path system_samples;    // "/opt/corvalen/samples"
  std::filesystem::path source_dir;        // the source tree
  std::filesystem::path working_dir;
};

// The places of this process: its environment, program, source tree and working directory.
SampleFolderPlaces current_sample_folder_places();

// The samples folder: the environment's folder when it names a directory, else the installed
// program's folders (<prefix>/share/corvalen/samples, the program's "samples", the system samples,
// when <prefix>/share/corvalen exists), else the source tree's "samples", else "samples" under the
// working directory.
std::string samples_dir_in(const SampleFolderPlaces& places);

// samples_dir_in(current_sample_folder_places()).
std::string get_samples_dir();

// Where the Open dialog starts: CORVALEN_SAMPLES_DIR, the installed program's "samples" folders,
// "/opt/corvalen/samples" and the source tree's "samples", the first that is a folder; else `home`.
std::string open_dialog_start_dir(const std::string& home);

}  // namespace corvalen
