#pragma once
// Locale-independent number texts.
#include <string>

namespace corvalen {

// Shortest text that reads back as the same double, with ".0" kept on whole values ("60.0", "2.5").
std::string format_number(double value);

// Fixed-point text with the given number of decimals ("-0.0" keeps its sign).
std::string format_fixed(double value, int decimals);

// A sign and fixed decimals ("+12.5", "-3.0"); a value that rounds to zero reads "+0.0", never "-0.0".
std::string format_signed(double value, int decimals);

// General format with at most `significant` significant digits and no trailing zeros
// ("2", "2.5", "1.25", "1e+06"), as printf's %g.
std::string format_general(double value, int significant = 6);

// Integer floor division and modulo (C++ '/' truncates towards zero).
long long floor_div(long long a, long long b);

}  // namespace corvalen
