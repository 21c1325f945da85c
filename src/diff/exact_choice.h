// How the lines that have a partner are matched: by the diagonal search
// while it is short, as on near-copies, and otherwise by bit-parallel rows
// in a band of diagonals, on every processor when the rows are long. Both
// give the same pairs (lcs_walk.h), so the choice is one of time alone.
#ifndef VRELSDIFF_DIFF_EXACT_CHOICE_H_
#define VRELSDIFF_DIFF_EXACT_CHOICE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "diff/diagonal_search.h"
#include "diff/long_runs.h"

namespace diff {

// What is known when a step is chosen. It grows as the steps run.
struct ExactFacts {
  std::uint64_t left = 0;  // lines with a partner, on each side
  std::uint64_t right = 0;
  // An edit distance no smaller than the true one (anchored_lines.h),
  // once the choice has asked for it.
  std::optional<std::uint64_t> distance_bound;
  std::size_t cpus = 1;
  std::size_t searches_given_up = 0;
  SearchProgress first_search;            // how far the first search came
  std::optional<LongRunLines> long_runs;  // counted from its furthest point
};

enum class ExactStep {
  Search,         // the diagonal search, within search_budget
  BoundDistance,  // bound the edit distance, then choose again
  CountLongRuns,  // count the long common runs, then choose again
  Rows,           // the rows within band, on threads
};

enum class ExactReason {
  FewLines,      // a list fits in a word: the search's own bound is small
  FirstSearch,   // a search on a small share of the rows' cost
  BandToChoose,  // the first search gave up: the rows' band is needed
  RowsCheapAsCounting,  // the rows cost about what counting runs would
  ProgressToJudge,      // the first search's progress needs the long runs
  SearchSeemsLong,      // judged by its progress, longer than the rows
  SearchSeemsShort,     // judged by its progress, shorter: searched again
  SearchRanOut,         // the second search reached the rows' cost
};

struct ExactChoice {
  ExactStep step = ExactStep::Search;
  ExactReason why = ExactReason::FewLines;
  std::uint64_t search_budget = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t band = 0;  // the rows' half-width
  std::size_t threads = 1;
};

// The next step, from the facts alone.
ExactChoice choose_exact_step(const ExactFacts& facts);

// The diagonals near the way from diagonal 0 to diagonal a - b, where the
// long runs count.
struct LongRunDiagonals {
  std::int64_t low = 0;
  std::int64_t high = 0;
};
LongRunDiagonals long_run_diagonals(std::uint64_t a, std::uint64_t b);

// How much a diagonal search step and the equal lines it follows cost,
// for the searches the choice asks for.
inline constexpr std::uint64_t kFollowedLineSteps = 4;

}  // namespace diff

#endif  // VRELSDIFF_DIFF_EXACT_CHOICE_H_
