#pragma once
// Command icons painted in code: one pictogram per icon key on a transparent square.
#include <QIcon>
#include <QString>

namespace corvalen::ui {

// The icon of `key` as one size x size pixmap; an unknown or empty key gives the fallback tile.
QIcon create_cad_icon(const QString& key, int size = 48);

}  // namespace corvalen::ui
