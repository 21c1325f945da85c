// The matched lines of large inputs: the pairs of the greedy diagonal
// search, found by the search or by ways that give the same pairs faster.
#ifndef VRELSDIFF_DIFF_MYERS_COMMON_PAIRS_H_
#define VRELSDIFF_DIFF_MYERS_COMMON_PAIRS_H_

#include <cstddef>
#include <cstdint>

#include "diff/common_pairs.h"
#include "diff/diagonal_search.h"
#include "diff/exact_choice.h"
#include "diff/lcs_rows.h"
#include "diff/line_classes.h"

namespace diff {

// The lines left unchanged by a shortest script of line insertions and
// deletions: the pairs of the greedy diagonal search and its walk back
// (diagonal_search.h). The search runs on the lines as they are while it
// is short. Once it has taken as many steps as there are lines, the lines
// are numbered (a keyed hash of each), the lines with no equal line on the
// other side are dropped, and exact_choice.h chooses how the rest are
// matched: the search on their numbers, or bit-parallel rows within a band
// (lcs_rows.h), which give the same pairs.
// REQUIRES: both lists non-empty.
CommonPairs myers_common_pairs(Lines left, Lines right);

// How the partnered lines are compared once the lines are numbered.
enum class PartneredMethod {
  Cheaper,         // as exact_choice.h chooses
  DiagonalSearch,  // the search alone
  Rows,            // the bit-parallel rows alone, by `rows`
};

struct SearchPlan {
  std::uint64_t min_gap = kMinCheckpointGap;
  // Other than Cheaper, the lines are numbered before any search.
  PartneredMethod method = PartneredMethod::Cheaper;
  RowsPlan rows;  // for Rows; Cheaper takes only its sizes
  NumberingLimits numbering;
  // The processors Cheaper plans for; 0, those this process may run on.
  std::size_t cpus = 0;
};

// How myers_common_pairs_with found its pairs.
enum class FoundBy { SearchOnRecords, SearchOnNumbers, Rows };

// myers_common_pairs by `plan`; every plan gives the same pairs. For
// tests, which may also ask which way found them.
CommonPairs myers_common_pairs_with(Lines left, Lines right,
                                    const SearchPlan& plan,
                                    FoundBy* found_by = nullptr);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_MYERS_COMMON_PAIRS_H_
