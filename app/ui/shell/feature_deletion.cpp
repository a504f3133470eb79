/*
 * Builds the question asked before a feature is deleted and puts it to the user.
 * confirm_feature_deletion gathers the names of the features that depend on the one at the index,
 * passes them to feature_deletion_request and reduces the answer to yes or no. It deletes nothing
 * itself; that is left to the caller.
 */
#include "ui/shell/feature_deletion.h"

#include "core/document/feature_dependants.h"

namespace corvalen::ui {

MessageRequest feature_deletion_request(const QString& feature_name, const QStringList& dependant_names) {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Delete Feature");
  request.text = QStringLiteral("Delete \"%1\" from the history?").arg(feature_name);
  if (!dependant_names.isEmpty()) {
    request.text += QStringLiteral("\n\nThese later features read it and may fail without it:");
    // Names are appended after arg has run, so a percent sign in one stays as it is.
    for (const QString& name : dependant_names) request.text += QStringLiteral("\n  • ") + name;
  }
  request.buttons = QMessageBox::Yes | QMessageBox::Cancel;
  request.default_button = QMessageBox::Cancel;
  request.button_texts = {{QMessageBox::Yes, QStringLiteral("Delete")}};
  return request;
}

bool confirm_feature_deletion(QWidget* parent, Document& document, int index) {
  // An index outside the history is refused before any dialog appears.
  if (index < 0 || index >= static_cast<int>(document.features.size())) return false;
  QStringList dependants;
  for (const int reader : dependant_features(document, index))
    dependants << QString::fromStdString(document.features[static_cast<std::size_t>(reader)]->name);
  const QString name = QString::fromStdString(document.features[static_cast<std::size_t>(index)]->name);
  // Only Yes confirms; every other answer leaves the feature alone.
  return dialogs().message(parent, feature_deletion_request(name, dependants)) == QMessageBox::Yes;
}

}  // namespace corvalen::ui
