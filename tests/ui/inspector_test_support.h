#pragma once
// Helpers for the inspector tests: typing into boxes as a user does and recording emitted maps.
#include <vector>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include "core/value.h"
#include "support/inspector_probe.h"
#include "ui/panels/feature_inspector_panel.h"

namespace corvalen::test {

// Replaces the number in `box` by `text`, one key press per character.
inline void type_into(QAbstractSpinBox* box, const QString& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Picks `text` in `combo` as a choice in its popup list does: one change of the current item.
inline void choose(QComboBox* combo, const QString& text) {
  const int target = combo->findText(text);
  ASSERT_GE(target, 0) << text.toStdString();
  combo->setCurrentIndex(target);
}

struct Emission {
  QString tool;
  Value map;
};

// Records every feature_confirmed and param_changed of a panel with its map.
struct PanelRecorder {
  std::vector<Emission> confirmed;
  std::vector<Emission> changed;

  explicit PanelRecorder(ui::FeatureInspectorPanel& panel) {
    QObject::connect(&panel, &ui::FeatureInspectorPanel::feature_confirmed, &panel,
                     [this](const QString& tool, const Value& map) { confirmed.push_back({tool, map}); });
    QObject::connect(&panel, &ui::FeatureInspectorPanel::param_changed, &panel,
                     [this](const QString& tool, const Value& map) { changed.push_back({tool, map}); });
  }
};

inline void click_ok(ui::FeatureInspectorPanel& panel) { QTest::mouseClick(frame_of(panel).btn_ok, Qt::LeftButton); }

}  // namespace corvalen::test
