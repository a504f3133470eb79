#pragma once
// Texts cut to the room a widget has, in the font it draws with; the whole text goes to the tool tip.
#include <QString>

class QLabel;

namespace corvalen::ui {

// Shows `text` in `label` elided (at the right unless `mode` says otherwise) to `width` pixels of the label's
// polished font; the tool tip holds the whole text when it is cut and is cleared when it is not.
void set_elided_text(QLabel& label, const QString& text, int width, Qt::TextElideMode mode = Qt::ElideRight);

}  // namespace corvalen::ui
