/*
 * Sends each profile feature through to_dict and create_feature_from_dict and expects the same
 * stored form back. The registry is also checked to map the stored kind to the right class name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/features/extrude_feature.h"
#include "core/features/feature_registry.h"
#include "core/features/loft_feature.h"
#include "core/features/revolve_feature.h"
#include "core/features/rib_emboss_features.h"
#include "core/features/sweep_feature.h"

namespace corvalen {
namespace {

TEST(ProfileRegistry, EveryProfileKindRebuildsFromItsStoredForm) {
  std::vector<std::unique_ptr<BaseFeature>> originals;
  // Values away from the usual ones, such as the negative distance and the set target, would
  // expose a reader that falls back to defaults.
  originals.push_back(std::make_unique<ExtrudeFeature>("Boss", ExtrudeParams{"Sketch 2", -4.5, true, "Cut", "Body 1"}));
  originals.push_back(std::make_unique<RevolveFeature>());
  originals.push_back(std::make_unique<SweepFeature>());
  originals.push_back(std::make_unique<LoftFeature>("Nozzle", LoftParams{{"Base", "Tip"}, true, "New Body", {}}));
  originals.push_back(std::make_unique<RibFeature>());
  originals.push_back(std::make_unique<EmbossFeature>());
  // Must stay in the order of the push_back calls above, since both lists are read with the same
  // index.
  const char* class_names[] = {"ExtrudeFeature", "RevolveFeature", "SweepFeature",
                               "LoftFeature",    "RibFeature",     "EmbossFeature"};
  for (std::size_t i = 0; i < originals.size(); ++i) {
    const Value stored = originals[i]->to_dict();
    SCOPED_TRACE(stored.dump());
    auto rebuilt = create_feature_from_dict(stored);
    EXPECT_EQ(rebuilt->to_dict(), stored);
    EXPECT_EQ(rebuilt->feature_type, originals[i]->feature_type);
    const std::string kind(feature_type_value(originals[i]->feature_type));
    EXPECT_EQ(FEATURE_TYPE_MAP.at(kind).class_name, class_names[i]);
  }
}

}  // namespace
}  // namespace corvalen
