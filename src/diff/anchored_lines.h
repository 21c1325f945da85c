// A common subsequence of two lists of line numbers, found cheaply, whose
// length bounds the edit distance from above.
#ifndef VRELSDIFF_DIFF_ANCHORED_LINES_H_
#define VRELSDIFF_DIFF_ANCHORED_LINES_H_

#include <cstdint>
#include <span>

namespace diff {

// The length of one common subsequence: the lines whose number occurs once
// in each list, as many of them as keep their order (a longest increasing
// run of their places in the right list), and the equal lines that follow
// each of them, or the start, and precede the next, or the end. Being a
// common subsequence, it is at most the longest; so a + b less twice it is
// at least the edit distance D, and on files that differ by moved or
// replaced stretches of distinct lines it is close to D. Numbers are below
// `class_count`. O(n log n) time, 8 bytes a number and a line.
std::uint64_t anchored_common_lines(std::span<const std::uint32_t> left,
                                    std::span<const std::uint32_t> right,
                                    std::uint32_t class_count);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ANCHORED_LINES_H_
