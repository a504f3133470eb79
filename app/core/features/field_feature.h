#pragma once
// A feature kind whose parameters are its Params struct's field table: the constructor writes the map
// in table order and compute reads it back. Params names the kind (`kind`, `default_name`, `fields()`).
#include <string>

#include "core/features/base_feature.h"
#include "core/features/feature_fields.h"

namespace corvalen {

template <class ParamsType>
class FieldFeature : public BaseFeature {
 public:
  using Params = ParamsType;

  explicit FieldFeature(std::string name = std::string(Params::default_name), const Params& params = {},
                        std::string feature_id = {})
      : BaseFeature(std::move(name), Params::kind, write_fields(Params::fields(), params), std::move(feature_id)) {}
  // Stored parameters kept exactly as given.
  FieldFeature(std::string name, Value parameters, std::string feature_id)
      : BaseFeature(std::move(name), Params::kind, std::move(parameters), std::move(feature_id)) {}

 protected:
  // The parameters as compute reads them: the Params defaults for missing keys.
  Params stored_params() const { return read_fields(Params::fields(), parameters, Reading::Stored); }
};

}  // namespace corvalen
