#pragma once
// The import feature's outcome for a model file, as its tests check it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/document.h"
#include "core/features/import_feature.h"
#include "core/kernel/booleans.h"
#include "core/kernel/solid_check.h"

namespace corvalen::testing {

// Imports the file into `doc` as "Import: part" and checks its refusal (`prefix` + `refusal`, and no
// body) or, without a refusal, a body of `solids` solids enclosing `volume`, valid unless `valid` says
// the file's own solids are not. Gives the feature.
inline const BaseFeature& check_import(Document& doc, const std::string& path, const std::string& prefix,
                                       const char* refusal, int solids, double volume, bool valid = true) {
  const BaseFeature& feature = doc.add_feature(std::make_unique<ImportFeature>("Import: part", ImportParams{path, {}}));
  if (refusal) {
    EXPECT_EQ(feature.error_message, prefix + refusal);
    EXPECT_TRUE(doc.bodies.empty());
    return feature;
  }
  EXPECT_EQ(feature.error_message, "");
  const TopoDS_Shape* body = doc.bodies.find("Import: part 1");
  if (!body) {
    ADD_FAILURE() << "the import made no body";
    return feature;
  }
  EXPECT_EQ(kernel::solid_count(*body), solids);
  EXPECT_NEAR(kernel::volume(*body), volume, 1e-6 * volume);
  EXPECT_EQ(kernel::is_valid(*body), valid);
  return feature;
}

}  // namespace corvalen::testing
