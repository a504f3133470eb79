#pragma once
// The file name Save As suggests for a design.
#include <QString>

namespace corvalen::ui {

// Lower case, blanks as underscores, characters a file name cannot hold removed, cut to 80 characters
// (a file name holds 255 bytes), ".cvln" appended ("Untitled" gives "untitled.cvln"); a name left
// empty becomes "untitled".
QString suggested_design_file_name(const QString& design_name);

}  // namespace corvalen::ui
