/*
 * Builds a framed overlay offering ways to begin work and reports the choice through signals; it
 * opens or creates no project itself. The constructor builds the widget tree once, with one column
 * of cards from the tutorial table and one from the sample table, then watches its parent and the
 * parent's window. Each click handler hides the hub first, emits the signal of the choice, if
 * there is one, and emits closed last. Placement is computed by a free function from plain sizes
 * and applied on show and whenever a watched widget changes its size or layout.
 */
#include "ui/shell/welcome_hub.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/sample_projects/sample_projects.h"
#include "ui/look/dark_theme.h"
#include "ui/qt_text.h"
#include "ui/shell/emblem_badge.h"
#include "ui/shell/format_texts.h"
#include "ui/shell/tutorials.h"

namespace corvalen::ui {
namespace {

// The rules find their widgets by object name or by the cssClass property, so both must match the
// strings set in the code below. The header's 12px corners are the overlay's 14px radius less its
// 2px border, which keeps the header inside the rounded outline.
constexpr const char* kHubStyle = R"QSS(
QFrame#WelcomeHubOverlay { background-color: #131822; border: 2px solid #00a8e8; border-radius: 14px; }
QFrame#WelcomeHubOverlay QLabel { background: transparent; }
QFrame#HubHeader {
    background-color: #0d121a; border-bottom: 1px solid #233044;
    border-top-left-radius: 12px; border-top-right-radius: 12px;
}
QPushButton[cssClass="PrimaryHeroBtn"] {
    background-color: #0077b6; color: #ffffff; border: 1.5px solid #00b4d8; border-radius: 8px;
    padding: 10px 16px; font-size: 10pt; font-weight: bold; text-align: left;
}
QPushButton[cssClass="PrimaryHeroBtn"]:hover { background-color: #0096c7; border: 1.5px solid #48cae4; }
QPushButton[cssClass="SecondaryHeroBtn"] {
    background-color: #1c2533; color: #e2eaf4; border: 1.5px solid #2e3d52; border-radius: 8px;
    padding: 10px 16px; font-size: 10pt; font-weight: bold; text-align: left;
}
QPushButton[cssClass="SecondaryHeroBtn"]:hover { background-color: #253246; border: 1.5px solid #00b4d8; color: #ffffff; }
QFrame[cssClass="ItemCard"] { background-color: #19212e; border: 1px solid #2a364b; border-radius: 8px; }
QFrame[cssClass="ItemCard"]:hover { border: 1px solid #00b4d8; background-color: #1e2838; }
QPushButton[cssClass="CardActionBtn"] {
    background-color: #0077b6; color: #ffffff; border: 1px solid #00a8e8; border-radius: 5px;
    padding: 6px 14px; font-size: 9pt; font-weight: bold;
}
QPushButton[cssClass="CardActionBtn"]:hover { background-color: #0096c7; }
QPushButton[cssClass="SampleActionBtn"] {
    background-color: #26354a; color: #00e5ff; border: 1px solid #00b4d8; border-radius: 5px;
    padding: 6px 14px; font-size: 9pt; font-weight: bold;
}
QPushButton[cssClass="SampleActionBtn"]:hover { background-color: #0077b6; color: #ffffff; }
QPushButton#HubCloseBtn {
    background-color: transparent; color: #8a99ad; border: none; border-radius: 4px;
    font-size: 13pt; font-weight: bold; padding: 4px 10px;
}
QPushButton#HubCloseBtn:hover { background-color: #c92a2a; color: #ffffff; }
)QSS";

constexpr const char* kCardTitleStyle = "color: #ffffff; font-size: 10pt; font-weight: bold;";
constexpr const char* kCardTextStyle = "color: #a3b4c8; font-size: 8.5pt;";
constexpr const char* kCardFootStyle = "color: #6c829c; font-size: 8pt; font-weight: bold;";
constexpr const char* kColumnHeadingStyle =
    "color: #00d4ff; font-size: 9.5pt; font-weight: bold; letter-spacing: 0.8px;";

// The label starts without a parent and gets one when its layout is attached to a widget. The
// style is decoded as Latin-1, so it must stay ASCII.
QLabel* styled_label(const QString& text, const char* style, bool wrap = false) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString::fromLatin1(style));
  label->setWordWrap(wrap);
  return label;
}

// The chip's own style sheet outranks the hub's, so its background wins over the transparent one
// that the hub sets for its labels.
QLabel* chip(const QString& text, const char* colour, const char* background) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QString("color: %1; background-color: %2; border-radius: 4px; padding: 2px 7px; "
                               "font-size: 8pt; font-weight: bold;")
                           .arg(colour, background));
  return label;
}

// The text is passed on as it is, so a caller whose text holds an ampersand must double it first,
// as hero_button does.
QPushButton* class_button(const QString& text, const char* css_class) {
  auto* button = new QPushButton(text);
  // Set before the button joins the styled tree: a property changed after the style is applied
  // does not restyle the widget by itself.
  button->setProperty("cssClass", css_class);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Two lines of text; an ampersand is doubled so the button shows it instead of taking it as a mnemonic.
QPushButton* hero_button(const QString& first, const QString& second, const char* css_class) {
  QPushButton* button = class_button(QString(first + "\n" + second).replace("&", "&&"), css_class);
  button->setMinimumSize(250, 64);
  return button;
}

// The shared minimum size keeps the buttons of neighbouring cards alike as long as their texts fit
// in it.
QPushButton* card_action_button(const QString& text, const char* css_class) {
  QPushButton* button = class_button(text, css_class);
  button->setMinimumSize(142, 32);
  return button;
}

// A card frame: a title row with a chip, a wrapped text and the footer row.
QFrame* item_card(const QString& title, QLabel* title_chip, const QString& text, QHBoxLayout* footer) {
  // The card takes over the chip, the footer and the widgets in the footer once its layout
  // receives them, so callers must not reuse them in another card.
  auto* card = new QFrame;
  card->setProperty("cssClass", "ItemCard");
  // Has the frame repainted when the mouse enters or leaves it, which the ItemCard hover rule
  // needs to show.
  card->setAttribute(Qt::WA_Hover);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(5);
  auto* top = new QHBoxLayout;
  // The title takes the spare width and wraps, leaving the chip at its natural size on the right.
  top->addWidget(styled_label(title, kCardTitleStyle, true), 1);
  top->addWidget(title_chip);
  layout->addLayout(top);
  layout->addWidget(styled_label(text, kCardTextStyle, true));
  layout->addLayout(footer);
  return card;
}

// A heading over a frameless transparent scroll area listing `cards`.
QWidget* card_column(const QString& heading, const QList<QWidget*>& cards) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  layout->addWidget(styled_label(heading, kColumnHeadingStyle));
  auto* scroll = new QScrollArea;
  // The list follows the width of the scroll area, so the wrapped card texts reflow instead of
  // running off to the side.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet(QString::fromUtf8(TRANSPARENT_PANEL_QSS));
  auto* list = new QWidget;
  auto* list_layout = new QVBoxLayout(list);
  // The 6px on the right keep the cards clear of the scroll bar.
  list_layout->setContentsMargins(0, 0, 6, 0);
  list_layout->setSpacing(8);
  for (QWidget* card : cards) list_layout->addWidget(card);
  // Takes up the spare height, so a short list stays at the top with its cards unstretched.
  list_layout->addStretch();
  // The list already has its layout here; a layout added after setWidget would leave the list
  // invisible. The scroll area owns the list from now on.
  scroll->setWidget(list);
  layout->addWidget(scroll, 1);
  return column;
}

}  // namespace

// Picks a base size, fits the hub into it and centres it there. For a base of 1300 by 840 the hub
// is 980 by 640 at (160, 100).
QRect welcome_hub_geometry(std::optional<QSize> parent_size, QSize window_size) {
  const auto large_enough = [](QSize size) { return size.width() >= 400 && size.height() >= 300; };
  QSize base(1300, 840);
  // The parent's size is preferred, then the window's, both only from 400 by 300 up, since a
  // widget not yet laid out can report a tiny size. If both are too small, the parent's size is
  // raised to at least 980 by 680: a parent of 100 by 30 gives a hub of 920 by 620 at (30, 30).
  // Without a parent or a usable window the 1300 by 840 default stays.
  if (parent_size && large_enough(*parent_size))
    base = *parent_size;
  else if (large_enough(window_size))
    base = window_size;
  else if (parent_size)
    base = QSize(std::max(980, parent_size->width()), std::max(680, parent_size->height()));
  const int pw = base.width(), ph = base.height();
  // Aims for a 30px margin on each side, within 820 to 980 wide and 500 to 640 high.
  int w = std::min(980, std::max(820, pw - 60));
  int h = std::min(640, std::max(500, ph - 60));
  // The lower limits above can exceed a small base, so the size is cut to leave 10px on each side.
  // A base of 800 by 600 first gives 820 by 540, then 780 by 540 at (10, 30). The floors of 640
  // and 440 win over the fit: a base of 400 by 300 gives 640 by 440, larger than the base.
  if (w > pw - 20) w = std::max(640, pw - 20);
  if (h > ph - 20) h = std::max(440, ph - 20);
  // The 10px minimum keeps the top left corner inside the parent even when the hub is larger than
  // the base and the centring offset is negative.
  return {std::max(10, (pw - w) / 2), std::max(10, (ph - h) / 2), w, h};
}

WelcomeHubOverlay::WelcomeHubOverlay(QWidget* parent) : QFrame(parent) {
  setObjectName("WelcomeHubOverlay");
  resize(980, 640);
  setStyleSheet(QString::fromLatin1(kHubStyle));
  // Runs before the event filters are installed, so the tree is complete when the first watched
  // event arrives.
  build_ui();
  if (parent != nullptr) {
    // The parent is watched for its own changes, and its window because the geometry may fall back
    // on the window's size. When the parent is itself the window, one filter is enough.
    parent->installEventFilter(this);
    if (parent->window() != parent) parent->window()->installEventFilter(this);
  }
}

QWidget* WelcomeHubOverlay::build_header() {
  auto* header = new QFrame;
  header->setObjectName("HubHeader");
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(22, 16, 18, 16);
  layout->setSpacing(16);
  layout->addWidget(new EmblemBadgeWidget(58));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(styled_label("VELTRAVEN  •  ENGINEERING SUITE",
                                "color: #00d4ff; font-size: 8.5pt; font-weight: bold; letter-spacing: 2px;"));
  texts->addWidget(styled_label("Welcome to Corvalen Studio", "color: #ffffff; font-size: 17pt; font-weight: bold;"));
  texts->addWidget(styled_label("Create a new parametric 3D design, open an existing project, or launch an "
                                "interactive tutorial & sample model.",
                                "color: #9cb1c9; font-size: 9.5pt;", true));
  // The stretch gives the texts the spare width and so pushes the close button to the right edge.
  layout->addLayout(texts, 1);

  btn_close = new QPushButton("✕");
  btn_close->setObjectName("HubCloseBtn");
  btn_close->setFixedSize(36, 32);
  btn_close->setToolTip("Close Welcome Hub and keep the current design");
  layout->addWidget(btn_close, 0, Qt::AlignTop);
  connect(btn_close, &QPushButton::clicked, this, &WelcomeHubOverlay::on_close_clicked);
  return header;
}

QWidget* WelcomeHubOverlay::build_tutorial_card(const TutorialRecord& tutorial) {
  QPushButton* start = card_action_button("Start Tutorial ▸", "CardActionBtn");
  // The lambda holds its own copy of the id, so the click does not depend on the record reference
  // passed in here.
  connect(start, &QPushButton::clicked, this, [this, id = tutorial.id] { on_tutorial_clicked(id); });
  auto* footer = new QHBoxLayout;
  footer->addWidget(styled_label(QString("%1 Guided Steps").arg(tutorial.steps.size()), kCardFootStyle));
  footer->addStretch();
  footer->addWidget(start);
  return item_card(tutorial.title, chip(tutorial.difficulty, "#ffca3a", "#2b2412"), tutorial.summary, footer);
}

QWidget* WelcomeHubOverlay::build_sample_card(const SampleProject& sample) {
  QStringList badges;
  for (const std::string& badge : sample.badges) badges << QString::fromStdString(badge);
  QPushButton* open = card_action_button("Open Sample ▸", "SampleActionBtn");
  connect(open, &QPushButton::clicked, this,
          [this, id = QString::fromStdString(sample.id)] { on_sample_clicked(id); });
  auto* footer = new QHBoxLayout;
  // The badge line wraps and takes the spare width, so a long list of badges grows downwards
  // instead of squeezing the button.
  footer->addWidget(styled_label(badges.join(" • "), kCardFootStyle, true), 1);
  footer->addWidget(open);
  return item_card(QString::fromStdString(sample.title),
                   chip(QString::fromStdString(sample.category), "#00e5ff", "#102a3a"),
                   QString::fromStdString(sample.description), footer);
}

void WelcomeHubOverlay::build_ui() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(build_header());

  auto* body = new QVBoxLayout;
  body->setContentsMargins(22, 16, 22, 18);
  body->setSpacing(14);
  auto* hero = new QHBoxLayout;
  hero->setSpacing(14);
  btn_new_project = hero_button("➕  Create New Project", "Start a clean 3D workspace", "PrimaryHeroBtn");
  btn_open_project = hero_button("📂  Open / Import Project", qt_text(import_formats_line()), "SecondaryHeroBtn");
  btn_quick_tutorial =
      hero_button("🎓  Start Beginner Tutorial", "Guided 2D Sketch & 3D Extrude", "SecondaryHeroBtn");
  // Equal stretch shares the row evenly among the three buttons, whatever the length of their
  // texts.
  for (QPushButton* button : {btn_new_project, btn_open_project, btn_quick_tutorial}) hero->addWidget(button, 1);
  body->addLayout(hero);
  connect(btn_new_project, &QPushButton::clicked, this, &WelcomeHubOverlay::on_new_clicked);
  connect(btn_open_project, &QPushButton::clicked, this, &WelcomeHubOverlay::on_open_clicked);
  // Starts the first tutorial in the table, read at the moment of the click. The table must
  // therefore not be empty, and the beginner tutorial has to stay first for the button's text to
  // hold.
  connect(btn_quick_tutorial, &QPushButton::clicked, this,
          [this] { on_tutorial_clicked(INTERACTIVE_TUTORIALS.front().id); });

  QList<QWidget*> tutorial_cards;
  // Cards appear in table order, so reordering a table reorders its column.
  for (const TutorialRecord& tutorial : INTERACTIVE_TUTORIALS) tutorial_cards << build_tutorial_card(tutorial);
  QList<QWidget*> sample_cards;
  for (const SampleProject& sample : SAMPLE_PROJECTS) sample_cards << build_sample_card(sample);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(16);
  columns->addWidget(card_column("🎓  INTERACTIVE TUTORIALS (STEP-BY-STEP)", tutorial_cards), 1);
  columns->addWidget(card_column("📦  SAMPLE 3D CAD PROJECTS (CLICK TO OPEN)", sample_cards), 1);
  // Only the columns stretch; the header and the hero row keep their height, and a low hub makes
  // the lists scroll.
  body->addLayout(columns, 1);
  root->addLayout(body, 1);
}

// The result is in the parent's coordinates. Both sizes are read afresh on each call, so it can be
// repeated at any time.
void WelcomeHubOverlay::center_in_parent() {
  QWidget* parent = parentWidget();
  const std::optional<QSize> parent_size = parent ? std::optional<QSize>(parent->size()) : std::nullopt;
  setGeometry(welcome_hub_geometry(parent_size, window()->size()));
}

void WelcomeHubOverlay::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  center_in_parent();
  // Places the hub a second time once control is back in the event loop, because the parent's size
  // may still change while the window is being shown and laid out. With the hub as context object,
  // the timer does nothing if the hub is destroyed first.
  QTimer::singleShot(0, this, &WelcomeHubOverlay::center_in_parent);
}

bool WelcomeHubOverlay::eventFilter(QObject* watched, QEvent* event) {
  QWidget* parent = parentWidget();
  const bool watched_widget = parent != nullptr && (watched == parent || watched == parent->window());
  const QEvent::Type type = event->type();
  // A hidden hub is left alone, as showEvent places it when it comes back. LayoutRequest is
  // included because a layout pass can move things without the window being resized.
  if (watched_widget && !isHidden() &&
      (type == QEvent::Resize || type == QEvent::Show || type == QEvent::LayoutRequest))
    center_in_parent();
  // The event is only observed: the base class returns false, so the watched widget still receives
  // it.
  return QFrame::eventFilter(watched, event);
}

// Hiding comes first, so directly connected listeners find the hub already out of the way, even if
// they open a dialog. The other handlers keep the same order.
void WelcomeHubOverlay::on_new_clicked() {
  hide();
  emit new_project_requested();
  emit closed();
}

// The one path that emits closed alone, which means that nothing was chosen.
void WelcomeHubOverlay::on_close_clicked() {
  hide();
  emit closed();
}

void WelcomeHubOverlay::on_open_clicked() {
  hide();
  emit open_project_requested();
  emit closed();
}

void WelcomeHubOverlay::on_sample_clicked(const QString& sample_id) {
  hide();
  emit sample_project_selected(sample_id);
  emit closed();
}

// Serves both the tutorial cards and the quick start button, so the two routes behave alike.
void WelcomeHubOverlay::on_tutorial_clicked(const QString& tutorial_id) {
  hide();
  emit tutorial_selected(tutorial_id);
  emit closed();
}

}  // namespace corvalen::ui
