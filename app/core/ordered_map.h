#pragma once
// A string-keyed map that keeps insertion order; replacing a value keeps its place. Every stored value
// carries a revision: a number no other write in the process has, kept by copies of the map.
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
  OrderedMap(const OrderedMap& other) : entries_(other.entries_), revisions_(other.revisions_), index_(other.index_) {}
  OrderedMap(OrderedMap&& other) noexcept
      : entries_(std::move(other.entries_)), revisions_(std::move(other.revisions_)), index_(std::move(other.index_)) {
    other.stamp_ = fresh_stamp();
  }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      entries_ = other.entries_;
      revisions_ = other.revisions_;
      index_ = other.index_;
      stamp_ = fresh_stamp();
    }
    return *this;
  }
  OrderedMap& operator=(OrderedMap&& other) noexcept {
    entries_ = std::move(other.entries_);
    revisions_ = std::move(other.revisions_);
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
    revisions_.clear();
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      index_.emplace(entries_[i].first, i);
      revisions_.push_back(fresh_revision());
    }
    stamp_ = fresh_stamp();
  }

  // The revision of the value under the key, 0 when there is none; and of the entry at a position.
  std::uint64_t revision(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? 0 : revisions_[it->second];
  }
  std::uint64_t revision_at(std::size_t position) const { return revisions_[position]; }
  // The revision the latest write anywhere was given: every later write gets a greater one.
  static std::uint64_t latest_revision() { return revision_counter().load(); }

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
  V& set(const std::string& key, V value) { return put(key, std::move(value), fresh_revision()); }
  // As set, keeping the revision the value had where it was written first (a write replayed).
  V& put(const std::string& key, V value, std::uint64_t revision) {
    if (auto it = index_.find(key); it != index_.end()) {
      entries_[it->second].second = std::move(value);
      revisions_[it->second] = revision;
      return entries_[it->second].second;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    revisions_.push_back(revision);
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
    const auto begin = static_cast<std::size_t>(first - entries_.begin());
    std::size_t kept = begin;
    for (std::size_t i = begin; i < entries_.size(); ++i) {
      if (pred(entries_[i])) continue;
      if (kept != i) {
        entries_[kept] = std::move(entries_[i]);
        revisions_[kept] = revisions_[i];
      }
      index_.emplace(entries_[kept].first, kept);
      ++kept;
    }
    const std::size_t removed = entries_.size() - kept;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    revisions_.resize(kept);
    return removed;
  }

  void clear() {
    entries_.clear();
    revisions_.clear();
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
  static std::atomic<std::uint64_t>& revision_counter() {
    static std::atomic<std::uint64_t> counter{0};
    return counter;
  }
  static std::uint64_t fresh_revision() { return ++revision_counter(); }

  std::vector<Entry> entries_;
  std::vector<std::uint64_t> revisions_;  // one per entry, in the same order
  std::unordered_map<std::string, std::size_t> index_;
  std::uint64_t stamp_ = fresh_stamp();
};

}  // namespace corvalen
