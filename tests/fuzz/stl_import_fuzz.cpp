// Arbitrary bytes as an STL model imported into a design. A reader error is fine; a crash, an error
// without a message or a stored body that fails the validity check is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/kernel/solid_check.h"
#include "fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static corvalen::fuzz::TempFile model("model.stl");

  corvalen::Document document;
  corvalen::BaseFeature& feature = document.add_feature(
      std::make_unique<corvalen::ImportFeature>("Import", corvalen::ImportParams{model.write(data, size), {}}));
  if (!feature.error_message.empty()) return 0;
  if (document.bodies.size() != 1) {
    std::cerr << "stl_import_fuzz: a successful import stored " << document.bodies.size() << " bodies" << std::endl;
    std::abort();
  }
  for (const auto& [name, body] : document.bodies) {
    if (!corvalen::kernel::is_valid(body)) {
      std::cerr << "stl_import_fuzz: imported body '" << name << "' is not valid" << std::endl;
      std::abort();
    }
  }
  return 0;
}
