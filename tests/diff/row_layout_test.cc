// The windows, segments and carries of the rows' layout, which the walk
// relies on to find what it reads.
#include "diff/row_layout.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "diff/row_step.h"

namespace diff {
namespace {

// Every block's window holds, for each of its rows r and each column c of
// the band there, the words of bit c - 1 and of c; windows never move
// back; segments cut each window into ranges from its first word to its
// end; and the kept rows and carries of the blocks follow each other.
TEST(RowLayout, WindowsHoldWhatTheWalkReads) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::uint64_t> length(1, 700);
  std::uniform_int_distribution<std::uint64_t> width(0, 300);
  std::uniform_int_distribution<std::size_t> size(0, 9);
  for (int round = 0; round < 300; ++round) {
    const std::uint64_t a = length(rng);
    const std::uint64_t b = length(rng);
    const RowSizes sizes = {.block_rows = size(rng),
                            .segment_words = size(rng),
                            .sub_block_rows = size(rng)};
    const RowBand band = diagonal_band(a, b, width(rng));
    const RowLayout layout =
        lay_out_rows(std::max(a, b), std::min(a, b), band, sizes);
    SCOPED_TRACE("round " + std::to_string(round));
    std::size_t next_row = 0;
    std::size_t kept = 0;
    std::size_t carries = 0;
    std::size_t first_word = 0;
    std::size_t end_word = 0;
    for (const RowBlock& block : layout.blocks) {
      ASSERT_EQ(next_row, block.first_row);
      ASSERT_GE(block.first_word, first_word);
      ASSERT_GE(block.end_word, end_word);
      ASSERT_LE(block.end_word, layout.words);
      first_word = block.first_word;
      end_word = block.end_word;
      for (std::size_t r = block.first_row + 1;
           r <= block.first_row + block.rows; ++r) {
        const auto low = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(r) + band.low_offset);
        const auto high = std::min<std::int64_t>(
            static_cast<std::int64_t>(layout.bits),
            static_cast<std::int64_t>(r) + band.high_offset);
        for (std::int64_t c = low; c <= high; ++c) {
          ASSERT_GE(static_cast<std::size_t>(c - 1) / kWordBits,
                    block.first_word);
          ASSERT_LT(static_cast<std::size_t>(c) / kWordBits, block.end_word);
        }
      }
      const std::size_t segments = layout.segments(block);
      ASSERT_GE(segments, 1u);
      ASSERT_EQ(block.first_word, layout.segment_start(block, 0));
      ASSERT_EQ(block.end_word, layout.segment_start(block, segments));
      for (std::size_t s = 0; s < segments; ++s) {
        ASSERT_LT(layout.segment_start(block, s),
                  layout.segment_start(block, s + 1));
      }
      ASSERT_EQ(kept, block.kept_at);
      ASSERT_EQ(carries, block.carries_at);
      next_row += block.rows;
      kept += block.end_word - block.first_word;
      carries += (segments - 1) * words_for(block.rows);
    }
    ASSERT_EQ(std::max(a, b), next_row);
    ASSERT_EQ(kept, layout.kept_words);
    ASSERT_EQ(carries, layout.carry_words);
  }
}

TEST(RowLayout, ThreadsTakeEverySegmentOnce) {
  for (std::size_t segments = 1; segments <= 20; ++segments) {
    for (std::size_t threads = 1; threads <= segments; ++threads) {
      std::size_t next = 0;
      for (std::size_t k = 0; k < threads; ++k) {
        const SegmentRange range = thread_segments(segments, threads, k);
        EXPECT_EQ(next, range.first);
        EXPECT_LT(range.first, range.end);
        next = range.end;
      }
      EXPECT_EQ(segments, next);
    }
  }
}

}  // namespace
}  // namespace diff
