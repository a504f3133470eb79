// Arbitrary bytes as an STL model imported into a design. A reader error is fine; a crash, a leak, an
// error without a message or a success that stored no body is a finding. The reader builds a solid
// only from a closed manifold mesh, so the harness does not check it a second time. Inputs are
// capped at kMaxInputBytes (about 80 binary or 15 ASCII facets): a larger model only slows the search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/features/import_feature.h"
#include "core/features/modeling_context.h"
#include "fuzz_features.h"
#include "fuzz_temp_file.h"

namespace {

constexpr std::size_t kMaxInputBytes = 4096;

[[noreturn]] void finding(const std::string& what) {
  std::cerr << "stl_import_fuzz: " << what << std::endl;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInputBytes) return 0;
  static corvalen::fuzz::TempFile model("model.stl");

  std::vector<std::unique_ptr<corvalen::BaseFeature>> features;
  features.push_back(
      std::make_unique<corvalen::ImportFeature>("Import", corvalen::ImportParams{model.write(data, size), {}}));
  corvalen::ModelingContext context;
  const corvalen::fuzz::Outcome outcome = corvalen::fuzz::compute_features(context, features).front();
  if (!outcome.ok) {
    if (outcome.message.empty()) finding("a failed import left no message");
    return 0;
  }
  if (context.bodies.size() != 1)
    finding("a successful import stored " + std::to_string(context.bodies.size()) + " bodies");
  return 0;
}
