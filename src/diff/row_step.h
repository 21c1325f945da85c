// One step of the bit-parallel rows of longest-common-subsequence lengths,
// after Allison and Dix, and Hyyro, over a range of words.
//
// The bits run over one list, S, and the rows over the other, R. Bit j of
// row r is set when L(r, j + 1) = L(r, j), where L(r, c) is the length of a
// longest common subsequence of the first r lines of R and the first c
// lines of S; so L(r, c) is L(r, 0) plus the clear bits below bit c. With
// M the bits of the lines of S equal to line r of R,
//   row r + 1 = (row r + (row r & M)) | (row r & ~M),
// an addition whose carries run from word to word.
//
// Why that is the row below, whatever row r holds (any row of set and
// clear bits, not only one that lengths of whole lists made), with the
// next row's length at the bottom bit equal to this row's there. Take a
// run of set bits lo .. hi of row r, clear at hi + 1, and m the lowest bit
// of the run in M. The sum is 0 at m, carries from m into every bit up to
// hi + 1 and stops there, so row r + 1 has the run set but for a clear bit
// at m, and hi + 1 set: the run's clear bit has moved down from hi + 1 to
// m. By the recurrence, L(r + 1, c) is max(L(r, c), L(r + 1, c - 1),
// L(r, c - 1) + [bit c - 1 in M]): along the run L(r, .) stands still, so
// the first match lifts the new row by one from m + 1 on, and at hi + 2,
// where L(r, .) has risen by one, the rows meet again. A run with no bit
// in M changes nothing and carries nothing.
//
// The carries say how the new row differs from the old one: by the same
// argument, carries enter exactly the bits c from m + 1 to hi + 1, which
// are the bits below which row r + 1 has one clear bit more than row r;
// so the carry into bit c is L(r + 1, c) - L(r, c). That is also why a
// range of words can be stepped alone: its rows depend on the words below
// only through the carry into its lowest bit. A carry of 0 there holds
// L(r + 1, c) = L(r, c) at the range's lowest bit c.
//
// Bits above the last line of S take carries but never give any back, and
// nothing counts them; a run that reaches them carries out of the row
// instead, which changes nothing at or below bit s, the one past the last
// line. That is why a row keeps at least one spare bit.
#ifndef VRELSDIFF_DIFF_ROW_STEP_H_
#define VRELSDIFF_DIFF_ROW_STEP_H_

#include <cstddef>
#include <cstdint>

namespace diff {

using Word = std::uint64_t;
inline constexpr std::uint64_t kWordBits = 64;
// Words in two cache lines, which processors fetch together: a thread that
// writes one line of a pair makes another's copy of the other line stale.
inline constexpr std::size_t kLinePairWords = 16;

inline std::size_t words_for(std::uint64_t bits) {
  return static_cast<std::size_t>((bits + kWordBits - 1) / kWordBits);
}

// The step of one word: its new bits, and the carry out in `carry`.
[[gnu::always_inline]] inline Word step_word(Word row, Word match,
                                             Word& carry) {
  __extension__ using DoubleWord = unsigned __int128;
  const Word matched = row & match;
  // A double-width sum compiles to an add with carry, where comparisons
  // to find the carry would make a longer chain from word to word.
  const DoubleWord wide = DoubleWord{row} + matched + carry;
  carry = static_cast<Word>(wide >> kWordBits);
  return static_cast<Word>(wide) | (row ^ matched);
}

// Steps `words` words of `row` in place with the mask `match`, given the
// carry into the first; returns the carry out of the last.
[[gnu::always_inline]] inline Word step_in_place(Word* __restrict row,
                                                 const Word* __restrict match,
                                                 std::size_t words,
                                                 Word carry) {
  std::size_t w = 0;
#if defined(__x86_64__)
  // Four words a turn, with the carry held in the carry flag from one add
  // to the next. Compiled from C++ the carry is saved and restored around
  // every word, or the loads are vectorized and the words moved one by one
  // into the adding registers, and either takes twice as long. The flag
  // lives as 0 or all ones between turns.
  Word saved = Word{0} - carry;
  for (; w + 4 <= words; w += 4) {
    Word r0, r1, r2, r3, m0, m1, m2, m3;
    asm("movq 0(%[row]), %[r0]\n\t"
        "movq 8(%[row]), %[r1]\n\t"
        "movq 16(%[row]), %[r2]\n\t"
        "movq 24(%[row]), %[r3]\n\t"
        "movq %[r0], %[m0]\n\t"
        "movq %[r1], %[m1]\n\t"
        "movq %[r2], %[m2]\n\t"
        "movq %[r3], %[m3]\n\t"
        "andq 0(%[match]), %[m0]\n\t"  // the matched bits
        "andq 8(%[match]), %[m1]\n\t"
        "andq 16(%[match]), %[m2]\n\t"
        "andq 24(%[match]), %[m3]\n\t"
        "addq $-1, %[saved]\n\t"  // the carry flag from `saved`
        "adcq %[m0], %[r0]\n\t"
        "adcq %[m1], %[r1]\n\t"
        "adcq %[m2], %[r2]\n\t"
        "adcq %[m3], %[r3]\n\t"
        "sbbq %[saved], %[saved]\n\t"  // and back
        "xorq 0(%[row]), %[m0]\n\t"    // the unmatched bits
        "xorq 8(%[row]), %[m1]\n\t"
        "xorq 16(%[row]), %[m2]\n\t"
        "xorq 24(%[row]), %[m3]\n\t"
        "orq %[m0], %[r0]\n\t"
        "orq %[m1], %[r1]\n\t"
        "orq %[m2], %[r2]\n\t"
        "orq %[m3], %[r3]\n\t"
        "movq %[r0], 0(%[row])\n\t"
        "movq %[r1], 8(%[row])\n\t"
        "movq %[r2], 16(%[row])\n\t"
        "movq %[r3], 24(%[row])"
        : [saved] "+r"(saved), [r0] "=&r"(r0), [r1] "=&r"(r1), [r2] "=&r"(r2),
          [r3] "=&r"(r3), [m0] "=&r"(m0), [m1] "=&r"(m1), [m2] "=&r"(m2),
          [m3] "=&r"(m3)
        : [row] "r"(row + w), [match] "r"(match + w)
        : "cc", "memory");
  }
  carry = saved & 1;
#endif
  for (; w < words; ++w) row[w] = step_word(row[w], match[w], carry);
  return carry;
}

// Steps `words` words from `from` into `to`, and writes to `carries` the
// carry into each bit; returns the carry out of the last word.
inline Word step_keeping_carries(const Word* __restrict from,
                                 const Word* __restrict match,
                                 Word* __restrict to, Word* __restrict carries,
                                 std::size_t words, Word carry) {
  std::size_t w = 0;
#if defined(__x86_64__)
  // As in step_in_place; a sum bit is the two addends' bits and the carry
  // into it, so the carries are the sum less the unmatched bits.
  Word saved = Word{0} - carry;
  for (; w + 4 <= words; w += 4) {
    Word s0, s1, s2, s3, m0, m1, m2, m3, t;
    asm("movq 0(%[from]), %[s0]\n\t"
        "movq 8(%[from]), %[s1]\n\t"
        "movq 16(%[from]), %[s2]\n\t"
        "movq 24(%[from]), %[s3]\n\t"
        "movq %[s0], %[m0]\n\t"
        "movq %[s1], %[m1]\n\t"
        "movq %[s2], %[m2]\n\t"
        "movq %[s3], %[m3]\n\t"
        "andq 0(%[match]), %[m0]\n\t"
        "andq 8(%[match]), %[m1]\n\t"
        "andq 16(%[match]), %[m2]\n\t"
        "andq 24(%[match]), %[m3]\n\t"
        "addq $-1, %[saved]\n\t"
        "adcq %[m0], %[s0]\n\t"
        "adcq %[m1], %[s1]\n\t"
        "adcq %[m2], %[s2]\n\t"
        "adcq %[m3], %[s3]\n\t"
        "sbbq %[saved], %[saved]\n\t"
        "xorq 0(%[from]), %[m0]\n\t"  // the unmatched bits
        "xorq 8(%[from]), %[m1]\n\t"
        "xorq 16(%[from]), %[m2]\n\t"
        "xorq 24(%[from]), %[m3]\n\t"
        "movq %[s0], %[t]\n\t"
        "xorq %[m0], %[t]\n\t"
        "movq %[t], 0(%[carries])\n\t"
        "movq %[s1], %[t]\n\t"
        "xorq %[m1], %[t]\n\t"
        "movq %[t], 8(%[carries])\n\t"
        "movq %[s2], %[t]\n\t"
        "xorq %[m2], %[t]\n\t"
        "movq %[t], 16(%[carries])\n\t"
        "movq %[s3], %[t]\n\t"
        "xorq %[m3], %[t]\n\t"
        "movq %[t], 24(%[carries])\n\t"
        "orq %[m0], %[s0]\n\t"
        "orq %[m1], %[s1]\n\t"
        "orq %[m2], %[s2]\n\t"
        "orq %[m3], %[s3]\n\t"
        "movq %[s0], 0(%[to])\n\t"
        "movq %[s1], 8(%[to])\n\t"
        "movq %[s2], 16(%[to])\n\t"
        "movq %[s3], 24(%[to])"
        : [saved] "+r"(saved), [s0] "=&r"(s0), [s1] "=&r"(s1), [s2] "=&r"(s2),
          [s3] "=&r"(s3), [m0] "=&r"(m0), [m1] "=&r"(m1), [m2] "=&r"(m2),
          [m3] "=&r"(m3), [t] "=&r"(t)
        : [from] "r"(from + w), [match] "r"(match + w), [to] "r"(to + w),
          [carries] "r"(carries + w)
        : "cc", "memory");
  }
  carry = saved & 1;
#endif
  __extension__ using DoubleWord = unsigned __int128;
  for (; w < words; ++w) {
    const Word row = from[w];
    const Word matched = row & match[w];
    const DoubleWord wide = DoubleWord{row} + matched + carry;
    const auto sum = static_cast<Word>(wide);
    carry = static_cast<Word>(wide >> kWordBits);
    to[w] = sum | (row ^ matched);
    carries[w] = sum ^ row ^ matched;
  }
  return carry;
}

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ROW_STEP_H_
