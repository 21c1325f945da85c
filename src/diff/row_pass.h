// The forward pass of the bit-parallel rows within a layout: every row
// once, on a team of threads, keeping what the walk back needs.
#ifndef VRELSDIFF_DIFF_ROW_PASS_H_
#define VRELSDIFF_DIFF_ROW_PASS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diff/match_masks.h"
#include "diff/row_layout.h"
#include "diff/row_step.h"

namespace diff {

// Outside its window a row keeps what it held when it was last stepped,
// and a word above every window so far is still all ones, as in row 0; the
// lowest word of a window takes no carry. So L'(r, c), the clear bits
// below c in the pass's row r, never exceeds L(r, c), and it is exact
// wherever the lengths along some optimal path from (0, 0) lie in the
// windows (lcs_rows.cc says why).
struct RowPass {
  std::vector<Word> kept;     // per block, the row below it over its window
  std::vector<Word> carries;  // per block and inner segment start, per row
  std::uint64_t length = 0;   // L'(rows, bits)
  std::size_t threads = 0;    // the team it ran on
};

// Steps the rows over `row_lines` with the masks of the bit lines, on up
// to `threads` threads.
RowPass step_rows(const RowLayout& layout,
                  std::span<const std::uint32_t> row_lines,
                  const MatchMasks& masks, std::size_t threads);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ROW_PASS_H_
