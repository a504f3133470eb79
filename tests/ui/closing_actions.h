#pragma once
// The user's ways of closing or replacing the design, as the unsaved-changes tests drive them.
#include <string>

#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "core/project_file.h"
#include "main_window_test_support.h"
#include "ui/shell/welcome_hub.h"
#include "support/main_window_probe.h"

namespace corvalen::test {

enum class ClosingAction { exit, close_window, new_design, open, import_project, sample, tutorial, hub_new };

inline std::string closing_action_name(ClosingAction action) {
  switch (action) {
    case ClosingAction::exit: return "Exit";
    case ClosingAction::close_window: return "CloseWindow";
    case ClosingAction::new_design: return "New";
    case ClosingAction::open: return "Open";
    case ClosingAction::import_project: return "ImportProject";
    case ClosingAction::sample: return "Sample";
    case ClosingAction::tutorial: return "Tutorial";
    case ClosingAction::hub_new: return "HubCreateNewProject";
  }
  return {};
}

inline bool closes_window(ClosingAction action) {
  return action == ClosingAction::exit || action == ClosingAction::close_window;
}

// Open and Import ask for a file first: the caller queues it.
inline void perform_closing_action(ui::MainWindow& window, ClosingAction action) {
  switch (action) {
    case ClosingAction::exit: menu_entry(window, "File", "Exit")->trigger(); break;
    case ClosingAction::close_window: window.windowHandle()->close(); break;
    case ClosingAction::new_design: menu_entry(window, "File", "New Design")->trigger(); break;
    case ClosingAction::open: menu_entry(window, "File", "Open Design...")->trigger(); break;
    case ClosingAction::import_project: menu_entry(window, "File", "Import CAD / Design...")->trigger(); break;
    case ClosingAction::sample: first_entry_of(window, "File", "Open Sample Project")->trigger(); break;
    case ClosingAction::tutorial: first_entry_of(window, "Help", "Interactive Tutorials")->trigger(); break;
    case ClosingAction::hub_new:
      window.on_show_welcome_hub();
      QTest::mouseClick(probe_of(window).welcome_hub()->btn_new_project, Qt::LeftButton);
      break;
  }
}

// The features of the project file at `path`; {"(no file)"} when there is none to read.
inline QStringList features_on_disk(const QString& path) {
  Document read;
  if (!load_project(path.toStdString(), read).ok) return {QStringLiteral("(no file)")};
  return feature_names(read);
}

}  // namespace corvalen::test
