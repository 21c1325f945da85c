// Each thread takes a range of whole segments of every block's window and
// steps it down the block's rows. Row r's range k needs row r - 1's range
// k, which the thread stepped itself, and the carry out of row r's range
// k - 1, which the thread below publishes every few rows. Between blocks
// the windows move and the threads take new ranges: a thread starts a
// block once the threads that held its new words in the block before have
// stepped them to its end. Those are the only threads that read or write
// those words, so it then has them to itself.
#include "diff/row_pass.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "diff/aligned_words.h"
#include "diff/row_team.h"

namespace diff {
namespace {

// A thread publishes its carries this often, in rows: often enough that
// the thread above waits little, seldom enough that waking it costs little.
constexpr std::size_t kPublishRows = 16;

// What one thread needs of its own: a scratch mask over the whole row, its
// segments' starts in the current block, and the carry bits of the starts
// above them, 64 rows at a time, with where they go.
struct ThreadScratch {
  AlignedWords mask;
  std::vector<std::size_t> starts;
  std::vector<Word> carry_bits;
  std::vector<Word*> carry_words;
};

// The carry bits of a segment start, written by the thread below it while
// the thread above reads the rows already published.
void store_bits(Word& word, Word bits) {
  std::atomic_ref<Word>(word).store(bits, std::memory_order_relaxed);
}

Word load_bit(Word& word, std::size_t bit) {
  return (std::atomic_ref<Word>(word).load(std::memory_order_relaxed) >> bit) &
         1;
}

struct Pass {
  const RowLayout& layout;
  std::span<const std::uint32_t> row_lines;
  const MatchMasks& masks;
  Word* state;  // the row being stepped, whole
  RowPass& out;
  std::vector<ThreadScratch>& scratch;

  // The words of thread k's range in block b, when it has one.
  std::optional<std::pair<std::size_t, std::size_t>> range(
      std::size_t k, std::size_t threads, const RowBlock& b) const {
    const std::size_t segments = layout.segments(b);
    if (k >= std::min(threads, segments))
      return std::nullopt;
    const SegmentRange mine =
        thread_segments(segments, std::min(threads, segments), k);
    return std::pair(layout.segment_start(b, mine.first),
                     layout.segment_start(b, mine.end));
  }

  // Waits until the threads that held words low .. high - 1 in block
  // `previous` have stepped them through its last row.
  void wait_for_words(TeamSync& sync, const RowBlock& previous, std::size_t low,
                      std::size_t high) const {
    for (std::size_t j = 0; j < sync.size(); ++j) {
      const auto held = range(j, sync.size(), previous);
      if (held && held->first < high && low < held->second) {
        sync.wait_for(
            j, static_cast<std::uint32_t>(previous.first_row + previous.rows));
      }
    }
  }

  void block(std::size_t k, TeamSync& sync, std::size_t index) {
    const RowBlock& b = layout.blocks[index];
    const std::size_t segments = layout.segments(b);
    const std::size_t active = std::min(sync.size(), segments);
    if (k >= active)
      return;
    const SegmentRange mine = thread_segments(segments, active, k);
    ThreadScratch& own = scratch[k];
    own.starts.clear();
    for (std::size_t s = mine.first; s <= mine.end; ++s) {
      own.starts.push_back(layout.segment_start(b, s));
    }
    const std::size_t low = own.starts.front();
    const std::size_t high = own.starts.back();
    if (index > 0)
      wait_for_words(sync, layout.blocks[index - 1], low, high);
    std::copy(state + low, state + high,
              out.kept.begin() +
                  static_cast<std::ptrdiff_t>(b.kept_at + low - b.first_word));
    // The thread writes the carries into the start above each of its
    // segments but the window's last, and reads those into its first.
    own.carry_words.clear();
    for (std::size_t s = mine.first + 1; s <= std::min(mine.end, segments - 1);
         ++s) {
      own.carry_words.push_back(&out.carries[layout.carries_of(b, s)]);
    }
    Word* carries_in = mine.first > 0
                           ? &out.carries[layout.carries_of(b, mine.first)]
                           : nullptr;
    const std::size_t own_starts = own.carry_words.size();
    Word* bits = own.carry_bits.data();
    std::fill_n(bits, own_starts, 0);
    for (std::size_t i = 0; i < b.rows; ++i) {
      const auto row = static_cast<std::uint32_t>(b.first_row + i + 1);
      Word carry = 0;
      if (carries_in != nullptr) {
        sync.wait_for(k - 1, row);
        carry = load_bit(carries_in[i / kWordBits], i % kWordBits);
      }
      const RowMask mask(masks, row_lines[row - 1], low, high, own.mask.data());
      for (std::size_t s = 0; s + 1 < own.starts.size(); ++s) {
        const std::size_t start = own.starts[s];
        carry = step_in_place(&state[start], mask.words() + start,
                              own.starts[s + 1] - start, carry);
        if (s < own_starts)
          bits[s] |= carry << (i % kWordBits);
      }
      if ((i + 1) % kPublishRows == 0 || i + 1 == b.rows) {
        for (std::size_t s = 0; s < own_starts; ++s) {
          store_bits(own.carry_words[s][i / kWordBits], bits[s]);
        }
        if ((i + 1) % kWordBits == 0)
          std::fill_n(bits, own_starts, 0);
        sync.publish(k, row);
      }
    }
  }

  void run(std::size_t k, TeamSync& sync) {
    for (std::size_t index = 0; index < layout.blocks.size(); ++index) {
      block(k, sync, index);
    }
  }
};

}  // namespace

std::uint64_t clear_bits_below(const Word* row, std::uint64_t end) {
  std::uint64_t set = 0;
  for (std::uint64_t w = 0; w < end / kWordBits; ++w) {
    set += static_cast<std::uint64_t>(std::popcount(row[w]));
  }
  if (const std::uint64_t rest = end % kWordBits; rest > 0) {
    set += static_cast<std::uint64_t>(
        std::popcount(row[end / kWordBits] & ((Word{1} << rest) - 1)));
  }
  return end - set;
}

RowPass step_rows(const RowLayout& layout,
                  std::span<const std::uint32_t> row_lines,
                  const MatchMasks& masks, std::size_t threads) {
  RowPass out;
  out.kept.assign(layout.kept_words, 0);
  out.carries.assign(layout.carry_words, 0);
  // Aligned to a cache line, so that threads whose ranges start at
  // multiples of its words never write one line: a line that two threads
  // write in turn, row after row, would cost more than the row.
  AlignedWords row(layout.words, ~Word{0}, kRowOffset);
  Word* state = row.data();
  std::size_t most_segments = 1;
  for (const RowBlock& b : layout.blocks) {
    most_segments = std::max(most_segments, layout.segments(b));
  }
  threads = std::clamp<std::size_t>(threads, 1, most_segments);
  std::vector<ThreadScratch> scratch(threads);
  for (ThreadScratch& s : scratch) {
    s.mask = AlignedWords(layout.words, 0, kMaskOffset);
    s.starts.reserve(most_segments + 1);
    s.carry_bits.assign(most_segments, 0);
    s.carry_words.reserve(most_segments);
  }
  Pass pass{layout, row_lines, masks, state, out, scratch};
  out.threads = run_team(
      threads, [&pass](std::size_t k, TeamSync& sync) { pass.run(k, sync); });
  out.length = clear_bits_below(state, layout.bits);
  return out;
}

}  // namespace diff
