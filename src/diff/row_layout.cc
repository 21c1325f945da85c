#include "diff/row_layout.h"

#include <algorithm>

#include "diff/row_step.h"

namespace diff {
namespace {

// The walk back recomputes, for every segment of a block that it crosses,
// the block's rows over the segment, and then the rows it stands on over
// the segment once more with their carries. So with t rows, s bits and a
// window of W words, cut into W / G segments in blocks of K rows, it steps
// about 3 t G + K s / 64 words, while the pass steps t W; and the rows keep
// t W / K words of the rows below the blocks and t W / G bits of carries.
// With G = W / 48 and K = 3 W / 2 the walk costs about a tenth of the pass
// and both keep about 11 bytes a row, whatever the band.
constexpr std::size_t kSegmentsPerWindow = 48;
constexpr std::size_t kBlockRowsPerTwoWords = 3;

// Segments are at least this wide, so that stepping one costs far more
// than going from one to the next. They are whole pairs of cache lines,
// which processors fetch together, so that threads, which take whole
// segments, never work on one pair.
constexpr std::size_t kMinSegmentWords = 16;

// The rows the walk keeps in full at a time.
constexpr std::size_t kSubBlockRows = 64;

// Column c of row r, for r + offset, clipped to 0 .. bits.
std::uint64_t clipped(std::uint64_t r, std::int64_t offset,
                      std::uint64_t bits) {
  const std::int64_t c = static_cast<std::int64_t>(r) + offset;
  return static_cast<std::uint64_t>(
      std::clamp<std::int64_t>(c, 0, static_cast<std::int64_t>(bits)));
}

}  // namespace

RowBand diagonal_band(std::uint64_t a, std::uint64_t b, std::uint64_t w) {
  const auto sa = static_cast<std::int64_t>(a);
  const auto sb = static_cast<std::int64_t>(b);
  const auto sw = static_cast<std::int64_t>(std::min(w, std::min(a, b)));
  const std::int64_t low = std::min<std::int64_t>(0, sa - sb) - sw;
  const std::int64_t high = std::max<std::int64_t>(0, sa - sb) + sw;
  // With the bits over the left list, c = x = r + k; otherwise c = y =
  // r - k.
  return a < b ? RowBand{low, high} : RowBand{-high, -low};
}

std::size_t RowLayout::segments(const RowBlock& block) const {
  return (block.end_word + segment_words - 1) / segment_words -
         block.first_word / segment_words;
}

std::size_t RowLayout::segment_start(const RowBlock& block,
                                     std::size_t i) const {
  if (i == 0)
    return block.first_word;
  return std::min(block.end_word,
                  (block.first_word / segment_words + i) * segment_words);
}

std::size_t RowLayout::carries_of(const RowBlock& block, std::size_t i) const {
  return block.carries_at + (i - 1) * words_for(block.rows);
}

RowLayout lay_out_rows(std::uint64_t rows, std::uint64_t bits, RowBand band,
                       RowSizes sizes) {
  RowLayout layout;
  layout.rows = rows;
  layout.bits = bits;
  layout.words = words_for(bits + 1);
  // The widest a row's window gets, but for the block's own slope.
  const std::uint64_t band_columns = static_cast<std::uint64_t>(
      std::max<std::int64_t>(band.high_offset - band.low_offset, 0));
  const std::size_t window = std::min<std::size_t>(
      layout.words, words_for(std::min(band_columns, bits) + 2) + 1);
  layout.segment_words =
      sizes.segment_words != 0
          ? sizes.segment_words
          : (std::max(kMinSegmentWords, window / kSegmentsPerWindow) +
             kLinePairWords - 1) /
                kLinePairWords * kLinePairWords;
  layout.sub_block_rows =
      sizes.sub_block_rows != 0 ? sizes.sub_block_rows : kSubBlockRows;
  // A block's window is wider than its rows need by the columns that the
  // band moves across it, K / 64 words, a hundredth of the pass.
  const std::size_t block_rows =
      sizes.block_rows != 0
          ? sizes.block_rows
          : std::max<std::size_t>(kWordBits, window * kBlockRowsPerTwoWords /
                                                 2 / kWordBits * kWordBits);

  for (std::uint64_t first = 0; first < rows; first += block_rows) {
    RowBlock block;
    block.first_row = static_cast<std::size_t>(first);
    block.rows = static_cast<std::size_t>(
        std::min<std::uint64_t>(block_rows, rows - first));
    // The walk at (r, c) reads bit c - 1 and the carry into bit c.
    const std::uint64_t low_column = clipped(first + 1, band.low_offset, bits);
    const std::uint64_t high_column =
        clipped(first + block.rows, band.high_offset, bits);
    block.first_word = static_cast<std::size_t>(
        (low_column == 0 ? 0 : low_column - 1) / kWordBits);
    block.end_word = std::min(
        layout.words, static_cast<std::size_t>(high_column / kWordBits) + 1);
    block.kept_at = layout.kept_words;
    layout.kept_words += block.end_word - block.first_word;
    block.carries_at = layout.carry_words;
    layout.blocks.push_back(block);
    layout.carry_words += (layout.segments(block) - 1) * words_for(block.rows);
    layout.word_steps += static_cast<std::uint64_t>(block.rows) *
                         (block.end_word - block.first_word);
  }
  return layout;
}

SegmentRange thread_segments(std::size_t segments, std::size_t threads,
                             std::size_t k) {
  return {segments * k / threads, segments * (k + 1) / threads};
}

}  // namespace diff
