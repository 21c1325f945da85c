// A step of the bit-parallel rows against the recurrence of the lengths,
// bit by bit: the new row, and the carries that say how it differs from
// the old one, over ranges of words that end anywhere in the unrolled
// steps, with a carry into the range or none.
#include "diff/row_step.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace diff {
namespace {

// The lengths of a row from its bits: L(c) is `base` plus the clear bits
// below c.
std::vector<std::uint64_t> lengths(const std::vector<Word>& row,
                                   std::uint64_t base) {
  std::vector<std::uint64_t> out = {base};
  for (std::size_t j = 0; j < row.size() * kWordBits; ++j) {
    out.push_back(out.back() +
                  (((row[j / kWordBits] >> (j % kWordBits)) & 1) ? 0 : 1));
  }
  return out;
}

TEST(RowStep, TheRecurrenceOfTheLengthsAndItsCarries) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t words = 1 + static_cast<std::size_t>(round % 13);
    std::vector<Word> row(words);
    std::vector<Word> match(words);
    for (std::size_t w = 0; w < words; ++w) {
      // Long runs of set bits, where carries travel far, and short ones.
      row[w] = round % 3 == 0 ? ~(rng() & rng() & rng()) : rng();
      match[w] = round % 2 == 0 ? rng() & rng() & rng() : rng();
    }
    // With a carry in, the new row's length at the range's lowest bit is
    // one more than the old one's there.
    const Word carry_in = static_cast<Word>(round % 4 == 1);
    const std::vector<std::uint64_t> above = lengths(row, 0);
    std::vector<std::uint64_t> expected = {carry_in};
    for (std::size_t j = 0; j < words * kWordBits; ++j) {
      const bool matched = (match[j / kWordBits] >> (j % kWordBits)) & 1;
      expected.push_back(std::max(
          {above[j + 1], expected.back(), above[j] + (matched ? 1 : 0)}));
    }

    std::vector<Word> in_place = row;
    const Word out_in_place =
        step_in_place(in_place.data(), match.data(), words, carry_in);
    std::vector<Word> to(words);
    std::vector<Word> carries(words);
    const Word out_kept = step_keeping_carries(
        row.data(), match.data(), to.data(), carries.data(), words, carry_in);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(to, in_place);
    ASSERT_EQ(out_kept, out_in_place);
    const std::vector<std::uint64_t> found = lengths(to, carry_in);
    // The last bit has no bit above it to fix its length.
    for (std::size_t c = 0; c < words * kWordBits; ++c) {
      ASSERT_EQ(expected[c], found[c]) << "column " << c;
      ASSERT_EQ(expected[c] - above[c],
                (carries[c / kWordBits] >> (c % kWordBits)) & 1)
          << "column " << c;
    }
    // The carry out is the new row's gain at the first column past it.
    ASSERT_EQ(expected[words * kWordBits] - above[words * kWordBits], out_kept);
  }
}

}  // namespace
}  // namespace diff
