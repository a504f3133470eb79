#pragma once
// The extent of model space. Past it the kernel's intersection and checking algorithms lose all
// precision, and some of them never finish, so such input is refused with a sentence.
namespace corvalen {

inline constexpr double kMaxModelCoordinate = 1.0e6;  // mm from the origin
inline constexpr const char* kMaxModelCoordinateText = "1000000";

// False for NaN too.
inline bool within_model_space(double coordinate) {
  return coordinate >= -kMaxModelCoordinate && coordinate <= kMaxModelCoordinate;
}

}  // namespace corvalen
