#pragma once
// Membership and removal by object identity in the sketch's lists.
#include <algorithm>
#include <memory>
#include <vector>

namespace corvalen {

template <class T>
bool contains(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes every occurrence; true when there was one.
template <class T>
bool remove_item(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  const auto old_size = list.size();
  std::erase(list, item);
  return list.size() != old_size;
}

}  // namespace corvalen
