#pragma once
// The main window as a user sees it on a screen of a given size.
#include <QSize>

namespace corvalen::ui {
class MainWindow;
}

namespace corvalen::test {

// Places the window on a screen of `size` as the program places it, shows it and waits until it is exposed.
bool show_on_screen(ui::MainWindow& window, QSize size);

}  // namespace corvalen::test
