// Which words of which rows a pass of the bit-parallel rows computes, and
// where it keeps what the walk back needs.
//
// The rows are cut into blocks of rows. A block computes one window of
// words in every row, wide enough for the band of diagonals in each of its
// rows; nothing outside it. The row below each block is kept, over the
// block's window, so that the walk back can recompute the block. A window
// is cut into segments, and the carry into each segment but the lowest is
// kept for every row, so that a segment can be recomputed alone; threads
// take whole segments.
#ifndef VRELSDIFF_DIFF_ROW_LAYOUT_H_
#define VRELSDIFF_DIFF_ROW_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace diff {

// The band in a row's terms: row r needs the lengths L(r, c) for the
// columns c from r + low_offset to r + high_offset, within 0 .. bits.
struct RowBand {
  std::int64_t low_offset = 0;
  std::int64_t high_offset = 0;
};

// The band of half-width w around the diagonals k = x - y from 0 to a - b
// of an a x b table, in the terms of rows and bits with the bits over the
// shorter list (the left one when a < b): a column c of row r is x = c,
// y = r then, and x = r, y = c otherwise.
RowBand diagonal_band(std::uint64_t a, std::uint64_t b, std::uint64_t w);

// Rows first_row + 1 .. first_row + rows, over words first_word ..
// end_word - 1.
struct RowBlock {
  std::size_t first_row = 0;
  std::size_t rows = 0;
  std::size_t first_word = 0;
  std::size_t end_word = 0;
  std::size_t kept_at = 0;     // row first_row's window, in the kept words
  std::size_t carries_at = 0;  // its carry bits, in the carry words
};

// Sizes that tests choose; 0 leaves each to the layout.
struct RowSizes {
  std::size_t block_rows = 0;
  std::size_t segment_words = 0;
  std::size_t sub_block_rows = 0;  // rows the walk keeps in full at a time
};

struct RowLayout {
  std::uint64_t rows = 0;  // over the longer list
  std::uint64_t bits = 0;  // over the shorter one
  std::size_t words = 0;   // of a whole row, with a bit to spare
  std::size_t segment_words = 0;
  std::size_t sub_block_rows = 0;
  std::vector<RowBlock> blocks;
  std::size_t kept_words = 0;
  std::size_t carry_words = 0;
  std::uint64_t word_steps = 0;  // the words a pass computes

  std::size_t segments(const RowBlock& block) const;
  // Where segment i of the block starts; segment_start(block,
  // segments(block)) is its end.
  std::size_t segment_start(const RowBlock& block, std::size_t i) const;
  // The carry bits into segment i >= 1 of the block, a bit per row.
  std::size_t carries_of(const RowBlock& block, std::size_t i) const;
};

// The layout for `rows` rows of `bits` bits within `band`.
RowLayout lay_out_rows(std::uint64_t rows, std::uint64_t bits, RowBand band,
                       RowSizes sizes = {});

// The segments of `segments` that thread `k` of `threads` takes.
struct SegmentRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
SegmentRange thread_segments(std::size_t segments, std::size_t threads,
                             std::size_t k);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ROW_LAYOUT_H_
