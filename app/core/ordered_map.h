#pragma once
// A string-keyed map that keeps insertion order; replacing a value keeps its place.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvalen {

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<std::string, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  OrderedMap() = default;
  OrderedMap(const OrderedMap& other) : entries_(other.entries_), index_(other.index_) {}
  OrderedMap(OrderedMap&& other) noexcept : entries_(std::move(other.entries_)), index_(std::move(other.index_)) {
    other.stamp_ = fresh_stamp();
  }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      entries_ = other.entries_;
      index_ = other.index_;
      stamp_ = fresh_stamp();
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    entries_ = std::move(other.entries_);
    index_ = std::move(other.index_);
    stamp_ = fresh_stamp();
    other.stamp_ = fresh_stamp();
    return *this;
  }
  ~OrderedMap() = default;

  // Unchanged while keys are only added and values replaced; new after anything else (a removal,
  // a clear, an assignment), and different for every map. While it stays the same, the keys the
  // map held stay in place.
  std::uint64_t stamp() const { return stamp_; }

  // The entries in order, and the map made of such entries again.
  const std::vector<Entry>& entries() const { return entries_; }
  void assign(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    stamp_ = fresh_stamp();
  }

  V* find(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool contains(const std::string& key) const { return index_.count(key) != 0; }

  // Stores the value: a new key goes to the end, an existing one keeps its position.
  V& set(const std::string& key, V value) {
    if (V* existing = find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }

  bool erase(const std::string& key) {
    return erase_if([&](const Entry& e) { return e.first == key; }) != 0;
  }

  // Removes the matching entries; only the positions after the first removed one are re-indexed.
  template <class Pred>
  std::size_t erase_if(Pred pred) {
    auto first = std::find_if(entries_.begin(), entries_.end(), pred);
    if (first == entries_.end()) return 0;
    stamp_ = fresh_stamp();
    for (auto it = first; it != entries_.end(); ++it) index_.erase(it->first);
    auto tail = std::remove_if(first, entries_.end(), pred);
    std::size_t removed = static_cast<std::size_t>(entries_.end() - tail);
    entries_.erase(tail, entries_.end());
    for (auto i = static_cast<std::size_t>(first - entries_.begin()); i < entries_.size(); ++i)
      index_.emplace(entries_[i].first, i);
    return removed;
  }

  void clear() {
    entries_.clear();
    index_.clear();
    stamp_ = fresh_stamp();
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  Entry& front() { return entries_.front(); }
  const Entry& front() const { return entries_.front(); }
  Entry& back() { return entries_.back(); }
  const Entry& back() const { return entries_.back(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  static std::uint64_t fresh_stamp() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
  std::uint64_t stamp_ = fresh_stamp();
};

}  // namespace corvalen
