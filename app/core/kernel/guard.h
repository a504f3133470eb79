#pragma once
// Runs kernel work so that OCCT exceptions and signals become a message instead of a crash.
#include <functional>
#include <optional>
#include <string>

namespace corvalen::kernel {

// Installs the kernel's signal routing and silences OCCT's console printers; safe to call repeatedly.
void initialize();

// Runs the work; returns the failure's text when it threw (OCCT failure, signal or std::exception).
// Signals become failures only inside this call (see kernel_signals.h).
// An OCCT failure whose text is not a sentence of ours gives a sentence saying the kernel failed.
[[nodiscard]] std::optional<std::string> run_guarded(const std::function<void()>& work);

}  // namespace corvalen::kernel
