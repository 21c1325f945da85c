// Each thread takes a range of whole segments of every block's window and
// steps it down the block's rows. Row r's range k needs row r - 1's range
// k, which the thread stepped itself, and the carry out of row r's range
// k - 1, which the thread below publishes every few rows. Between blocks
// the windows move and the threads take new ranges: a thread starts a
// block once the threads that held its new words in the block before have
// stepped them to its end, and takes them over.
//
// Each thread steps its words in a row of its own. Threads that stepped
// neighbouring words of one shared row ran markedly slower than with rows
// of their own: the lines at the edges of their words, and those that the
// processor fetches beside them, went back and forth between them. Words
// that leave the windows for good, and each thread's last words, go to the
// shared row, which holds the last row in the end.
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

// How far ahead a thread asks for the numbers of the rows it will step,
// and then for where their bits lie (MatchMasks::prefetch).
constexpr std::size_t kPrefetchRows = 16;
constexpr std::size_t kPrefetchBitsRows = 4;

// What one thread needs of its own: a row, a scratch mask over the whole
// row, its segments' starts in the current block, and the carry bits of
// the starts above them, 64 rows at a time, with where they go.
struct ThreadScratch {
  AlignedWords row;  // the thread's own words of the row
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

Word load_bits(Word& word) {
  return std::atomic_ref<Word>(word).load(std::memory_order_relaxed);
}

struct Pass {
  const RowLayout& layout;
  std::span<const std::uint32_t> row_lines;
  const MatchMasks& masks;
  Word* state;  // words that left the windows, and at the end the last row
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

  // Takes over from the threads that held them in block `previous` the
  // words low .. high - 1 that thread k does not hold yet.
  void take_over(std::size_t k, TeamSync& sync, const RowBlock& previous,
                 std::size_t low, std::size_t high) const {
    Word* own = scratch[k].row.data();
    for (std::size_t j = 0; j < sync.size(); ++j) {
      const auto held = range(j, sync.size(), previous);
      if (j == k || !held)
        continue;
      const std::size_t from = std::max(low, held->first);
      const std::size_t to = std::min(high, held->second);
      if (from < to) {
        const Word* theirs = scratch[j].row.data();
        std::copy(theirs + from, theirs + to, own + from);
      }
    }
  }

  // Hands the words that thread k held in block `previous` and that no
  // window holds from block `next` on to the shared row.
  void hand_in(std::size_t k, TeamSync& sync, const RowBlock& previous,
               std::size_t next_first_word) const {
    if (const auto held = range(k, sync.size(), previous)) {
      const Word* own = scratch[k].row.data();
      const std::size_t to = std::min(held->second, next_first_word);
      if (held->first < to)
        std::copy(own + held->first, own + to, state + held->first);
    }
  }

  void block(std::size_t k, TeamSync& sync, std::size_t index) {
    const RowBlock& b = layout.blocks[index];
    if (index > 0)
      hand_in(k, sync, layout.blocks[index - 1], b.first_word);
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
    Word* row_words = own.row.data();
    if (index > 0) {
      wait_for_words(sync, layout.blocks[index - 1], low, high);
      take_over(k, sync, layout.blocks[index - 1], low, high);
    }
    std::copy(row_words + low, row_words + high,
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
    Word carries_below = 0;
    for (std::size_t i = 0; i < b.rows; ++i) {
      const auto row = static_cast<std::uint32_t>(b.first_row + i + 1);
      // The thread below publishes its carries a batch of rows at a time;
      // waiting for a whole batch at once keeps the lines it writes from
      // going back and forth at every row.
      if (carries_in != nullptr && i % kPublishRows == 0) {
        const std::size_t batch_end = std::min(i + kPublishRows, b.rows);
        sync.wait_for(k - 1,
                      static_cast<std::uint32_t>(b.first_row + batch_end));
        carries_below = load_bits(carries_in[i / kWordBits]);
      }
      Word carry = (carries_below >> (i % kWordBits)) & 1;
      if (row + kPrefetchRows <= row_lines.size())
        masks.prefetch(row_lines[row - 1 + kPrefetchRows]);
      if (row + kPrefetchBitsRows <= row_lines.size())
        masks.prefetch_bits(row_lines[row - 1 + kPrefetchBitsRows]);
      const RowMask mask(masks, row_lines[row - 1], low, high, own.mask.data());
      for (std::size_t s = 0; s + 1 < own.starts.size(); ++s) {
        const std::size_t start = own.starts[s];
        carry = step_in_place(row_words + start, mask.words() + start,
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
    // The last block's words, every one of them held by some thread.
    hand_in(k, sync, layout.blocks.back(), layout.words);
  }
};

// The clear bits of `row` below bit `end`.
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

}  // namespace

RowPass step_rows(const RowLayout& layout,
                  std::span<const std::uint32_t> row_lines,
                  const MatchMasks& masks, std::size_t threads) {
  RowPass out;
  out.kept.assign(layout.kept_words, 0);
  out.carries.assign(layout.carry_words, 0);
  AlignedWords row(layout.words, ~Word{0}, kRowOffset);
  Word* state = row.data();
  std::size_t most_segments = 1;
  for (const RowBlock& b : layout.blocks) {
    most_segments = std::max(most_segments, layout.segments(b));
  }
  threads = std::clamp<std::size_t>(threads, 1, most_segments);
  std::vector<ThreadScratch> scratch(threads);
  for (ThreadScratch& s : scratch) {
    s.row = AlignedWords(layout.words, ~Word{0}, kRowOffset);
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
