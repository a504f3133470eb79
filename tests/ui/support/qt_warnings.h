#pragma once
// Turns every Qt warning, critical or fatal message into a test failure, so warnings cannot pile up unseen.
#include <QString>

namespace corvalen::test {

void install_qt_warning_guard();

// While alive, Qt warnings whose text contains `fragment` are expected: they are counted, not failed.
class ExpectQtWarning {
 public:
  explicit ExpectQtWarning(QString fragment);
  ~ExpectQtWarning();
  ExpectQtWarning(const ExpectQtWarning&) = delete;
  ExpectQtWarning& operator=(const ExpectQtWarning&) = delete;
  int count() const;
};

}  // namespace corvalen::test
