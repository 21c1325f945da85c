// The rows cost what their layout says, whatever the lines; the search's
// cost is known only once it ends. So the search runs with a budget:
// where it has cost what the rows would cost and has not ended, the rows
// take over, and the two together have cost at most about twice the
// cheaper one. Most inputs that differ throughout would spend that whole
// budget in vain, so the search first runs on a small share of it, and
// where it has not ended by then, its progress tells how far it has to go.
// Through lines that differ about evenly, the furthest point it reached
// moves about evenly, so D is about passes (lines in all) / (lines behind
// the furthest point). Long runs of lines that both lists hold, on
// diagonals near its way from diagonal 0 to diagonal a - b, it crosses in
// a single pass wherever they lie, so those lines are left out of both
// counts; and the D it projects never passes the distance bound. Where the
// search seems to have too far to go, the rows take over at once;
// otherwise a second search starts afresh, having lost the small share.
//
// The rows' band is the one the distance bound proves wide enough, so they
// run once: on every processor when they are long, on the calling thread
// alone otherwise. The figures below come from bench/exact_costs_bench.cc.
#include "diff/exact_choice.h"

#include <algorithm>

#include "diff/row_layout.h"

namespace diff {
namespace {

// A step of the search costs about what this many words of the rows' pass
// cost on one thread; an equal line followed where the runs of equal lines
// are short and their ends cannot be foreseen costs kFollowedLineSteps
// steps.
constexpr double kRowWordsPerStep = 4;

// The walk back costs about this share of the pass on one thread, and
// runs on one thread.
constexpr double kWalkShare = 1.0 / 8;

// Rows of at least this many word steps, about 50 ms on one processor,
// are worth a thread on every processor; shorter ones start none.
constexpr std::uint64_t kThreadedWordSteps = 75'000'000;

// The first search runs on this fraction of the budget.
constexpr std::uint64_t kFirstSearchShare = 256;

// Counting the long runs costs about this many search steps a line.
constexpr std::uint64_t kLongRunStepsPerLine = 10;

// Long runs count only on diagonals within this fraction of the lines of
// the way from diagonal 0 to diagonal a - b.
constexpr std::uint64_t kOffTheWay = 64;

// Where the shorter list fits in a word, the search's own bound of about
// (D + 1) (min(a, b) + 2) steps is within a small multiple of the rows'
// word steps, and usually far below it.
constexpr std::uint64_t kMinRowBits = 65;

// The work the search will have done when it ends, judged from `progress`
// with D as above, and passes that widen about evenly up to the most the
// lists allow, min(a, b) + 2 diagonals, each step costing what the steps
// so far did.
double projected_work(std::uint64_t a, std::uint64_t b,
                      std::uint64_t distance_bound,
                      const SearchProgress& progress,
                      const LongRunLines& long_runs) {
  const auto behind =
      static_cast<double>(progress.furthest_x + progress.furthest_y) -
      static_cast<double>(long_runs.left_before + long_runs.right_before);
  const double lines = static_cast<double>(a + b) -
                       static_cast<double>(long_runs.left + long_runs.right);
  const double d = static_cast<double>(progress.passes);
  const double end = std::clamp(
      d * lines / std::max(behind, 1.0), d,
      std::max(static_cast<double>(std::min(a + b, distance_bound)), d));
  const double widest = static_cast<double>(std::min(a, b) + 2);
  const double growth = static_cast<double>(progress.width) / (d + 1);
  const double widening_ends = std::clamp(widest / growth, d, end);
  const double remaining_steps =
      growth * (widening_ends * widening_ends - d * d) / 2 +
      widest * (end - widening_ends);
  return static_cast<double>(progress.work) *
         (1 + remaining_steps / static_cast<double>(std::max<std::uint64_t>(
                                    progress.steps, 1)));
}

ExactChoice rows(ExactReason why, std::uint64_t band, std::size_t threads) {
  return {
      .step = ExactStep::Rows, .why = why, .band = band, .threads = threads};
}

ExactChoice search(ExactReason why, std::uint64_t budget) {
  return {.step = ExactStep::Search, .why = why, .search_budget = budget};
}

}  // namespace

ExactChoice choose_exact_step(const ExactFacts& facts) {
  const std::uint64_t a = facts.left;
  const std::uint64_t b = facts.right;
  if (std::min(a, b) < kMinRowBits)
    return search(ExactReason::FewLines, ExactChoice{}.search_budget);
  // Until the distance is bounded, the rows' cost is the whole table's:
  // near-copies never pay for the bound, as their first search ends.
  if (facts.searches_given_up > 0 && !facts.distance_bound) {
    return {.step = ExactStep::BoundDistance, .why = ExactReason::BandToChoose};
  }
  const std::uint64_t corridor = a > b ? a - b : b - a;
  const std::uint64_t band =
      (std::max(facts.distance_bound.value_or(a + b), corridor) - corridor) / 2;
  const std::uint64_t word_steps =
      lay_out_rows(std::max(a, b), std::min(a, b), diagonal_band(a, b, band))
          .word_steps;
  const std::size_t threads = word_steps >= kThreadedWordSteps
                                  ? std::max<std::size_t>(facts.cpus, 1)
                                  : 1;
  // A team of n threads steps the pass about (n + 1) / 2 times as fast as
  // one: they wait for each other at every block.
  const double team_speed = (static_cast<double>(threads) + 1) / 2;
  const auto budget = static_cast<std::uint64_t>(
      static_cast<double>(word_steps) * (1.0 / team_speed + kWalkShare) /
      kRowWordsPerStep);

  switch (facts.searches_given_up) {
    case 0:
      return search(ExactReason::FirstSearch, budget / kFirstSearchShare);
    case 1:
      break;
    default:
      return rows(ExactReason::SearchRanOut, band, threads);
  }
  const std::uint64_t lines = a + b;
  if (budget < kLongRunStepsPerLine * lines)
    return rows(ExactReason::RowsCheapAsCounting, band, threads);
  if (!facts.long_runs) {
    return {.step = ExactStep::CountLongRuns,
            .why = ExactReason::ProgressToJudge};
  }
  if (projected_work(a, b, *facts.distance_bound, facts.first_search,
                     *facts.long_runs) > static_cast<double>(budget)) {
    return rows(ExactReason::SearchSeemsLong, band, threads);
  }
  return search(ExactReason::SearchSeemsShort, budget);
}

// The diagonals near the way from diagonal 0 to diagonal a - b, where long
// runs count.
LongRunDiagonals long_run_diagonals(std::uint64_t a, std::uint64_t b) {
  const auto last = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
  const auto off_the_way = static_cast<std::int64_t>((a + b) / kOffTheWay);
  return {std::min<std::int64_t>(0, last) - off_the_way,
          std::max<std::int64_t>(0, last) + off_the_way};
}

}  // namespace diff
