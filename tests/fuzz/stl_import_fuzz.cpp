// Arbitrary bytes as an STL model imported into a design (fuzz_model_import.h). Inputs are capped at
// kMaxInputBytes (about 80 binary or 15 ASCII facets): a larger model only slows the search.
#include "fuzz_model_import.h"

namespace {

constexpr std::size_t kMaxInputBytes = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size <= kMaxInputBytes) corvalen::fuzz::import_model_bytes("stl_import_fuzz", "model.stl", data, size);
  return 0;
}
