// Line classes by hashing: the distinct lines of the shorter list go into
// an open-addressing table, and every line of the longer list is looked up
// there. A hash only decides where to look; two lines get one number only
// after their bytes compare equal, so equal numbers mean equal lines
// without exception. Only the shorter list is stored, so a long file
// against a short one costs a hash per line and little memory. The hash is
// keyed afresh in every run, so that lines cannot be chosen to collide in
// it; should a look-up still step over many slots, numbering gives up
// rather than take quadratic time.
#include "diff/line_classes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>
#include <utility>

namespace diff {
namespace {

struct Slot {
  std::uint32_t tag = 0;   // the high half of the line's hash
  std::uint32_t line = 0;  // index in the shorter list plus 1; 0 when empty
};

// The distinct lines of one list, at most half of the slots in use.
struct LineTable {
  Lines lines;
  std::vector<Slot> slots;
  std::uint64_t stepped_over = 0;  // slots passed by all look-ups so far

  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots[hash & (slots.size() - 1)]);
  }

  // The slot holding the first line equal to `text`, or the empty slot
  // where it belongs.
  Slot& find(std::string_view text, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots[i];
      if (slot.line == 0 ||
          (slot.tag == tag && lines[slot.line - 1].normalized == text)) {
        return slot;
      }
      ++stepped_over;
    }
  }
};

// The hashes of a list's lines in order, each worked out some lines ahead
// of its look-up and its slot asked for then: look-ups land at random
// places in a table far larger than the cache, and waiting for each in
// turn took most of the numbering's time.
class HashesAhead {
 public:
  HashesAhead(Lines lines, HashKey key, const LineTable& table)
      : lines_(lines), key_(key), table_(table) {
    for (std::size_t i = 0; i < std::min(kAhead, lines_.size()); ++i) {
      ring_[i] = hash_line(lines_[i].normalized, key_);
      table_.prefetch(ring_[i]);
    }
  }

  // The hash of line i; i rises by one from call to call, from 0.
  std::uint64_t at(std::size_t i) {
    const std::uint64_t hash = ring_[i % kAhead];
    if (i + kAhead < lines_.size()) {
      ring_[i % kAhead] = hash_line(lines_[i + kAhead].normalized, key_);
      table_.prefetch(ring_[i % kAhead]);
    }
    return hash;
  }

 private:
  static constexpr std::size_t kAhead = 8;

  Lines lines_;
  HashKey key_;
  const LineTable& table_;
  std::uint64_t ring_[kAhead] = {};
};

}  // namespace

std::optional<LineClasses> line_classes(Lines left, Lines right,
                                        NumberingLimits limits) {
  const bool left_shorter = left.size() <= right.size();
  Lines shorter = left_shorter ? left : right;
  Lines longer = left_shorter ? right : left;
  std::size_t capacity = 2;
  while (capacity < 2 * shorter.size()) capacity *= 2;
  LineTable table{shorter, std::vector<Slot>(capacity)};
  // Checked once per line, so that no look-up runs far past it.
  const auto over_budget = [&](std::size_t lines_done) {
    return table.stepped_over > limits.slots_per_line * (lines_done + 1);
  };

  std::vector<std::uint32_t> short_classes(shorter.size());
  std::uint32_t next_class = 0;
  HashesAhead short_hashes(shorter, limits.key, table);
  for (std::size_t i = 0; i < shorter.size(); ++i) {
    const std::string_view text = shorter[i].normalized;
    const std::uint64_t h = short_hashes.at(i);
    Slot& slot = table.find(text, h);
    if (slot.line == 0) {
      slot = {.tag = static_cast<std::uint32_t>(h >> 32),
              .line = static_cast<std::uint32_t>(i + 1)};
      short_classes[i] = next_class++;
    } else {
      short_classes[i] = short_classes[slot.line - 1];
    }
    if (over_budget(i))
      return std::nullopt;
  }

  std::vector<std::uint32_t> long_classes(longer.size());
  HashesAhead long_hashes(longer, limits.key, table);
  for (std::size_t j = 0; j < longer.size(); ++j) {
    const std::string_view text = longer[j].normalized;
    const Slot& slot = table.find(text, long_hashes.at(j));
    long_classes[j] =
        slot.line == 0 ? kNoPartner : short_classes[slot.line - 1];
    if (over_budget(shorter.size() + j))
      return std::nullopt;
  }
  if (left_shorter) {
    return LineClasses{std::move(short_classes), std::move(long_classes),
                       next_class};
  }
  return LineClasses{std::move(long_classes), std::move(short_classes),
                     next_class};
}

PartneredLists partnered_lines(const LineClasses& classes) {
  // A number is on both sides when each side has it; kNoPartner is on one
  // side only, by construction.
  std::vector<std::uint8_t> sides(classes.count, 0);
  auto mark = [&sides](const std::vector<std::uint32_t>& list,
                       std::uint8_t side) {
    for (std::uint32_t c : list) {
      if (c != kNoPartner)
        sides[c] |= side;
    }
  };
  mark(classes.left, 1);
  mark(classes.right, 2);
  auto keep = [&sides](const std::vector<std::uint32_t>& list) {
    auto partnered = [&sides](std::uint32_t c) {
      return c != kNoPartner && sides[c] == 3;
    };
    PartneredLines kept;
    kept.classes.reserve(static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), partnered)));
    kept.kept.assign((list.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (partnered(list[i])) {
        kept.classes.push_back(list[i]);
        kept.kept[i / 64] |= std::uint64_t{1} << (i % 64);
      }
    }
    return kept;
  };
  return {keep(classes.left), keep(classes.right), classes.count};
}

namespace {

// The places in the whole list of the kept lines, asked for in increasing
// order.
class KeptPlaces {
 public:
  explicit KeptPlaces(const std::vector<std::uint64_t>& kept) : kept_(kept) {}

  // The place of the n-th kept line; n never decreases from call to call.
  std::uint64_t place_of(std::uint64_t n) {
    // Passes the kept lines before it, a word at a time where it can.
    std::uint64_t skip = n - next_;
    for (;;) {
      const auto here = static_cast<std::uint64_t>(std::popcount(rest_));
      if (skip < here)
        break;
      skip -= here;
      rest_ = kept_[++word_];
    }
    for (; skip > 0; --skip) rest_ &= rest_ - 1;
    next_ = n;
    return word_ * 64 + static_cast<std::uint64_t>(std::countr_zero(rest_));
  }

 private:
  const std::vector<std::uint64_t>& kept_;
  std::size_t word_ = 0;
  std::uint64_t rest_ = kept_.empty() ? 0 : kept_[0];  // not yet passed
  std::uint64_t next_ = 0;  // the kept line at the lowest bit of rest_
};

}  // namespace

CommonPairs whole_list_pairs(const CommonPairs& partnered_runs,
                             const PartneredLists& lists) {
  CommonPairs runs;
  KeptPlaces left(lists.left.kept);
  KeptPlaces right(lists.right.kept);
  for (const CommonRun& run : partnered_runs) {
    for (std::uint64_t t = 0; t < run.length; ++t) {
      add_pair(runs, left.place_of(run.left + t),
               right.place_of(run.right + t));
    }
  }
  return runs;
}

}  // namespace diff
