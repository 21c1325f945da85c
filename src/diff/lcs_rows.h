// Longest-common-subsequence lengths of two lists of line numbers, a row
// of bits at a time within a band of diagonals, and the walk over them.
#ifndef VRELSDIFF_DIFF_LCS_ROWS_H_
#define VRELSDIFF_DIFF_LCS_ROWS_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "diff/common_pairs.h"
#include "diff/row_layout.h"

namespace diff {

// A band as wide as the table: the rows over every word.
inline constexpr std::uint64_t kWholeTable =
    std::numeric_limits<std::uint64_t>::max();

struct RowsPlan {
  // The band's first half-width: how far the rows may stray from the
  // diagonals between the two corners. Too narrow a band is widened until
  // it proves wide enough, at most to the whole table.
  std::uint64_t band = kWholeTable;
  std::size_t threads = 1;
  RowSizes sizes;
};

// What the rows did, for tests.
struct RowsReport {
  std::vector<std::uint64_t> bands;  // each pass's half-width, in turn
  std::size_t threads = 0;           // the team of the last pass
};

// The pairs of walk_lengths (lcs_walk.h), and so of the diagonal search,
// for lists of line numbers below `class_count` that are equal where the
// lines are. With s the shorter and t the longer length, and a band of
// half-width w, a pass steps about t (|t - s| + 2 w) / 64 words, split
// among the threads, and the walk recomputes about a tenth of that on the
// calling thread. The lists are taken over so that the shorter one can be
// let go once its match masks are made. Beside the longer list the rows
// keep about 11 bytes a row, up to 32 s bytes of match masks, and a row of
// s / 64 words for each thread.
// REQUIRES: both lists non-empty.
CommonPairs lcs_rows_common_pairs(std::vector<std::uint32_t> left,
                                  std::vector<std::uint32_t> right,
                                  std::uint32_t class_count,
                                  const RowsPlan& plan = {},
                                  RowsReport* report = nullptr);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_LCS_ROWS_H_
