// Arbitrary bytes as a project file. A refusal with a message is fine; a crash, a failure without a
// message, or a loaded design that does not save and load back to the same text is a finding. The
// features before the marker are computed as a recompute computes them, without its meshing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "core/features/modeling_context.h"
#include "core/project_file.h"
#include "fuzz_features.h"
#include "fuzz_temp_file.h"

namespace {

[[noreturn]] void finding(const char* what) {
  std::cerr << "load_project_fuzz: " << what << std::endl;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static corvalen::fuzz::TempFile input("input.cvln");
  static corvalen::fuzz::TempFile saved("saved.cvln");

  corvalen::Document document;
  corvalen::IoResult loaded = corvalen::read_project(input.write(data, size), document);
  if (!loaded.ok) {
    if (loaded.message.empty()) finding("a refused file gave no message");
    return 0;
  }
  corvalen::ModelingContext context;
  for (const auto& outcome : corvalen::fuzz::compute_features(context, document.features,
                                                               static_cast<std::size_t>(std::max(0, document.timeline_index))))
    if (!outcome.ok && outcome.message.empty()) finding("a feature failed without a message");

  std::string text;
  try {
    text = corvalen::project_file_text(document);
  } catch (const std::runtime_error&) {
    return 0;  // a value JSON cannot hold (an overflowing number read as infinity): saving refuses it
  }
  corvalen::Document reloaded;
  if (!corvalen::read_project(saved.write(text), reloaded).ok) finding("a saved design does not load");
  if (corvalen::project_file_text(reloaded) != text) finding("a reloaded design saves different text");
  return 0;
}
