// Arbitrary bytes as a BREP model imported into a design (fuzz_model_import.h), up to 16 KiB; the seeds
// include a box the program exported, whole and cut off at every 5 % of its length (the kernel's reader
// looped for good on those). A read that runs past the harness's time limit is a finding.
#include "fuzz_model_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return corvalen::fuzz::import_model_bytes("brep_import_fuzz", "model.brep", 16384, data, size);
}
