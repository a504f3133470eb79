#pragma once
// The question asked before a feature is deleted from the history.
#include <QString>
#include <QStringList>

#include "core/document/document.h"
#include "ui/dialogs.h"

namespace corvalen::ui {

// "Delete Feature": names the feature and the later features that read it; Delete (Yes) or Cancel,
// Cancel by default.
MessageRequest feature_deletion_request(const QString& feature_name, const QStringList& dependant_names);

// Asks through the dialog seam whether the feature at `index` may be deleted; true for Delete.
bool confirm_feature_deletion(QWidget* parent, Document& document, int index);

}  // namespace corvalen::ui
