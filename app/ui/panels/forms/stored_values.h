#pragma once
// Tolerant readers of a stored parameter map for seeding form widgets: a key that is missing,
// null or of another type gives nullopt, so the widget keeps its default.
#include <optional>
#include <string_view>

#include <QString>

#include "core/value.h"

namespace corvalen::ui {

std::optional<double> stored_number(const Value& map, std::string_view key);
// Whole numbers only; a fractional number is truncated toward zero.
std::optional<int> stored_int(const Value& map, std::string_view key);
std::optional<bool> stored_flag(const Value& map, std::string_view key);
std::optional<QString> stored_text(const Value& map, std::string_view key);

// A map that seeds a form with stored values: an object with at least one key.
bool is_seed_map(const Value& map);

QString to_qstring(const Value& text_value);
Value text_value(const QString& text);

}  // namespace corvalen::ui
