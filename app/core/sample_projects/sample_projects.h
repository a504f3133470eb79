#pragma once
// The five built-in sample designs: their records, builders and the writer of their project files.
#include <functional>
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

// The samples folder: CORVALEN_SAMPLES_DIR when it names a directory, else the installed program's
// folders, else the source tree's "samples", else "samples" under the working directory.
std::string get_samples_dir();

// Where the Open dialog starts: CORVALEN_SAMPLES_DIR, the installed program's "samples" folders,
// "/opt/corvalen/samples" and the source tree's "samples", the first that is a folder; else `home`.
std::string open_dialog_start_dir(const std::string& home);

}  // namespace corvalen
