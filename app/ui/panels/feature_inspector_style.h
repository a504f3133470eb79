/*
 * Holds the panel's look as compile-time Qt style sheet text. The large sheet finds widgets in two
 * ways: by object name after "#", and by the dynamic "class" property after a dot, as in
 * QPushButton.PlaneOptionBtn. Both are plain string matches, so renaming a widget without its rule
 * drops the styling silently. The three smaller strings are separate pieces for the error banner
 * and the footer.
 */
#pragma once
// The inspector panel's own style sheet and the styles of its frame pieces.
namespace corvalen::ui {

// Selectors without a name, such as QDoubleSpinBox and QComboBox, reach every such widget below
// the one that carries the sheet. The slider handle's margins of -4px let it overhang the 4px
// groove on both sides, giving a height of 4 + 4 + 4 = 12px.
inline constexpr const char* FEATURE_INSPECTOR_QSS = R"(
QFrame#FeatureInspectorPanel { background-color: #212226; border-left: 1px solid #33353b; }
QLabel#PanelHeaderTitle { background: transparent; font-size: 11pt; font-weight: bold; color: #ffffff; letter-spacing: 0.5px; }
QLabel#PanelHeaderBadge { font-size: 8.5pt; font-weight: bold; color: #00b4d8; background-color: #123040; border-radius: 3px; padding: 2px 6px; }
QPushButton#CloseButton { background-color: transparent; color: #888888; font-size: 12pt; font-weight: bold; border: none; border-radius: 3px; padding: 2px 6px; }
QPushButton#CloseButton:hover { background-color: #c92a2a; color: #ffffff; }
QFrame#HeaderCard { background-color: #282a30; border-bottom: 1px solid #383a42; padding: 8px 10px; }
QLabel.FieldLabel { font-size: 9.5pt; color: #aaaaaa; font-weight: 500; }
QDoubleSpinBox { background-color: #1a1b1e; color: #00e0ff; border: 1px solid #3e4149; border-radius: 4px; padding: 4px 8px; font-size: 10pt; font-weight: bold; }
QDoubleSpinBox:focus { border: 1px solid #0098ff; background-color: #22252a; }
QComboBox { background-color: #1a1b1e; color: #e0e0e0; border: 1px solid #3e4149; border-radius: 4px; padding: 4px 8px; font-size: 9.5pt; }
QComboBox:focus { border: 1px solid #0098ff; }
QSlider::groove:horizontal { height: 4px; background: #33353b; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #007acc; border-radius: 2px; }
QSlider::handle:horizontal { background: #ffffff; border: 1px solid #007acc; width: 12px; margin-top: -4px; margin-bottom: -4px; border-radius: 6px; }
QPushButton#ActionOk { background-color: #007acc; color: #ffffff; border: 1px solid #0098ff; border-radius: 4px; padding: 7px 16px; font-weight: bold; font-size: 10pt; }
QPushButton#ActionOk:hover { background-color: #0098ff; }
QPushButton#ActionCancel { background-color: #2d3036; color: #cccccc; border: 1px solid #3e4149; border-radius: 4px; padding: 7px 14px; font-weight: 500; font-size: 10pt; }
QPushButton#ActionCancel:hover { background-color: #3b3e46; color: #ffffff; }
QPushButton.PlaneOptionBtn { background-color: #282a30; color: #e0e0e0; border: 1px solid #3a3c44; border-radius: 5px; padding: 10px 12px; font-size: 9.5pt; text-align: left; }
QPushButton.PlaneOptionBtn:hover { background-color: #094771; border: 1px solid #007acc; color: #ffffff; }
)";

// QLabel derives from QFrame, so a label inside the banner matches this rule too.
inline constexpr const char* ERROR_BANNER_QSS =
    "QFrame { background-color: #3a181c; border-bottom: 1px solid #d32f2f; padding: 8px 10px; }";
// The border and padding resets keep a label from repeating the banner's own bottom line and
// inset.
inline constexpr const char* ERROR_BANNER_LABEL_STYLE =
    "color: #ff8787; font-size: 8.8pt; font-weight: bold; border: none; padding: 0px;";
// Bare declarations without a selector: they need one before they can be merged into a larger
// sheet.
inline constexpr const char* FOOTER_STYLE =
    "background-color: #1c1d21; border-top: 1px solid #33353b; padding: 10px 14px;";

}  // namespace corvalen::ui
