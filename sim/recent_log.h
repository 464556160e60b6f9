// What a part of the handheld remembers of its history for a test to look at: the latest
// entries, at most a fixed number of them, so that a program that runs for days keeps a
// flat footprint. total() still counts everything ever recorded.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace sim {

template <class T>
class RecentLog {
public:
    static constexpr std::size_t kKept = 1024;

    void push_back(T entry) {
        if (entries_.size() == kKept) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }
    void clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](std::size_t i) const { return entries_[i]; }
    const T& back() const { return entries_.back(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    uint64_t total() const { return total_; }

    bool operator==(const RecentLog& other) const { return entries_ == other.entries_; }
    bool operator==(const std::vector<T>& entries) const {
        return entries_.size() == entries.size() && std::equal(entries_.begin(), entries_.end(), entries.begin());
    }

private:
    std::deque<T> entries_;
    uint64_t total_ = 0;
};

}  // namespace sim
