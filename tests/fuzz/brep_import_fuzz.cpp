// Arbitrary bytes as a BREP model imported into a design (fuzz_model_import.h), up to 16 KiB; the seeds
// include a box the program exported, whole and cut off at every 5 % of its length. The kernel's reader
// runs in a worker process with a time limit (20 s here), so a read that never ends costs that limit.
#include "fuzz_model_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return corvalen::fuzz::import_model_bytes("brep_import_fuzz", "model.brep", 16384, data, size);
}
