#include "ui/panels/feature_inspector_panel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/command_table.h"
#include "ui/look/dark_theme.h"
#include "ui/panels/feature_inspector_style.h"
#include "ui/panels/forms/form_previews.h"
#include "ui/panels/forms/form_rules.h"
#include "ui/panels/forms/form_widgets.h"
#include "ui/panels/forms/stored_values.h"

namespace corvalen::ui {
namespace {

// Takes every item out of `layout`: widgets are hidden and scheduled for deletion, nested layouts
// emptied the same way and discarded, spacers discarded.
void empty_layout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
      delete item;
    } else if (QLayout* nested = item->layout()) {
      empty_layout(nested);
      delete nested;
    } else {
      delete item;
    }
  }
}

}  // namespace

FeatureInspectorPanel::FeatureInspectorPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FeatureInspectorPanel"));
  setMinimumWidth(260);
  setMaximumWidth(360);
  build_frame();
  setStyleSheet(QString::fromUtf8(FEATURE_INSPECTOR_QSS));
}

void FeatureInspectorPanel::build_frame() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  header_card = new QFrame;
  header_card->setObjectName(QStringLiteral("HeaderCard"));
  auto* header = new QHBoxLayout(header_card);
  header->setContentsMargins(12, 10, 10, 10);
  title_label = new QLabel(QStringLiteral("FEATURE INSPECTOR"));
  title_label->setObjectName(QStringLiteral("PanelHeaderTitle"));
  badge_label = new QLabel(QStringLiteral("SOLID"));
  badge_label->setObjectName(QStringLiteral("PanelHeaderBadge"));
  btn_close = new QPushButton(QStringLiteral("✕"));
  btn_close->setObjectName(QStringLiteral("CloseButton"));
  connect(btn_close, &QPushButton::clicked, this, &FeatureInspectorPanel::on_cancel_clicked);
  // A long title wraps onto a second line rather than being cut at the panel's edge.
  title_label->setWordWrap(true);
  title_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  header->addWidget(title_label, 1);
  header->addWidget(badge_label);
  header->addWidget(btn_close);
  layout->addWidget(header_card);

  error_banner_frame = new QFrame;
  error_banner_frame->setStyleSheet(QString::fromUtf8(ERROR_BANNER_QSS));
  auto* banner = new QVBoxLayout(error_banner_frame);
  banner->setContentsMargins(10, 6, 10, 6);
  banner->setSpacing(2);
  lbl_error_banner = new QLabel;
  lbl_error_banner->setWordWrap(true);
  lbl_error_banner->setStyleSheet(QString::fromUtf8(ERROR_BANNER_LABEL_STYLE));
  banner->addWidget(lbl_error_banner);
  error_banner_frame->hide();
  layout->addWidget(error_banner_frame);

  scroll_area = new QScrollArea;
  scroll_area->setWidgetResizable(true);
  scroll_area->setFrameShape(QFrame::NoFrame);
  scroll_area->setStyleSheet(QString::fromUtf8(TRANSPARENT_PANEL_QSS));
  body_widget = new QWidget;
  body_layout = new QVBoxLayout(body_widget);
  body_layout->setContentsMargins(14, 14, 14, 14);
  body_layout->setSpacing(12);
  scroll_area->setWidget(body_widget);
  layout->addWidget(scroll_area, 1);

  footer_frame = new QFrame;
  footer_frame->setStyleSheet(QString::fromUtf8(FOOTER_STYLE));
  auto* footer = new QHBoxLayout(footer_frame);
  footer->setContentsMargins(12, 8, 12, 8);
  footer->setSpacing(10);
  btn_cancel = new QPushButton(QStringLiteral("Cancel"));
  btn_cancel->setObjectName(QStringLiteral("ActionCancel"));
  btn_ok = new QPushButton(QStringLiteral("OK"));
  btn_ok->setObjectName(QStringLiteral("ActionOk"));
  connect(btn_cancel, &QPushButton::clicked, this, &FeatureInspectorPanel::on_cancel_clicked);
  connect(btn_ok, &QPushButton::clicked, this, &FeatureInspectorPanel::on_ok_clicked);
  footer->addWidget(btn_cancel);
  footer->addWidget(btn_ok);
  layout->addWidget(footer_frame);
}

void FeatureInspectorPanel::setVisible(bool visible) {
  QFrame::setVisible(visible);
  // The hole preview ends with its form, whatever closes it: OK, Cancel, or the window hiding the panel.
  if (!visible && previews_) previews_->drop_hole_preview();
}

void FeatureInspectorPanel::clear_body() {
  clear_error_banner();
  empty_layout(body_layout);
  static_cast<FormFields&>(*this) = FormFields{};
  touched_.clear();
}

void FeatureInspectorPanel::show_error_banner(const QString& message) {
  const QString text = QStringLiteral("⚠ ") + message;
  lbl_error_banner->setText(text);
  error_banner_frame->show();
  if (lbl_fillet_warning) lbl_fillet_warning->setText(text);
}

void FeatureInspectorPanel::clear_error_banner() {
  error_banner_frame->hide();
  lbl_error_banner->clear();
}

void FeatureInspectorPanel::on_ok_clicked() {
  if (current_tool == Tool::none) {
    hide();
    return;
  }
  clear_error_banner();
  const Value params = gather_params();
  const CommandRow* row = commands().find_tool(current_tool);
  if (row && row->picks == Picks::edges && text_or(combo_edges) == QString::fromUtf8(EDGE_SCOPES[0].text) &&
      selected_edge_indices.empty()) {
    const QString message = QString::fromUtf8(EDGE_SELECTION_REFUSAL);
    show_error_banner(message);
    return;
  }
  Q_EMIT feature_confirmed(tool_id(current_tool), params);
  if (error_banner_frame->isHidden()) hide();
}

void FeatureInspectorPanel::on_cancel_clicked() {
  hide();
  current_tool = Tool::none;
  Q_EMIT feature_cancelled();
}

Value FeatureInspectorPanel::gather_params() const {
  return gather_ && current_tool != Tool::none ? (this->*gather_)() : Value::object();
}

const CommandTable& FeatureInspectorPanel::commands() const { return commands_ ? *commands_ : standard_commands(); }

QString FeatureInspectorPanel::form_title(Tool tool) const {
  const CommandRow* row = commands().find_tool(tool);
  return row ? qt_text(row->texts.form_title) : QString();
}

void FeatureInspectorPanel::open_as(Tool tool) {
  current_tool = tool;
  title_label->setText(form_title(tool));
}

void FeatureInspectorPanel::begin_form(Tool tool, const QString& badge, const Value& params, Gather gather,
                                       bool with_footer) {
  if (previews_) {
    if (tool != Tool::extrude) previews_->drop_extrude_arrow();
    if (tool != Tool::hole) previews_->drop_hole_preview();
  }
  current_tool = tool;
  gather_ = gather;
  seed_ = params.is_object() ? params : Value::object();
  title_label->setText(form_title(tool));
  badge_label->setText(badge);
  footer_frame->setVisible(with_footer);
  clear_body();
}

void FeatureInspectorPanel::end_form() {
  body_layout->addStretch(1);
  show();
}

void FeatureInspectorPanel::add_caption(const QString& text, QLayout* layout) {
  add_widget(make_caption(text), layout);
}

void FeatureInspectorPanel::add_widget(QWidget* widget, QLayout* layout) {
  (layout ? layout : body_layout)->addWidget(widget);
}

QHBoxLayout* FeatureInspectorPanel::add_row(int spacing, QLayout* layout) {
  QHBoxLayout* row = make_row(spacing);
  auto* box = qobject_cast<QBoxLayout*>(layout ? layout : body_layout);
  box->addLayout(row);
  return row;
}

void FeatureInspectorPanel::watch(QObject* widget, const char* key) {
  const std::string name = key;
  const auto touch = [this, name] { touched_.insert(name); };
  if (auto* combo = qobject_cast<QComboBox*>(widget))
    connect(combo, &QComboBox::currentIndexChanged, this, touch);
  else if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
    connect(box, &QDoubleSpinBox::valueChanged, this, touch);
  else if (auto* int_box = qobject_cast<QSpinBox*>(widget))
    connect(int_box, &QSpinBox::valueChanged, this, touch);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    connect(button, &QAbstractButton::toggled, this, touch);
}

void FeatureInspectorPanel::seed_name_combo(QComboBox* combo, const char* key, int fallback_index) {
  const std::optional<QString> text = stored_text(seed_, key);
  if (text && !text->isEmpty()) {
    if (combo->findText(*text) < 0) combo->addItem(*text);
    combo->setCurrentIndex(combo->findText(*text));
  } else if (combo->count() > 0) {
    combo->setCurrentIndex(fallback_index < 0 ? combo->count() - 1 : std::min(fallback_index, combo->count() - 1));
  }
}

void FeatureInspectorPanel::seed_choice_combo(QComboBox* combo, const std::optional<QString>& text) {
  if (!text) return;
  const int index = combo->findText(*text);
  if (index >= 0) combo->setCurrentIndex(index);
}

double FeatureInspectorPanel::seeded_number(const char* key, double fallback) const {
  return stored_number(seed_, key).value_or(fallback);
}

QDoubleSpinBox* FeatureInspectorPanel::seeded_box(const char* key, BoxRange range, double fallback,
                                                  const QString& suffix, const QString& prefix) {
  QDoubleSpinBox* box = make_double_box(range, seeded_number(key, fallback), suffix, prefix);
  watch(box, key);
  return box;
}

QDoubleSpinBox* FeatureInspectorPanel::add_number(const QString& caption, const char* key, BoxRange range,
                                                  double fallback, const QString& suffix) {
  add_caption(caption);
  QDoubleSpinBox* box = seeded_box(key, range, fallback, suffix);
  add_widget(box);
  return box;
}

QComboBox* FeatureInspectorPanel::add_choice(const QString& caption, const char* key, const QStringList& items) {
  add_caption(caption);
  QComboBox* combo = make_combo(items);
  seed_choice_combo(combo, stored_text(seed_, key));
  watch(combo, key);
  add_widget(combo);
  return combo;
}

QComboBox* FeatureInspectorPanel::add_coded_choice(const QString& caption, const char* key,
                                                   std::span<const ChoiceCode> table) {
  add_caption(caption);
  QComboBox* combo = make_combo(choice_texts(table));
  if (const auto code = stored_text(seed_, key)) seed_choice_combo(combo, text_for_code(table, *code));
  watch(combo, key);
  add_widget(combo);
  return combo;
}

QCheckBox* FeatureInspectorPanel::add_flag(const QString& text, const char* key, bool fallback, QLayout* layout) {
  QCheckBox* check = make_check(text, seeded_flag(key, fallback));
  watch(check, key);
  add_widget(check, layout);
  return check;
}

int FeatureInspectorPanel::seeded_int(const char* key, int fallback) const {
  return stored_int(seed_, key).value_or(fallback);
}

bool FeatureInspectorPanel::seeded_flag(const char* key, bool fallback) const {
  return stored_flag(seed_, key).value_or(fallback);
}

void FeatureInspectorPanel::put(Value& map, const char* key, Value current, Missing missing, bool seeded) const {
  if (seeded && is_seed_map(seed_) && !touched_.count(key)) {
    auto it = seed_.find(key);
    if (it != seed_.end()) {
      map[key] = *it;
      return;
    }
    if (missing == Missing::omit) return;
    if (missing == Missing::null) {
      map[key] = nullptr;
      return;
    }
  }
  map[key] = std::move(current);
}

}  // namespace corvalen::ui
