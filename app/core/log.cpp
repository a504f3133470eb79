/*
 * Routes diagnostic lines to a replaceable sink under one mutex, held while the sink runs, so a
 * sink must not call either function itself.
 */
#include "core/log.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace corvalen {
namespace {

std::mutex sink_mutex;
LogSink current_sink;

}  // namespace

void log_line(std::string_view line) {
  std::lock_guard lock(sink_mutex);
  if (current_sink) {
    current_sink(line);
  } else {
    std::cerr << line << std::endl;
  }
}

LogSink set_log_sink(LogSink sink) {
  std::lock_guard lock(sink_mutex);
  return std::exchange(current_sink, std::move(sink));
}

}  // namespace corvalen
