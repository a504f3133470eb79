#pragma once
// Locale-independent number texts.
#include <string>

namespace corvalen {

// Shortest text that reads back as the same double, with ".0" kept on whole values ("60.0", "2.5").
std::string format_number(double value);

// Fixed-point text with the given number of decimals ("-0.0" keeps its sign).
std::string format_fixed(double value, int decimals);

// Integer floor division and modulo (C++ '/' truncates towards zero).
long long floor_div(long long a, long long b);

}  // namespace corvalen
