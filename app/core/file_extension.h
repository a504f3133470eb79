#pragma once
// The extension that decides how a file is read or written.
#include <string>

namespace corvalen {

// Lower-cased extension of the path's file name, with its dot; empty when it has none.
std::string lower_extension(const std::string& path);

}  // namespace corvalen
