// For each line number, the bits of the lines of one list that carry it:
// the masks M of the bit-parallel rows (row_step.h).
#ifndef VRELSDIFF_DIFF_MATCH_MASKS_H_
#define VRELSDIFF_DIFF_MATCH_MASKS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diff/aligned_words.h"
#include "diff/row_step.h"

namespace diff {

// A number with many lines keeps a whole mask; the others are spread over
// a scratch mask while a row uses them, which costs two bit operations a
// line where a whole mask would cost a word for every word of the row.
// Masks are kept only for numbers with at least a quarter as many lines as
// a row has words, so they take at most 4 x 64 bits per line. Read-only
// once made, so that threads may share it.
class MatchMasks {
 public:
  // Bits over `bit_lines`, whose numbers are below `class_count`, in rows
  // of `row_words` words.
  MatchMasks(std::span<const std::uint32_t> bit_lines,
             std::uint32_t class_count, std::size_t row_words);

  // The whole mask of number c, or nullptr when it has none.
  const Word* whole(std::uint32_t c) const;

  // Asks the processor early for what whole() and spread() read of number
  // c: first prefetch(c), some rows ahead, then prefetch_bits(c) a few rows
  // ahead. A row's number is a look-up at a random place, and without this
  // a row narrow enough, as on many threads or in a band, spends more time
  // waiting for it than stepping its words.
  void prefetch(std::uint32_t c) const { __builtin_prefetch(&numbers_[c]); }
  void prefetch_bits(std::uint32_t c) const {
    __builtin_prefetch(&positions_[numbers_[c].first]);
  }

  // Sets in `scratch`, or clears there, the bits of number c that lie in
  // words `first_word` .. `end_word` - 1.
  void spread(std::uint32_t c, std::size_t first_word, std::size_t end_word,
              Word* scratch) const;
  void clear(std::uint32_t c, std::size_t first_word, std::size_t end_word,
             Word* scratch) const;

 private:
  std::span<const std::uint32_t> bits_of(std::uint32_t c, std::size_t first,
                                         std::size_t end) const;

  static constexpr std::uint32_t kSpread = 0xffff'ffff;
  static constexpr std::ptrdiff_t kCountedBits = 16;

  // One look-up a number: where its bits start (and at the next number,
  // where they end), and its whole mask or kSpread.
  struct Number {
    std::uint32_t first = 0;
    std::uint32_t whole = kSpread;
  };

  std::size_t words_ = 0;
  std::size_t stride_ = 0;                // between whole masks
  std::vector<Number> numbers_;           // one more than there are numbers
  std::vector<std::uint32_t> positions_;  // the bits, grouped by number
  AlignedWords whole_masks_;
};

// The mask of one row within words `first_word` .. `end_word` - 1: a whole
// mask, or the scratch with the row's bits spread over it until the row
// is done with it.
class RowMask {
 public:
  RowMask(const MatchMasks& masks, std::uint32_t c, std::size_t first_word,
          std::size_t end_word, Word* scratch);
  ~RowMask();
  RowMask(const RowMask&) = delete;
  RowMask& operator=(const RowMask&) = delete;

  // Indexed by the row's word, not by the range's.
  const Word* words() const { return words_; }

 private:
  const MatchMasks& masks_;
  std::uint32_t class_;
  std::size_t first_word_;
  std::size_t end_word_;
  Word* scratch_;
  const Word* words_;
};

}  // namespace diff

#endif  // VRELSDIFF_DIFF_MATCH_MASKS_H_
