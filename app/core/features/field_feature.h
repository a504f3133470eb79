#pragma once
// A feature kind whose parameters are its Params struct's field table. Built from Params, it writes them
// to its map in table order and keeps them; loaded from a map, it reads them at first use. Either way it
// reads the map again only after the map changed. Params names the kind (`kind`, `default_name`, `fields()`).
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/features/base_feature.h"
#include "core/features/feature_fields.h"

namespace corvalen {

template <class ParamsType>
class FieldFeature : public BaseFeature {
 public:
  using Params = ParamsType;

  explicit FieldFeature(std::string name = std::string(Params::default_name), const Params& params = {},
                        std::string feature_id = {})
      : FieldFeature(std::move(name), params, written_fields(Params::fields(), params), std::move(feature_id)) {}
  // Stored parameters kept exactly as given.
  FieldFeature(std::string name, Value parameters, std::string feature_id)
      : BaseFeature(std::move(name), Params::kind, std::move(parameters), std::move(feature_id)) {}

  std::vector<std::string> consumed_sketches() const override {
    const Kept& kept = keep();
    // A map that cannot be read names its sketches all the same.
    return kept.refusal ? BaseFeature::consumed_sketches() : corvalen::consumed_sketches(Params::fields(), kept.params);
  }

 protected:
  // The parameters as compute reads them, the Params defaults for missing keys; raises ParameterError
  // with the sentence of a value the map cannot hold. Valid until the next call.
  const Params& stored_params() const {
    const Kept& kept = keep();
    if (kept.refusal) throw ParameterError(*kept.refusal);
    return kept.params;
  }

 private:
  // The Params of the map as it was at `revision`, or why that map cannot be read.
  struct Kept {
    std::uint64_t revision = 0;
    Params params;
    std::optional<std::string> refusal;
  };

  FieldFeature(std::string name, const Params& params, WrittenFields written, std::string feature_id)
      : BaseFeature(std::move(name), Params::kind, std::move(written.map), std::move(feature_id)),
        kept_(Kept{parameters_revision(), params,
                   written.refusal.empty() ? std::nullopt : std::optional<std::string>(std::move(written.refusal))}) {}

  const Kept& keep() const {
    if (kept_ && kept_->revision == parameters_revision()) return *kept_;
    Kept read{parameters_revision(), Params{}, std::nullopt};
    try {
      read.params = read_fields(Params::fields(), parameters, Reading::Stored);
    } catch (const std::exception& error) {
      read.refusal = error.what();
    }
    kept_ = std::move(read);
    return *kept_;
  }

  mutable std::optional<Kept> kept_;
};

}  // namespace corvalen
