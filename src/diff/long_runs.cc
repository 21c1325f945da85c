// A rolling hash of every run of kLongRun line numbers. The right list's
// runs go into a table; each left run found there marks its slot, and the
// right runs whose slot is marked are the right list's share.
#include "diff/long_runs.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace diff {
namespace {

constexpr std::uint64_t kBase = 0x9e37'79b9'7f4a'7c15;  // odd

// kBase^kLongRun, the weight of the line that leaves a run as the next
// one enters.
constexpr std::uint64_t leaving_weight() {
  std::uint64_t weight = 1;
  for (std::uint64_t i = 0; i < kLongRun; ++i) weight *= kBase;
  return weight;
}

// Calls `take(start, hash)` for the run at each start, in order, and
// `early(hash)` some runs before, so that the slot it will look at can be
// asked for in time: runs land at random places in a table far larger
// than the cache.
template <typename Take, typename Early>
void for_each_run(std::span<const std::uint32_t> lines, Take take,
                  Early early) {
  constexpr std::uint64_t kLeaving = leaving_weight();
  constexpr std::size_t kAhead = 8;
  struct Run {
    std::size_t start = 0;
    std::uint64_t hash = 0;
  };
  Run ahead[kAhead];
  std::size_t runs = 0;
  std::uint64_t hash = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    hash = hash * kBase + lines[i] + 1;
    if (i >= kLongRun)
      hash -= kLeaving * (lines[i - kLongRun] + std::uint64_t{1});
    if (i + 1 >= kLongRun) {
      early(hash);
      Run& slot = ahead[runs % kAhead];
      if (runs >= kAhead)
        take(slot.start, slot.hash);
      slot = {i + 1 - kLongRun, hash};
      ++runs;
    }
  }
  for (std::size_t n = runs > kAhead ? runs - kAhead : 0; n < runs; ++n) {
    take(ahead[n % kAhead].start, ahead[n % kAhead].hash);
  }
}

// Open addressing over the hashes of the right list's runs, with where
// each first starts. A key is a hash with its low bit set, 0 when free;
// the next bit marks a run that the left list holds too.
struct RunTable {
  static constexpr std::uint32_t kUsed = 1;
  static constexpr std::uint32_t kOnBothSides = 2;

  // Half of a hash as a key, and a start in 32 bits: the counts only judge
  // costs, and the lists are numbered, so fewer than 2^32 lines long.
  std::vector<std::uint32_t> keys;
  std::vector<std::uint32_t> starts;

  explicit RunTable(std::size_t runs) {
    std::size_t size = 2;
    while (size < 2 * runs) size *= 2;
    keys.assign(size, 0);
    starts.assign(size, 0);
  }

  // Runs that differ in their last line alone differ in the low bits of
  // their hashes alone, so the key takes its bits from the product with an
  // odd constant, whose high half depends on every bit.
  static std::uint32_t key_of(std::uint64_t hash) {
    const std::uint64_t mixed = hash * 0xd6e8'feb8'6659'fd93;
    return (static_cast<std::uint32_t>(mixed >> 32) & ~kOnBothSides) | kUsed;
  }

  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&keys[(hash >> 20) & (keys.size() - 1)]);
    __builtin_prefetch(&starts[(hash >> 20) & (starts.size() - 1)]);
  }

  // The slot of `hash`, or the free slot where it belongs.
  std::size_t slot(std::uint64_t hash) const {
    const std::uint32_t key = key_of(hash);
    const std::size_t mask = keys.size() - 1;
    // The low bits of a polynomial hash over 2^64 mix least.
    for (std::size_t i = (hash >> 20) & mask;; i = (i + 1) & mask) {
      if (keys[i] == 0 || (keys[i] & ~kOnBothSides) == key)
        return i;
    }
  }

  void insert(std::uint64_t hash, std::size_t start) {
    const std::size_t i = slot(hash);
    if (keys[i] == 0) {
      keys[i] = key_of(hash);
      starts[i] = static_cast<std::uint32_t>(start);
    }
  }
};

// The lines of runs taken in order of their starts, each line once however
// many runs hold it: in all, and before `before`.
struct CoveredLines {
  std::uint64_t before;
  std::uint64_t all = 0;
  std::uint64_t in_front = 0;
  std::uint64_t counted_to = 0;

  void take(std::uint64_t start) {
    const std::uint64_t from = std::max(start, counted_to);
    const std::uint64_t end = start + kLongRun;
    all += end - from;
    if (from < before)
      in_front += std::min(end, before) - from;
    counted_to = end;
  }
};

}  // namespace

LongRunLines lines_in_long_common_runs(std::span<const std::uint32_t> left,
                                       std::span<const std::uint32_t> right,
                                       std::uint64_t left_before,
                                       std::uint64_t right_before,
                                       std::int64_t low_diagonal,
                                       std::int64_t high_diagonal) {
  if (left.size() < kLongRun || right.size() < kLongRun)
    return {};
  RunTable table(right.size() - kLongRun + 1);
  const auto early = [&table](std::uint64_t hash) { table.prefetch(hash); };
  for_each_run(
      right,
      [&table](std::size_t start, std::uint64_t hash) {
        table.insert(hash, start);
      },
      early);
  CoveredLines on_left{.before = left_before};
  for_each_run(
      left,
      [&](std::size_t start, std::uint64_t hash) {
        const std::size_t i = table.slot(hash);
        if (table.keys[i] == 0)
          return;
        const std::int64_t diagonal =
            static_cast<std::int64_t>(start) -
            static_cast<std::int64_t>(table.starts[i]);
        if (diagonal < low_diagonal || diagonal > high_diagonal)
          return;
        table.keys[i] |= RunTable::kOnBothSides;
        on_left.take(start);
      },
      early);
  CoveredLines on_right{.before = right_before};
  for_each_run(
      right,
      [&](std::size_t start, std::uint64_t hash) {
        if (table.keys[table.slot(hash)] & RunTable::kOnBothSides)
          on_right.take(start);
      },
      early);
  return {.left = on_left.all,
          .left_before = on_left.in_front,
          .right = on_right.all,
          .right_before = on_right.in_front};
}

}  // namespace diff
