#pragma once
// Arbitrary bytes as a model file imported into a design. A reader error is fine; a crash, a leak, an
// error without a message or a success that stored no body is a finding. The readers build a body only
// from what they checked, so the harness does not check it a second time.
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

namespace corvalen::fuzz {

// `harness` names the finding's harness; the bytes are imported from one file named `file_name`.
// Inputs above `max_bytes` are skipped: a larger model only slows the search. Returns libFuzzer's 0.
inline int import_model_bytes(const char* harness, const char* file_name, std::size_t max_bytes,
                              const std::uint8_t* data, std::size_t size) {
  if (size > max_bytes) return 0;
  static TempFile model(file_name);
  const auto finding = [harness](const std::string& what) {
    std::cerr << harness << ": " << what << std::endl;
    std::abort();
  };
  std::vector<std::unique_ptr<BaseFeature>> features;
  features.push_back(std::make_unique<ImportFeature>("Import", ImportParams{model.write(data, size), {}}));
  ModelingContext context;
  const Outcome outcome = compute_features(context, features).front();
  if (!outcome.ok) {
    if (outcome.message.empty()) finding("a failed import left no message");
    return 0;
  }
  if (context.bodies.size() != 1)
    finding("a successful import stored " + std::to_string(context.bodies.size()) + " bodies");
  return 0;
}

}  // namespace corvalen::fuzz
