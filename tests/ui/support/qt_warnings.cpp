/*
 * The message handler and ExpectQtWarning share two file-wide variables, so only one expectation
 * holds at a time: a second one replaces the fragment and restarts the count, and either
 * destructor ends it.
 */
#include "support/qt_warnings.h"

#include <QtGlobal>
#include <gtest/gtest.h>

namespace corvalen::test {
namespace {

QString expected_fragment;
int expected_count = 0;

void guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // The empty check matters, since every message contains an empty fragment.
  if (!expected_fragment.isEmpty() && message.contains(expected_fragment)) {
    ++expected_count;
    return;
  }
  ADD_FAILURE() << "Qt message (" << type << ") at " << (context.file ? context.file : "?") << ":"
                << context.line << ": " << message.toStdString();
}

}  // namespace

void install_qt_warning_guard() { qInstallMessageHandler(guard); }

ExpectQtWarning::ExpectQtWarning(QString fragment) {
  expected_fragment = std::move(fragment);
  expected_count = 0;
}

ExpectQtWarning::~ExpectQtWarning() { expected_fragment.clear(); }

int ExpectQtWarning::count() const { return expected_count; }

}  // namespace corvalen::test
