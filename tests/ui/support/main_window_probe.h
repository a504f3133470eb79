#pragma once
// Reads a main window's own lists, for tests of what its command forms offer.
#include <QStringList>

#include "ui/shell/main_window.h"

namespace corvalen::ui {

class MainWindowProbe {
 public:
  static QStringList profiles_and_surfaces(const MainWindow& window) {
    return window._get_available_profiles_and_surfaces();
  }
};

}  // namespace corvalen::ui
