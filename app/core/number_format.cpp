/*
 * Turns doubles into text through std::to_chars, which ignores the locale. Non-finite values, and
 * results too long for a buffer, fall back to the shortest form.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace corvalen {

std::string format_number(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, ec == std::errc() ? end : buf);
  // 60 arrives as "60" and becomes "60.0"; "1e+20" already shows it is a floating value.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

std::string format_fixed(double value, int decimals) {
  if (!std::isfinite(value)) return format_number(value);
  // The largest double has 309 integer digits, which leaves room for a sign, the point and 89
  // decimals.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(buf, end) : format_number(value);
}

std::string format_signed(double value, int decimals) {
  const std::string text = format_fixed(value, decimals);
  if (text.front() != '-') return "+" + text;
  // -0.04 at one decimal gives "-0.0", with no other digit, so it becomes "+0.0".
  const bool rounds_to_zero = text.find_first_not_of("-0.") == std::string::npos;
  return rounds_to_zero ? "+" + text.substr(1) : text;
}

std::string format_general(double value, int significant) {
  if (!std::isfinite(value)) return format_number(value);
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
  return ec == std::errc() ? std::string(buf, end) : format_number(value);
}

long long floor_div(long long a, long long b) {
  long long q = a / b;
  // -7 / 2 truncates to -3 with a remainder and differing signs, so q drops to -4. b must not be
  // zero.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace corvalen
