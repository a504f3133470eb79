#pragma once
// The one sink for the core's diagnostic lines: standard error unless the application attaches its own.
#include <functional>
#include <string_view>

namespace corvalen {

using LogSink = std::function<void(std::string_view line)>;

// Hands one diagnostic line (without its line break) to the current sink.
void log_line(std::string_view line);

// Attaches a sink and returns the one it replaces; an empty sink restores standard error.
LogSink set_log_sink(LogSink sink);

}  // namespace corvalen
