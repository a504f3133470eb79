#pragma once
// Random but type-correct feature histories for the soak test: every registered kind, parameters
// drawn from valid and invalid ranges, references to sketches, bodies and planes that may be missing.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/value.h"

namespace corvalen::testing {

// Files a history may name: a readable model for import features and artwork for sketch records.
struct SoakFiles {
  std::string model_path;
  std::string artwork_path;
  std::string missing_path;
  std::string folder_path;
};

struct SoakHistory {
  std::vector<Value> features;  // to_dict() objects: feature_id, name, feature_type, parameters, suppressed
  int timeline_index = 0;
};

// The parameter map of a kind's typed constructor: the keys, their order and their value types.
// Empty map for a kind without one.
Value default_parameters(const std::string& kind);

class HistoryGenerator {
 public:
  HistoryGenerator(unsigned seed, SoakFiles files);

  // A history of 1 to 9 features over the registered kinds.
  SoakHistory next();

 private:
  Value feature_dict(const std::string& kind, int index);
  Value profile_sketch(int index, std::size_t order, bool sweep_path);
  Value parameter_value(const std::string& key, const Value& fallback);
  Value number(const std::string& key);
  Value entities();
  Value entity_record();
  Value plane_record();
  Value pair(double low, double high);
  std::string pick(const std::vector<std::string>& options);
  std::string sketch_reference();
  std::string body_reference();
  std::string plane_reference();
  int integer(int low, int high);
  double uniform(double low, double high);
  bool chance(double probability);

  std::mt19937 random_;
  SoakFiles files_;
  std::vector<std::string> kinds_;
  std::vector<std::string> sketch_names_;
  std::vector<std::string> plane_names_;
};

}  // namespace corvalen::testing
