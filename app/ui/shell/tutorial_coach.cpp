/*
 * Walks the user through a tutorial on a floating card. start_tutorial copies the record and
 * resets the index, the navigation buttons move the index, and refresh_step_ui turns record and
 * index into texts and button states. An empty current_tutorial means that none is running, which
 * the step methods test first. The card does not perform a step itself: it emits the step's action
 * id for whoever is connected. An event filter on the parent keeps it in its corner.
 */
#include "ui/shell/tutorial_coach.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::ui {
namespace {

// The card and the auto button are matched by object name, the navigation buttons by their
// cssClass property. These strings must agree with the ones set in the constructor, build_ui and
// nav_button, or the rule silently stops applying.
constexpr const char* kCoachStyle = R"QSS(
QFrame#TutorialCoachOverlay { background-color: #161d28; border: 2px solid #00b4d8; border-radius: 10px; }
QPushButton#CoachAutoBtn {
    background-color: #0077b6; color: #ffffff; border: 1px solid #00d4ff; border-radius: 5px;
    padding: 6px 12px; font-size: 9pt; font-weight: bold;
}
QPushButton#CoachAutoBtn:hover { background-color: #0096c7; }
QPushButton#CoachAutoBtn:disabled { background-color: #1b3446; color: #6f8496; border-color: #2a4a60; }
QPushButton[cssClass="CoachNavBtn"] {
    background-color: #243042; color: #e0e8f0; border: 1px solid #35465e; border-radius: 5px;
    padding: 6px 14px; font-size: 9pt; font-weight: bold;
}
QPushButton[cssClass="CoachNavBtn"]:hover { background-color: #304159; color: #ffffff; }
QPushButton[cssClass="CoachNavBtn"]:disabled { background-color: #1a212c; color: #56606e; border-color: #262f3d; }
)QSS";

// Made without a parent: the label gets its owner when its layout is part of the coach.
QLabel* styled_label(const QString& text, const char* style) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString::fromLatin1(style));
  return label;
}

QPushButton* nav_button(const QString& text, int min_width) {
  auto* button = new QPushButton(text);
  button->setMinimumSize(min_width, 34);
  // Set at creation because Qt evaluates property selectors when a widget is polished; a later
  // change would need a new polish to show.
  button->setProperty("cssClass", "CoachNavBtn");
  return button;
}

}  // namespace

// A 400 x 250 coach in a 1000 x 700 parent goes to (582, 432). In a parent 300 wide the sum would
// be -118, so x stops at 16: the left edge stays visible and the overflow runs off to the right.
QPoint tutorial_coach_position(QSize parent, QSize coach) {
  return {std::max(16, parent.width() - coach.width() - 18), std::max(16, parent.height() - coach.height() - 18)};
}

TutorialCoachOverlay::TutorialCoachOverlay(QWidget* parent) : QFrame(parent) {
  setObjectName("TutorialCoachOverlay");
  setStyleSheet(QString::fromLatin1(kCoachStyle));
  // With the width fixed, the wrapped texts decide the height alone, which reposition_in_parent
  // counts on.
  setFixedWidth(400);
  build_ui();
  hide();
  if (parent) parent->installEventFilter(this);
}

bool TutorialCoachOverlay::eventFilter(QObject* watched, QEvent* event) {
  // A hidden coach is skipped, as start_tutorial places it again when it shows it.
  if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) reposition_in_parent();
  return QFrame::eventFilter(watched, event);
}

void TutorialCoachOverlay::build_ui() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);

  auto* header = new QHBoxLayout;
  lbl_tut_name = styled_label("TUTORIAL", "color: #00d4ff; font-size: 8.5pt; font-weight: bold;");
  // A long title wraps onto a second line; the coach's height follows.
  lbl_tut_name->setWordWrap(true);
  lbl_step_badge = styled_label("STEP 1 OF 4",
                                "color: #ffca3a; background-color: #2b2412; border-radius: 4px; padding: 2px 7px; "
                                "font-size: 8pt; font-weight: bold;");
  btn_close = new QPushButton("✕");
  btn_close->setFixedSize(28, 28);
  // No padding: the window's button padding would leave the 28 px square no room for the cross.
  btn_close->setStyleSheet(
      "background: transparent; color: #8899aa; border: none; padding: 0px; font-weight: bold; font-size: 10pt;");
  header->addWidget(lbl_tut_name, 1);
  header->addWidget(lbl_step_badge);
  header->addWidget(btn_close);
  layout->addLayout(header);

  lbl_step_title = styled_label("Step Title", "color: #ffffff; font-size: 11pt; font-weight: bold;");
  lbl_step_title->setWordWrap(true);
  layout->addWidget(lbl_step_title);
  lbl_instruction = styled_label("Step instructions...", "color: #c5d4e6; font-size: 9.5pt; line-height: 1.35;");
  lbl_instruction->setWordWrap(true);
  // Instructions are read as HTML in every case, so a literal "<" or "&" in a step's text has to
  // be escaped.
  lbl_instruction->setTextFormat(Qt::RichText);
  layout->addWidget(lbl_instruction);

  btn_auto_perform = new QPushButton("✨ Auto-Perform Step (Show Me)");
  btn_auto_perform->setObjectName("CoachAutoBtn");
  btn_auto_perform->setMinimumHeight(34);
  btn_auto_perform->setCursor(Qt::PointingHandCursor);
  layout->addWidget(btn_auto_perform);

  auto* navigation = new QHBoxLayout;
  btn_prev = nav_button("← Previous", 115);
  btn_next = nav_button("Next Step →", 135);
  navigation->addWidget(btn_prev);
  navigation->addStretch();
  navigation->addWidget(btn_next);
  layout->addLayout(navigation);

  connect(btn_close, &QPushButton::clicked, this, &TutorialCoachOverlay::close_tutorial);
  connect(btn_auto_perform, &QPushButton::clicked, this, &TutorialCoachOverlay::on_auto_perform_clicked);
  connect(btn_prev, &QPushButton::clicked, this, &TutorialCoachOverlay::prev_step);
  connect(btn_next, &QPushButton::clicked, this, &TutorialCoachOverlay::next_step);
}

void TutorialCoachOverlay::start_tutorial(const TutorialRecord& record) {
  current_tutorial = record;
  current_step_index = 0;
  // Texts go in before the placing below, because the height taken there depends on how they wrap.
  refresh_step_ui();
  show();
  raise();
  reposition_in_parent();
}

void TutorialCoachOverlay::refresh_step_ui() {
  // Past this test count is at least 1, so the clamp below has a valid range.
  if (!current_tutorial || current_tutorial->steps.empty()) return;
  const int count = static_cast<int>(current_tutorial->steps.size());
  // The index is a public field, so it is brought into range before use. With 4 steps, index 3
  // reads "STEP 4 OF 4" and turns the next button into the finish button.
  const int index = std::clamp(current_step_index, 0, count - 1);
  const TutorialStep& step = current_tutorial->steps[static_cast<std::size_t>(index)];
  lbl_tut_name->setText(current_tutorial->title.toUpper());
  lbl_step_badge->setText(QString("STEP %1 OF %2").arg(index + 1).arg(count));
  lbl_step_title->setText(step.title);
  lbl_instruction->setText(step.instruction);
  btn_prev->setEnabled(index > 0);
  btn_next->setText(index == count - 1 ? "✔ Finish Tutorial" : "Next Step →");
  reposition_in_parent();
}

void TutorialCoachOverlay::reposition_in_parent() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // Qt gives -1 when the height does not depend on the width; the size hint serves then.
  const int needed = heightForWidth(width());
  resize(width(), needed > 0 ? needed : sizeHint().height());
  // size() is read after the resize, so the bottom edge is reckoned from the new height.
  move(tutorial_coach_position(parent->size(), size()));
}

void TutorialCoachOverlay::on_auto_perform_clicked() {
  if (!current_tutorial) return;
  const auto& steps = current_tutorial->steps;
  // No clamping here: an index out of range requests nothing rather than some other step's action.
  if (current_step_index < 0 || current_step_index >= static_cast<int>(steps.size())) return;
  const QString& action = steps[static_cast<std::size_t>(current_step_index)].action_id;
  if (!action.isEmpty()) emit perform_step_requested(action);
}

void TutorialCoachOverlay::next_step() {
  if (!current_tutorial) return;
  // With 4 steps, index 3 fails the test (4 < 4), so the finish button closes the tutorial.
  if (current_step_index + 1 < static_cast<int>(current_tutorial->steps.size())) {
    ++current_step_index;
    refresh_step_ui();
  } else {
    close_tutorial();
  }
}

void TutorialCoachOverlay::prev_step() {
  if (!current_tutorial || current_step_index <= 0) return;
  --current_step_index;
  refresh_step_ui();
}

void TutorialCoachOverlay::close_tutorial() {
  // Cleared before the signal, so that connected slots already find no tutorial running.
  current_tutorial.reset();
  hide();
  emit tutorial_closed();
}

}  // namespace corvalen::ui
