#pragma once
// What a feature reads from the context, known from its kind and parameters, and a stamp of those
// inputs as one context holds them: two equal stamps mean the feature saw the same bodies, sketch
// records and planes (the same shape objects, the same record writes).
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "core/features/base_feature.h"
#include "core/features/modeling_context.h"

namespace corvalen {

// Which bodies a kind reads besides those its parameters name.
enum class BodyScope {
  Named,       // only the bodies its parameters name
  BodyNames,   // also the names of every body (it makes a body under the next free name)
  TargetElse,  // the body its target key names when present; else every body (the last, the one it overlaps most)
};

struct FeatureReads {
  // Every text the parameters hold, and the part before a ':' ("Body 1" of "Body 1: Top Face"):
  // each is looked up among the bodies, sketch records, planes and construction planes.
  std::set<std::string> names;
  BodyScope scope = BodyScope::Named;
  std::string target;  // the body a TargetElse kind names ("" for none)
};

// What the feature reads, from the table of kinds; nullopt for a kind the table does not know
// (registered since), whose results are never kept.
std::optional<FeatureReads> feature_reads(const BaseFeature& feature);

// The inputs `reads` names, as the context holds them now.
struct ReadStamp {
  std::string text;                  // presence, record revisions, plane values, body names
  std::vector<TopoDS_Shape> shapes;  // the bodies read, compared by identity
  bool operator==(const ReadStamp& other) const;
};
ReadStamp read_stamp(const FeatureReads& reads, const ModelingContext& context);

}  // namespace corvalen
