#pragma once
// A fixed table between the values of an enumeration and the names that files, signals and texts carry.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace corvalen {

template <typename E, std::size_t N>
struct NameTable {
  std::array<std::pair<E, std::string_view>, N> rows;

  // The value's name; `fallback` for a value the table lacks.
  constexpr std::string_view name(E value, std::string_view fallback = {}) const {
    for (const auto& [known, name] : rows)
      if (known == value) return name;
    return fallback;
  }

  // The value of a name; none for a name the table lacks.
  constexpr std::optional<E> value(std::string_view name) const {
    for (const auto& [value, known] : rows)
      if (known == name) return value;
    return std::nullopt;
  }
};

}  // namespace corvalen
