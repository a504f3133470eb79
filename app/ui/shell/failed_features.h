#pragma once
// The features before the history marker that failed in the last recompute, and the status line
// that names them.
#include <set>
#include <string>

#include <QString>

#include "core/document/document.h"

namespace corvalen::ui {

// The ids of the features before the marker whose last compute reported an error.
std::set<std::string> failed_feature_ids(const Document& document);

// "⚠ {name} failed: {error}" for the first failed feature before the marker, with the number of the
// others; empty when none failed.
QString failed_features_status(const Document& document);

}  // namespace corvalen::ui
