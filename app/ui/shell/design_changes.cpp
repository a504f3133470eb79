/*
 * Keeps a copy of a design's saved content, compares the live design against it, and words the
 * questions asked before work is lost. mark_unchanged takes the copy together with the design's
 * change count. has_changes looks at the counts first and lets differs walk the features only when
 * neither the mark nor the stored answer settles it. The two request builders only fill in a
 * message; showing it and acting on the answer is left to the caller.
 */
#include "ui/shell/design_changes.h"

#include <cmath>

namespace corvalen::ui {
namespace {

// Equal as the project file would write them: whole numbers and floating ones apart (25 and 25.0
// differ), the same keys in the same order, the same bytes; a number that is not finite cannot be
// saved and never equals.
bool same_as_written(const Value& a, const Value& b) {
  // An integer can be held as signed or unsigned, and type() tells these apart. This test
  // therefore comes before the type comparison, or a 5 held one way would differ from a 5 held the
  // other.
  if (a.is_number_integer() && b.is_number_integer()) return a == b;
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::value_t::object:
      if (a.size() != b.size()) return false;
      // Both iterators move in step, and the size check above keeps ib from running past its end.
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key() || !same_as_written(ia.value(), ib.value())) return false;
      return true;
    case Value::value_t::array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_as_written(a[i], b[i])) return false;
      return true;
    case Value::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      // An infinity equals itself, so isfinite has to rule it out; testing x is enough, since x ==
      // y then makes y finite too. The sign test separates 0.0 from -0.0, which == treats as
      // equal.
      return std::isfinite(x) && x == y && std::signbit(x) == std::signbit(y);
    }
    default: return a == b;
  }
}

}  // namespace

void DesignChanges::mark_unchanged(const Document& document) {
  // The copy is completed in a local before it replaces the old one, so a failure while copying
  // leaves the earlier mark as it was.
  Snapshot snapshot{document.name, document.timeline_index, {}};
  snapshot.features.reserve(document.features.size());
  for (const auto& feature : document.features)
    snapshot.features.push_back(
        {feature->feature_id, feature->name, feature->feature_type, feature->suppressed, feature->parameters});
  unchanged_ = std::move(snapshot);
  unchanged_count_ = document.change_count();
  // The stored answer was measured against the previous snapshot. If it stayed, an answer kept for
  // count 7 could be returned when a design marked at count 3 reaches 7.
  last_answer_.reset();
}

bool DesignChanges::has_changes(const Document& document) const {
  if (!unchanged_) return true;
  if (document.change_count() == unchanged_count_) return false;
  // One comparison serves each count: marked at 4, the first call at 6 compares, later calls at 6
  // reuse the result, and a call at 7 compares again.
  if (!last_answer_ || last_answer_->first != document.change_count())
    last_answer_ = {document.change_count(), differs(document)};
  return last_answer_->second;
}

// Needs a snapshot to be present, which has_changes checks first. Features are matched by
// position, so the same features in another order count as a change.
bool DesignChanges::differs(const Document& document) const {
  if (document.name != unchanged_->name || document.timeline_index != unchanged_->timeline_index ||
      document.features.size() != unchanged_->features.size())
    return true;
  for (std::size_t i = 0; i < document.features.size(); ++i) {
    const BaseFeature& now = *document.features[i];
    const Feature& then = unchanged_->features[i];
    if (now.feature_id != then.feature_id || now.name != then.name || now.feature_type != then.feature_type ||
        now.suppressed != then.suppressed || !same_as_written(now.parameters, then.parameters))
      return true;
  }
  return false;
}

MessageRequest unsaved_changes_request(const QString& design_label, bool open_sketch) {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Unsaved Changes");
  request.text = open_sketch ? QStringLiteral("The design \"%1\" has changes that are not saved, among them the sketch "
                                              "being drawn.\nSave them before going on? Save finishes the sketch first.")
                                   .arg(design_label)
                             : QStringLiteral("The design \"%1\" has changes that are not saved.\nSave them before going on?")
                                   .arg(design_label);
  request.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
  request.default_button = QMessageBox::Save;
  request.button_texts = {{QMessageBox::Save, QStringLiteral("Save")},
                          {QMessageBox::Discard, QStringLiteral("Discard")},
                          {QMessageBox::Cancel, QStringLiteral("Cancel")}};
  return request;
}

MessageRequest cancel_sketch_request() {
  MessageRequest request;
  request.kind = MessageKind::question;
  request.title = QStringLiteral("Cancel Sketch");
  request.text = QStringLiteral("The sketch holds drawing that is not finished.\nDiscard it?");
  request.buttons = QMessageBox::Discard | QMessageBox::Cancel;
  // Enter takes the default button, so a hasty key press keeps the drawing.
  request.default_button = QMessageBox::Cancel;
  request.button_texts = {{QMessageBox::Discard, QStringLiteral("Discard")},
                          {QMessageBox::Cancel, QStringLiteral("Keep Drawing")}};
  return request;
}

}  // namespace corvalen::ui
