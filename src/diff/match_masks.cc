#include "diff/match_masks.h"

#include <algorithm>

namespace diff {

MatchMasks::MatchMasks(std::span<const std::uint32_t> bit_lines,
                       std::uint32_t class_count, std::size_t row_words)
    : words_(row_words),
      stride_(page_stride(row_words)),
      first_(std::size_t{class_count} + 1, 0),
      positions_(bit_lines.size()),
      whole_(class_count, kSpread) {
  for (std::uint32_t c : bit_lines) ++first_[c + 1];
  for (std::size_t c = 0; c < class_count; ++c) first_[c + 1] += first_[c];
  // Grouped by number, and within a number in increasing order.
  std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
  for (std::size_t j = 0; j < bit_lines.size(); ++j) {
    positions_[next[bit_lines[j]]++] = static_cast<std::uint32_t>(j);
  }
  const std::size_t many = std::max<std::size_t>(words_ / 4, 1);
  std::uint32_t masks = 0;
  for (std::uint32_t c = 0; c < class_count; ++c) {
    if (first_[c + 1] - first_[c] >= many)
      whole_[c] = masks++;
  }
  whole_masks_ = AlignedWords(std::size_t{masks} * stride_, 0, kMaskOffset);
  for (std::uint32_t c = 0; c < class_count; ++c) {
    if (whole_[c] != kSpread) {
      spread(c, 0, words_,
             whole_masks_.data() + std::size_t{whole_[c]} * stride_);
    }
  }
}

const Word* MatchMasks::whole(std::uint32_t c) const {
  return whole_[c] == kSpread
             ? nullptr
             : whole_masks_.data() + std::size_t{whole_[c]} * stride_;
}

std::span<const std::uint32_t> MatchMasks::bits_of(std::uint32_t c,
                                                   std::size_t first,
                                                   std::size_t end) const {
  const auto begin = positions_.begin() + first_[c];
  const auto stop = positions_.begin() + first_[c + 1];
  const auto low = std::lower_bound(
      begin, stop, static_cast<std::uint64_t>(first) * kWordBits,
      [](std::uint32_t j, std::uint64_t bit) { return j < bit; });
  const auto high = std::lower_bound(
      low, stop, static_cast<std::uint64_t>(end) * kWordBits,
      [](std::uint32_t j, std::uint64_t bit) { return j < bit; });
  return {low, high};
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
  if (words_ == scratch_)
    masks_.clear(class_, first_word_, end_word_, scratch_);
}

}  // namespace diff
