/*
 * Sorts each line number's bit positions by counting, and gives numbers with many lines a whole
 * mask built once over every row word. RowMask gives a row that whole mask, or else a caller's
 * scratch with the number's bits set only for its word range, and its destructor clears the
 * scratch again. bits_of picks out the positions that fall in a word range, for both spread and
 * clear.
 */
#include "diff/match_masks.h"

#include <algorithm>

namespace diff {

MatchMasks::MatchMasks(std::span<const std::uint32_t> bit_lines,
                       std::uint32_t class_count, std::size_t row_words)
    : words_(row_words),
      stride_(page_stride(row_words)),
      numbers_(std::size_t{class_count} + 1),
      positions_(bit_lines.size()) {
  // Counts go one slot up, so the prefix sums below leave numbers_[c].first at the start of number
  // c's positions and numbers_[class_count].first at the total; counts 2, 0, 3 give starts 0, 2,
  // 2, 5.
  for (std::uint32_t c : bit_lines) ++numbers_[c + 1].first;
  for (std::size_t c = 0; c < class_count; ++c) {
    numbers_[c + 1].first += numbers_[c].first;
  }
  // Grouped by number, and within a number in increasing order.
  std::vector<std::uint32_t> next(class_count);
  for (std::size_t c = 0; c < class_count; ++c) next[c] = numbers_[c].first;
  for (std::size_t j = 0; j < bit_lines.size(); ++j) {
    positions_[next[bit_lines[j]]++] = static_cast<std::uint32_t>(j);
  }
  // With 100 row words a number needs at least 25 lines for a whole mask; with fewer than 4 words,
  // one line is enough.
  const std::size_t many = std::max<std::size_t>(words_ / 4, 1);
  std::uint32_t masks = 0;
  for (std::uint32_t c = 0; c < class_count; ++c) {
    if (numbers_[c + 1].first - numbers_[c].first >= many)
      numbers_[c].whole = masks++;
  }
  whole_masks_ = AlignedWords(std::size_t{masks} * stride_, 0, kMaskOffset);
  for (std::uint32_t c = 0; c < class_count; ++c) {
    if (numbers_[c].whole != kSpread) {
      spread(c, 0, words_,
             whole_masks_.data() + std::size_t{numbers_[c].whole} * stride_);
    }
  }
}

const Word* MatchMasks::whole(std::uint32_t c) const {
  return numbers_[c].whole == kSpread
             ? nullptr
             : whole_masks_.data() + std::size_t{numbers_[c].whole} * stride_;
}

std::span<const std::uint32_t> MatchMasks::bits_of(std::uint32_t c,
                                                   std::size_t first,
                                                   std::size_t end) const {
  const std::uint32_t* begin = positions_.data() + numbers_[c].first;
  const std::uint32_t* stop = positions_.data() + numbers_[c + 1].first;
  // Positions are bit indices into the row, so words first .. end - 1 hold bits first * 64 up to
  // end * 64: positions 5, 70, 130 with first 1 and end 2 give bounds 64 and 128, and the span
  // {70}.
  const std::uint64_t low_bit = std::uint64_t{first} * kWordBits;
  const std::uint64_t high_bit = std::uint64_t{end} * kWordBits;
  // Most numbers have a few lines: counting those below each end, with no
  // jump to guess wrong, is faster than searching, and every thread of a
  // team looks them up again for its own words at every row.
  if (stop - begin <= kCountedBits) {
    std::size_t below_low = 0;
    std::size_t below_high = 0;
    for (const std::uint32_t* p = begin; p < stop; ++p) {
      below_low += *p < low_bit ? 1 : 0;
      below_high += *p < high_bit ? 1 : 0;
    }
    return {begin + below_low, below_high - below_low};
  }
  const std::uint32_t* low = std::lower_bound(
      begin, stop, low_bit,
      [](std::uint32_t j, std::uint64_t bit) { return j < bit; });
  // The second search starts at low, since high_bit is never below low_bit.
  const std::uint32_t* high = std::lower_bound(
      low, stop, high_bit,
      [](std::uint32_t j, std::uint64_t bit) { return j < bit; });
  return {low, static_cast<std::size_t>(high - low)};
}

void MatchMasks::spread(std::uint32_t c, std::size_t first_word,
                        std::size_t end_word, Word* scratch) const {
  for (std::uint32_t j : bits_of(c, first_word, end_word)) {
    scratch[j / kWordBits] |= Word{1} << (j % kWordBits);
  }
}

void MatchMasks::clear(std::uint32_t c, std::size_t first_word,
                       std::size_t end_word, Word* scratch) const {
  for (std::uint32_t j : bits_of(c, first_word, end_word)) {
    // Zeroing the whole word returns the scratch to all zero when it held only this number's bits.
    scratch[j / kWordBits] = 0;
  }
}

RowMask::RowMask(const MatchMasks& masks, std::uint32_t c,
                 std::size_t first_word, std::size_t end_word, Word* scratch)
    : masks_(masks),
      class_(c),
      first_word_(first_word),
      end_word_(end_word),
      scratch_(scratch),
      words_(masks.whole(c)) {
  if (words_ == nullptr) {
    masks_.spread(class_, first_word_, end_word_, scratch_);
    words_ = scratch_;
  }
}

RowMask::~RowMask() {
  // Only a spread scratch is cleared; a whole mask is shared and read-only.
  if (words_ == scratch_)
    masks_.clear(class_, first_word_, end_word_, scratch_);
}

}  // namespace diff
