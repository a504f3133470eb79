#include "core/document/feature_dependants.h"

#include <set>
#include <string>

#include "core/features/modeling_context.h"
#include "core/kernel/guard.h"

namespace corvalen {
namespace {

std::set<std::string> readable_names(const ModelingContext& context) {
  std::set<std::string> names;
  for (const auto& entry : context.bodies) names.insert(entry.first);
  for (const auto& [name, record] : context.sketches)
    if (!record.is_body_surface) names.insert(name);
  for (const auto& entry : context.construction_planes) names.insert(entry.first);
  return names;
}

// What the feature at `index` adds to the names a context holds, the history before it run first on a
// context of its own; the document's results and every feature's error_message stay as they were.
std::vector<std::string> names_made_by(Document& document, int index) {
  std::vector<std::string> messages;
  std::set<std::string> before;
  ModelingContext context;
  for (int i = 0; i <= index; ++i) {
    BaseFeature& feature = *document.features[static_cast<std::size_t>(i)];
    messages.push_back(feature.error_message);
    if (i == index) before = readable_names(context);
    // A failed feature leaves the bodies it read as they were, as a recompute does.
    const auto bodies = context.bodies.entries();
    bool ok = true;
    if (kernel::run_guarded([&] { ok = feature.compute(context); }) || !ok) context.bodies.assign(bodies);
  }
  for (int i = 0; i <= index; ++i)
    document.features[static_cast<std::size_t>(i)]->error_message = messages[static_cast<std::size_t>(i)];
  std::vector<std::string> made;
  for (const std::string& name : readable_names(context))
    if (before.count(name) == 0) made.push_back(name);
  return made;
}

bool reads_name(const std::string& text, const std::string& name) {
  return text == name || (text.size() > name.size() + 1 && text.starts_with(name) && text[name.size()] == ':');
}

bool names_any(const Value& value, const std::vector<std::string>& names) {
  if (value.is_string()) {
    for (const std::string& name : names)
      if (reads_name(value.get_ref<const std::string&>(), name)) return true;
    return false;
  }
  if (value.is_object()) {
    for (const auto& [key, item] : value.items())
      if (key != "entities" && names_any(item, names)) return true;
    return false;
  }
  if (value.is_array()) {
    for (const auto& item : value)
      if (names_any(item, names)) return true;
  }
  return false;
}

}  // namespace

std::vector<int> dependant_features(Document& document, int index) {
  std::vector<int> readers;
  if (index < 0 || index >= static_cast<int>(document.features.size())) return readers;
  const std::vector<std::string> made = names_made_by(document, index);
  if (made.empty()) return readers;
  for (int i = index + 1; i < static_cast<int>(document.features.size()); ++i)
    if (names_any(document.features[static_cast<std::size_t>(i)]->parameters, made)) readers.push_back(i);
  return readers;
}

}  // namespace corvalen
