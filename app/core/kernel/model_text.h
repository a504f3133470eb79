#pragma once
// A look at a model file's text before the kernel reads it: the kernel's BREP reader loops without end
// on a file cut off part-way.
#include <optional>
#include <string>
#include <string_view>

namespace corvalen::kernel {

// Why a file in the kernel's BREP text form ends before its last shape (a sentence), or nullopt when
// it is whole or is not in that form at all (the kernel's reader then refuses it on its own).
std::optional<std::string> brep_text_cut_off(std::string_view text);

// The same for a STEP file: one that opens as STEP ("ISO-10303-21;") must close as STEP
// ("END-ISO-10303-21;").
std::optional<std::string> step_text_cut_off(std::string_view text);

}  // namespace corvalen::kernel
