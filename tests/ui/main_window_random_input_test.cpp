// Random input over the shown main window, one run per sample: mouse clicks, double-clicks, drags, hovers,
// wheel turns, keys and context menus from a fixed seed, every box and file dialog answered at random through
// the dialog seam and every menu left by keys. The run must end (no modal loop left open), the window must
// still load its sample afterwards, and nothing it says may be a kernel's internal text.
// CORVALEN_RANDOM_INPUT_EVENTS (events over all samples) and CORVALEN_RANDOM_INPUT_SEED choose other runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "core/design_report.h"
#include "core/sample_projects/sample_projects.h"
#include "support/artifacts.h"
#include "ui/dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/viewport/viewport3d.h"
#include "support/main_window_probe.h"

namespace corvalen::ui {
namespace {

int environment_number(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

int events_per_sample() {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kTotal = 500;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr int kTotal = 500;
#else
  constexpr int kTotal = 1000;
#endif
#else
  constexpr int kTotal = 1000;
#endif
  const int total = std::max(1, environment_number("CORVALEN_RANDOM_INPUT_EVENTS", kTotal));
  return std::max(1, total / static_cast<int>(SAMPLE_PROJECTS.size()));
}

// A text a user may read: none of the kernel's internal names or its exception texts.
bool shows_kernel_internals(const QString& text) {
  static const QRegularExpression internal(QStringLiteral("::|Standard_|NCollection|BRep_API|TopoDS|StdFail"));
  return internal.match(text).hasMatch();
}

// Every box gets one of its own buttons; a file dialog is cancelled, or given a file of a kind its filter names:
// a design, export or import written during the run, a sample file or an artwork fixture.
class RandomDialogs final : public Dialogs {
 public:
  RandomDialogs(std::mt19937& random, QDir folder, QStringList fixtures)
      : random_(random), folder_(std::move(folder)), fixtures_(std::move(fixtures)), previous_(&dialogs()) {
    set_dialogs(this);
  }
  ~RandomDialogs() override { set_dialogs(previous_); }
  RandomDialogs(const RandomDialogs&) = delete;
  RandomDialogs& operator=(const RandomDialogs&) = delete;

  QStringList texts;     // every box's title and text, in order
  bool settled = false;  // then boxes answer Discard (or their default) and file dialogs cancel

  QMessageBox::StandardButton message(QWidget*, const MessageRequest& request) override {
    texts << request.title << request.text;
    if (settled)
      return request.buttons.testFlag(QMessageBox::Discard) ? QMessageBox::Discard
             : request.default_button != QMessageBox::NoButton ? request.default_button
                                                                : QMessageBox::Ok;
    std::vector<QMessageBox::StandardButton> buttons;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
      if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
        buttons.push_back(static_cast<QMessageBox::StandardButton>(bit));
    if (buttons.empty()) return QMessageBox::Ok;
    return buttons[pick(buttons.size())];
  }

  QString file(QWidget*, const FileRequest& request) override {
    if (settled || pick(4) == 0) return {};
    const QStringList extensions = extensions_in(request.filter);
    if (request.mode == FileMode::save) {
      const QString extension = extensions.isEmpty() ? QStringLiteral("cvln") : extensions.front();
      return folder_.filePath(QStringLiteral("design_%1.%2").arg(pick(3)).arg(extension));
    }
    QStringList candidates;
    const QStringList written = folder_.entryList(QDir::Files);
    for (const QString& name : written) candidates << folder_.filePath(name);
    candidates << fixtures_;
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const QString& path) {
                                      return !extensions.contains(QFileInfo(path).suffix().toLower());
                                    }),
                     candidates.end());
    if (candidates.isEmpty()) return {};
    return candidates[static_cast<int>(pick(static_cast<std::size_t>(candidates.size())))];
  }

 private:
  std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

  static QStringList extensions_in(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    QStringList extensions;
    for (auto match = pattern.globalMatch(filter); match.hasNext();) extensions << match.next().captured(1).toLower();
    return extensions;
  }

  std::mt19937& random_;
  QDir folder_;
  QStringList fixtures_;
  Dialogs* previous_;
};

// Leaves every menu or drop-down list that opens, as a user does with the keys: a few steps down, then Return
// or Escape; one still open after a few tries is closed. Any other modal window bypassed the dialog seam.
class PopupKeys {
 public:
  explicit PopupKeys(std::mt19937& random) : random_(random) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    timer_.start(5);
  }

 private:
  void step() {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) {
      tries_ = 0;
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "a modal window outside the dialog seam: " << modal->windowTitle().toStdString();
        modal->close();
      }
      return;
    }
    if (++tries_ > 4) {
      popup->close();
      return;
    }
    const int downs = std::uniform_int_distribution<int>(0, 4)(random_);
    for (int i = 0; i < downs; ++i) QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, std::bernoulli_distribution(0.6)(random_) ? Qt::Key_Return : Qt::Key_Escape);
  }

  std::mt19937& random_;
  QTimer timer_;
  int tries_ = 0;
};

struct KeyStroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

// The keys the window routes (tools, palette, fit, undo and redo, finish and cancel), digits and signs for
// the fields, and the standard file shortcuts.
const std::vector<KeyStroke>& key_strokes() {
  static const std::vector<KeyStroke> keys = [] {
    std::vector<KeyStroke> out;
    for (Qt::Key key : {Qt::Key_L, Qt::Key_R, Qt::Key_C, Qt::Key_D, Qt::Key_P, Qt::Key_S, Qt::Key_F, Qt::Key_E,
                        Qt::Key_H, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete, Qt::Key_Backspace,
                        Qt::Key_Tab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space,
                        Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_5, Qt::Key_9, Qt::Key_Period, Qt::Key_Minus})
      out.push_back({key, Qt::NoModifier});
    for (Qt::Key key : {Qt::Key_Z, Qt::Key_Y, Qt::Key_S, Qt::Key_O, Qt::Key_N, Qt::Key_A})
      out.push_back({key, Qt::ControlModifier});
    out.push_back({Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier});
    out.push_back({Qt::Key_Tab, Qt::ShiftModifier});
    return out;
  }();
  return keys;
}

// Sends one random event to whatever widget is under a random point of the window (or has the focus, for
// keys) and returns what it sent.
class RandomInput {
 public:
  RandomInput(std::mt19937& random, MainWindow& window) : random_(random), window_(window) {}

  std::string send() {
    const int kind = number(0, 99);
    if (kind < 30) return click();
    if (kind < 38) return double_click();
    if (kind < 55) return drag();
    if (kind < 65) return hover();
    if (kind < 75) return wheel();
    if (kind < 97) return key();
    return context_menu();
  }

 private:
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  QPoint point() {
    // Two picks in five land on the viewport, where most of the work is.
    const QWidget& area = number(0, 4) < 2 ? static_cast<QWidget&>(*probe_of(window_).viewport()) : window_;
    const QPoint local(number(0, std::max(0, area.width() - 1)), number(0, std::max(0, area.height() - 1)));
    return area.mapTo(&window_, local);
  }

  QWidget* target_at(const QPoint& at, QPoint& local) {
    QWidget* target = window_.childAt(at);
    if (!target) target = &window_;
    local = target->mapFrom(&window_, at);
    return target;
  }

  Qt::MouseButton button() {
    const int which = number(0, 9);
    return which < 6 ? Qt::LeftButton : which < 8 ? Qt::RightButton : Qt::MiddleButton;
  }

  Qt::KeyboardModifiers modifiers() {
    const int which = number(0, 9);
    return which < 7 ? Qt::NoModifier : which < 9 ? Qt::ShiftModifier : Qt::ControlModifier;
  }

  static std::string where(const QWidget* target, const QPoint& at) {
    return target->metaObject()->className() + std::string(" ") + std::to_string(at.x()) + "," +
           std::to_string(at.y());
  }

  // Press and release; the release only when the press left the widget alive.
  std::string click() {
    QPoint local;
    QPointer<QWidget> target = target_at(point(), local);
    const Qt::MouseButton pressed = button();
    const Qt::KeyboardModifiers held = modifiers();
    const std::string text = "click " + std::to_string(static_cast<int>(pressed)) + " on " + where(target, local);
    QTest::mousePress(target.data(), pressed, held, local);
    if (target) QTest::mouseRelease(target.data(), pressed, held, local);
    return text;
  }

  std::string double_click() {
    QPoint local;
    QWidget* target = target_at(point(), local);
    const std::string text = "double-click on " + where(target, local);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, local);
    return text;
  }

  // Press, a few moves with the button held, release: each step goes to the widget under the point now,
  // as long as the pressed widget lives.
  std::string drag() {
    QPoint local;
    QPointer<QWidget> target = target_at(point(), local);
    const Qt::MouseButton pressed = button();
    const Qt::KeyboardModifiers held = modifiers();
    const std::string text = "drag " + std::to_string(static_cast<int>(pressed)) + " from " + where(target, local);
    QTest::mousePress(target.data(), pressed, held, local);
    QPoint at = target ? target->mapTo(&window_, local) : QPoint();
    for (int step = number(1, 5); step > 0 && target; --step) {
      at += QPoint(number(-60, 60), number(-60, 60));
      QTest::mouseMove(target.data(), target->mapFrom(&window_, at));
    }
    if (target) QTest::mouseRelease(target.data(), pressed, held, target->mapFrom(&window_, at));
    return text;
  }

  std::string hover() {
    QPoint local;
    QWidget* target = target_at(point(), local);
    const std::string text = "hover on " + where(target, local);
    QTest::mouseMove(target, local);
    return text;
  }

  std::string wheel() {
    QPoint local;
    QWidget* target = target_at(point(), local);
    const int delta = number(0, 1) ? 120 : -120;
    const std::string text = "wheel " + std::to_string(delta) + " on " + where(target, local);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers(), Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return text;
  }

  std::string key() {
    const KeyStroke& stroke = key_strokes()[static_cast<std::size_t>(number(0, int(key_strokes().size()) - 1))];
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && (focus == &window_ || window_.isAncestorOf(focus)) ? focus : &window_;
    const std::string text = "key " + QKeySequence(QKeyCombination(stroke.modifiers, stroke.key)).toString().toStdString() +
                             " to " + target->metaObject()->className();
    QTest::keyClick(target, stroke.key, stroke.modifiers);
    return text;
  }

  std::string context_menu() {
    QPoint local;
    QWidget* target = target_at(point(), local);
    const std::string text = "context menu on " + where(target, local);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    return text;
  }

  std::mt19937& random_;
  MainWindow& window_;
};

// Copies of the test data files in `folder`: a save after opening one writes over the copy, not the fixture.
QStringList fixture_copies(const QDir& folder) {
  QStringList files;
  for (QDirIterator it(QStringLiteral(CORVALEN_TEST_DATA_DIR), QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString copy = folder.filePath(QFileInfo(it.next()).fileName());
    if (QFile::copy(it.filePath(), copy)) files << copy;
  }
  return files;
}

class RandomInputOverSample : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RandomInputOverSample, EndsAndLeavesAWorkingWindow) {
  const SampleProject& sample = SAMPLE_PROJECTS[GetParam()];
  const int seed = environment_number("CORVALEN_RANDOM_INPUT_SEED", 1) + static_cast<int>(GetParam());
  const int events = events_per_sample();
  RecordProperty("seed", seed);
  RecordProperty("events", events);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir samples(folder.filePath(QStringLiteral("samples")));
  ASSERT_TRUE(QDir().mkpath(samples.path()));
  qputenv("CORVALEN_SAMPLES_DIR", samples.path().toLocal8Bit());
  ensure_sample_project_files(samples.path().toStdString());
  const QDir fixtures_folder(folder.filePath(QStringLiteral("fixtures")));
  ASSERT_TRUE(QDir().mkpath(fixtures_folder.path()));
  QStringList fixtures = fixture_copies(fixtures_folder);
  for (const QString& name : samples.entryList(QDir::Files)) fixtures << samples.filePath(name);

  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  RandomDialogs dialogs(random, QDir(folder.path()), fixtures);
  QStringList statuses;
  {
    MainWindow window(nullptr, false);
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [&](const QString& text) { statuses << text; });
    window.resize(1366, 768);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.on_load_sample_project(QString::fromStdString(sample.id));

    const PopupKeys popup_keys(random);
    RandomInput input(random, window);
    std::deque<std::string> recent;
    for (int event = 0; event < events && !HasFatalFailure(); ++event) {
      recent.push_back(std::to_string(event) + ": " + input.send());
      if (recent.size() > 25) recent.pop_front();
      QCoreApplication::processEvents();
      if (HasFailure()) break;
    }
    test::save_artifact(window.grab().toImage(), QStringLiteral("random_input_") + QString::fromStdString(sample.id));
    if (HasFailure()) {
      std::string trail;
      for (const std::string& line : recent) trail += "  " + line + "\n";
      ADD_FAILURE() << "seed " << seed << ", the last events:\n" << trail;
    }

    // Out of any mode and back to the sample, letting the changes go: the window still builds it.
    dialogs.settled = true;
    for (int i = 0; i < 3; ++i) QTest::keyClick(&window, Qt::Key_Escape);
    window.on_load_sample_project(QString::fromStdString(sample.id));
    Document fresh(sample.title);
    sample.builder(fresh);
    EXPECT_FALSE(probe_of(window).has_unsaved_changes());
    EXPECT_EQ(design_report(*probe_of(window).document()), design_report(fresh));
  }
  qunsetenv("CORVALEN_SAMPLES_DIR");

  for (const QString& text : dialogs.texts + statuses)
    EXPECT_FALSE(shows_kernel_internals(text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EverySample, RandomInputOverSample, ::testing::Range<std::size_t>(0, SAMPLE_PROJECTS.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& sample) {
                           return SAMPLE_PROJECTS[sample.param].id;
                         });

}  // namespace
}  // namespace corvalen::ui
