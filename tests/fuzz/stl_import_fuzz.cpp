// Arbitrary bytes as an STL model imported into a design (fuzz_model_import.h), up to 4 KiB (about 80
// binary or 15 ASCII facets).
#include "fuzz_model_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return corvalen::fuzz::import_model_bytes("stl_import_fuzz", "model.stl", 4096, data, size);
}
