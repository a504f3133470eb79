// corvalen-inspect: writes the sample projects and reports on project files, without a display.
#include <iostream>
#include <string>
#include <string_view>

#include "core/document/document.h"
#include "core/kernel/bounds.h"
#include "core/kernel/solid_check.h"
#include "core/number_format.h"
#include "core/project_file.h"
#include "core/sample_projects/sample_projects.h"

namespace {

using namespace corvalen;

void usage() {
  std::cout << "Usage: corvalen-inspect --write-samples DIR\n"
               "       corvalen-inspect FILE.cvln...\n";
}

std::string point_text(const gp_Pnt& p) {
  return "(" + format_fixed(p.X(), 3) + ", " + format_fixed(p.Y(), 3) + ", " + format_fixed(p.Z(), 3) + ")";
}

// Prints the design's features and bodies; returns whether every feature worked and every body is valid.
bool report(const std::string& path) {
  // A fresh document per file, so nothing carries over from the file reported before.
  Document document;
  IoResult loaded = load_project(path, document);
  std::cout << path << "\n";
  // A file that does not open counts as a problem and has no features or bodies to list.
  if (!loaded.ok) {
    std::cout << "  open failed: " << loaded.message << "\n";
    return false;
  }
  bool sound = true;
  std::cout << "  design: " << document.name << ", " << document.features.size() << " features, marker at "
            << document.timeline_index << "\n";
  for (const auto& feature : document.features) {
    // An empty message means that the feature worked; failures are listed without stopping the
    // report.
    if (feature->error_message.empty()) continue;
    std::cout << "  feature '" << feature->name << "' failed: " << feature->error_message << "\n";
    sound = false;
  }
  for (const auto& [name, body] : document.bodies) {
    bool valid = kernel::is_valid(body);
    kernel::Bounds box = kernel::bounding_box(body);
    std::cout << "  body '" << name << "': " << (valid ? "valid" : "INVALID") << ", volume "
              << format_fixed(kernel::volume(body), 1) << " mm3, bounds " << point_text(box.min) << " .. "
              << point_text(box.max) << "\n";
    // An invalid body still gets its line with volume and bounds, and the later bodies are
    // reported too.
    sound = sound && valid;
  }
  std::cout << "  " << (sound ? "OK" : "PROBLEMS FOUND") << std::endl;
  return sound;
}

}  // namespace

// The exit status is 0 when all went well, 1 when the samples could not be written or a file has
// problems, and 2 for wrong usage.
int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  // Recognised as the first argument only, and it takes exactly one directory.
  if (std::string_view(argv[1]) == "--write-samples") {
    if (argc != 3) {
      usage();
      return 2;
    }
    try {
      for (const std::string& path : ensure_sample_project_files(argv[2])) std::cout << path << "\n";
    } catch (const std::exception& e) {
      std::cout << "Could not write the samples: " << e.what() << std::endl;
      return 1;
    }
    return 0;
  }
  bool all_sound = true;
  // report stands on the left of && so that it runs for every file; the other way round, the first
  // problem would skip the remaining files.
  for (int i = 1; i < argc; ++i) all_sound = report(argv[i]) && all_sound;
  return all_sound ? 0 : 1;
}
