#pragma once
// What was last found out about a few shapes: a feature often checks, measures or cleans the body
// that the previous one just made.
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <deque>
#include <optional>

namespace corvalen::kernel {

template <class T>
class RecentShapes {
 public:
  std::optional<T> find(const TopoDS_Shape& shape) const {
    for (const Entry& e : entries_)
      if (e.shape.IsEqual(shape)) return e.value;
    return std::nullopt;
  }
  T remember(const TopoDS_Shape& shape, T value) {
    entries_.push_front({shape, value});
    if (entries_.size() > kKept) entries_.pop_back();
    return value;
  }

 private:
  static constexpr std::size_t kKept = 16;
  struct Entry {
    TopoDS_Shape shape;
    T value;
  };
  std::deque<Entry> entries_;
};

}  // namespace corvalen::kernel
