#pragma once
// Runs kernel work so that OCCT exceptions and signals become a message instead of a crash.
#include <functional>
#include <optional>
#include <string>

namespace corvalen::kernel {

// Installs OCCT's signal handlers and silences its console printers; safe to call repeatedly.
void initialize();

// Runs the work; returns the failure's text when it threw (OCCT failure, signal or std::exception).
// An OCCT failure whose text is not a sentence of ours gives a sentence saying the kernel failed.
[[nodiscard]] std::optional<std::string> run_guarded(const std::function<void()>& work);

}  // namespace corvalen::kernel
