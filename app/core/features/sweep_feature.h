#pragma once
// Sweep: a profile carried along the curve of a path sketch.
#include <optional>
#include <string>

#include "core/features/field_feature.h"
#include "core/ordered_map.h"
#include "core/records.h"

namespace corvalen {

struct SweepParams {
  static constexpr FeatureType kind = FeatureType::SWEEP;
  static constexpr std::string_view default_name = "Sweep";
  static const FieldTable<SweepParams>& fields();

  std::string profile_sketch = "Sketch 1";
  std::string path_sketch = "Sketch 2";
  std::string operation = "New Body";
  std::optional<std::string> target_body;
};

// What a new sweep's form starts at: the first sketch with a closed profile as the profile and the first
// other sketch that holds only an open path as the path (else the first other sketch); both empty when
// no sketch has a closed profile. A sketch of open chains alone is a path even where its closing builds
// a face. Surface records are passed over.
struct SweepProposal {
  std::string profile_sketch;
  std::string path_sketch;
};
SweepProposal propose_sweep_sketches(const OrderedMap<SketchRecord>& sketches);

class SweepFeature : public FieldFeature<SweepParams> {
 public:
  using FieldFeature::FieldFeature;
  bool compute(ModelingContext& context) override;

 private:
  std::string sweep(ModelingContext& context);
};

}  // namespace corvalen
