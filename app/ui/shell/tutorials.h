#pragma once
// The five guided tutorials: fixed lists of steps, each with a title, rich-text instruction and action id.
#include <vector>

#include <QString>

namespace corvalen::ui {

struct TutorialStep {
  QString title;
  QString instruction;  // rich text with <b> and <i>
  QString action_id;    // empty for a step without Show Me
};

struct TutorialRecord {
  QString id;
  QString title;
  QString difficulty;
  QString summary;
  std::vector<TutorialStep> steps;
};

extern const std::vector<TutorialRecord> INTERACTIVE_TUTORIALS;

// The first record with this id, or nullptr.
const TutorialRecord* find_tutorial(const QString& id);

}  // namespace corvalen::ui
