/*
 * Collects the features before the history marker that carry an error message, and offers them as
 * a set of ids or as one status line. Both public functions go through the same helper, so they
 * agree on what counts as failed. The helper returns pointers into the document, usable only while
 * its features stay in place.
 */
#include "ui/shell/failed_features.h"

#include <algorithm>
#include <vector>

#include "ui/qt_text.h"

namespace corvalen::ui {
namespace {

// In history order.
std::vector<const BaseFeature*> failed_features(const Document& document) {
  std::vector<const BaseFeature*> failed;
  // A marker beyond the end is cut to the feature count, and a negative one leaves the loop
  // without a pass.
  const int marker = std::min(document.timeline_index, static_cast<int>(document.features.size()));
  for (int i = 0; i < marker; ++i) {
    const BaseFeature& feature = *document.features[static_cast<std::size_t>(i)];
    if (!feature.error_message.empty()) failed.push_back(&feature);
  }
  return failed;
}

}  // namespace

std::set<std::string> failed_feature_ids(const Document& document) {
  std::set<std::string> ids;
  for (const BaseFeature* feature : failed_features(document)) ids.insert(feature->feature_id);
  return ids;
}

QString failed_features_status(const Document& document) {
  const std::vector<const BaseFeature*> failed = failed_features(document);
  if (failed.empty()) return {};
  // Both texts go in with one arg call, so a "%2" inside a feature's name is not taken for a
  // placeholder.
  QString text = QStringLiteral("⚠ %1 failed: %2")
                     .arg(shown_text(failed.front()->name), shown_text(failed.front()->error_message));
  // The list is not empty here, so the unsigned subtraction cannot wrap; three failures give 2.
  const auto others = failed.size() - 1;
  if (others == 1) text += QStringLiteral(" (1 more feature failed too)");
  if (others > 1) text += QStringLiteral(" (%1 more features failed too)").arg(others);
  return text;
}

}  // namespace corvalen::ui
