/*
 * Checks the main window's title as the X server holds it, not just as Qt reports it. Each reading
 * opens its own X connection and fetches the property again, while a bounded wait lets the
 * window's events run until the expected text arrives. The single test takes one window through a
 * fresh design, a change, a save and a new file, so each step depends on the state left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <xcb/xcb.h>

#include "main_window_test_support.h"
#include "support/scripted_dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/shell/startup.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

// The 0 lets the server create the atom if it does not exist yet. XCB replies are allocated with
// malloc, hence std::free as the deleter.
xcb_atom_t atom_named(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                                      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The title the window manager is given (_NET_WM_NAME of the window), read from the X server.
QString title_on_screen(const QWidget& window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  QString title;
  // xcb_connect returns an object even when it fails, so the error is tested here and the
  // disconnect below runs either way. A failed connection or reply gives an empty title.
  if (xcb_connection_has_error(connection) == 0) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                         atom_named(connection, "_NET_WM_NAME"), atom_named(connection, "UTF8_STRING"), 0, 1024);
    // The length 1024 in the request counts 32-bit units, so up to 4096 bytes of title are read;
    // the value length used below is in bytes.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (reply)
      title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                xcb_get_property_value_length(reply.get()));
  }
  xcb_disconnect(connection);
  return title;
}

// Waits (bounded) for the title on screen to become `expected` and returns what it is then.
QString title_on_screen_becoming(const QWidget& window, const QString& expected) {
  // On a timeout the title is read once more, so a failed comparison shows the real text.
  return QTest::qWaitFor([&] { return title_on_screen(window) == expected; }, 2000) ? expected : title_on_screen(window);
}

TEST(WindowTitle, NamesTheProgramOnceMarksChangesAndFollowsNew) {
  // The application object is shared by the whole process, so its name is kept here and put back
  // at the end.
  const QString application_name = QCoreApplication::applicationName();
  configure_application(*qApp);  // the application object as the program sets it up
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Corvalen"));
  QTemporaryDir folder;
  test::ScriptedDialogs dialogs;
  MainWindow window(nullptr, false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(title_on_screen_becoming(window, WINDOW_TITLE), WINDOW_TITLE);

  test::add_box(*probe_of(window).document());
  const QString changed = QStringLiteral("*") + WINDOW_TITLE;
  EXPECT_EQ(title_on_screen_becoming(window, changed), changed);

  // The file answer must be in place before the save is called. Saving then replaces the star with
  // the file name.
  dialogs.answer_file(folder.filePath(QStringLiteral("part.cvln")));
  ASSERT_TRUE(window.on_save_design());
  const QString saved = QStringLiteral("Corvalen — part.cvln");
  EXPECT_EQ(title_on_screen_becoming(window, saved), saved);
  EXPECT_EQ(test::shown_title(window), saved);

  window.on_new_file();
  EXPECT_EQ(title_on_screen_becoming(window, WINDOW_TITLE), WINDOW_TITLE);
  EXPECT_TRUE(dialogs.messages.empty());
  QCoreApplication::setApplicationName(application_name);
}

}  // namespace
}  // namespace corvalen::ui
