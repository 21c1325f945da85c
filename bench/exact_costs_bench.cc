// What a step of each exact way of matching lines costs, for the figures
// that the choice between them uses (src/diff/exact_choice.cc), as items
// a second:
//   - a word step of the bit-parallel rows' pass, on one thread and on a
//     team, and of the whole rows with their walk back;
//   - a unit of the diagonal search's work: a step, and kFollowedLineSteps
//     more for each equal line it follows.
// kRowWordsPerStep is about the rows' items a second on one thread over
// the search's; kWalkShare the whole rows' time over the pass's, less one;
// kThreadedWordSteps about 50 ms of the pass on one thread; and the team's
// speed-up, (n + 1) / 2 for n threads, about the team's rate over one
// thread's in a band.
//
// On the 8-processor machine these constants were set on, in one run: the
// pass 1.3 to 1.4 G words a second on one thread (0.7 to 0.75 ns a word),
// 5.3 G on a team of 8 in a band of 1,900 words, 7.3 G on a team of 8 over
// the whole table; the whole rows about a tenth more than the pass; the
// search 280 M units of work a second (3.5 ns a unit). So a unit of the
// search costs about four words of the pass, a team of 8 goes four to five
// times as fast as one thread, and 50 ms of the pass on one thread is
// about 70 million words.
//
// Run by hand from a build folder: bench/exact_costs_bench.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "diff/diagonal_search.h"
#include "diff/exact_choice.h"
#include "diff/lcs_rows.h"
#include "diff/match_masks.h"
#include "diff/row_layout.h"
#include "diff/row_pass.h"
#include "diff/row_team.h"

namespace {

// `length` line numbers below `kinds` on each side.
struct NumberLists {
  std::vector<std::uint32_t> left;
  std::vector<std::uint32_t> right;
};

NumberLists random_numbers(std::size_t length, std::uint32_t kinds) {
  std::mt19937 random(1);
  NumberLists lists;
  for (std::size_t i = 0; i < length; ++i) {
    lists.left.push_back(static_cast<std::uint32_t>(random() % kinds));
    lists.right.push_back(static_cast<std::uint32_t>(random() % kinds));
  }
  return lists;
}

// The pass alone, over the whole table or a band of half-width range(2).
void BM_RowsPass(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const auto band = static_cast<std::uint64_t>(state.range(1));
  const std::size_t threads = state.range(2) == 0
                                  ? diff::available_cpus()
                                  : static_cast<std::size_t>(state.range(2));
  const NumberLists lists = random_numbers(length, 100'000);
  const diff::MatchMasks masks(lists.left, 100'000,
                               diff::words_for(length + 1));
  const diff::RowLayout layout = diff::lay_out_rows(
      length, length, diff::diagonal_band(length, length, band));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        diff::step_rows(layout, lists.right, masks, threads).length);
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(layout.word_steps));
  state.counters["threads"] = static_cast<double>(threads);
}

// The whole rows, walk back included, on one thread.
void BM_RowsWhole(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  const NumberLists lists = random_numbers(length, 100'000);
  const diff::RowLayout layout = diff::lay_out_rows(
      length, length, diff::diagonal_band(length, length, length));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        diff::lcs_rows_common_pairs(lists.left, lists.right, 100'000, {})
            .size());
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(layout.word_steps));
}

// The search on lines of a vocabulary, stopped after a fixed amount of
// work, as the choice's first search is.
void BM_SearchSteps(benchmark::State& state) {
  const NumberLists lists = random_numbers(100'000, 1'000);
  const diff::SearchLimits limits = {
      .max_work = 100'000'000, .followed_line_steps = diff::kFollowedLineSteps};
  diff::SearchProgress progress;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        diff::diagonal_search(lists.left, lists.right, limits, &progress)
            .has_value());
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(progress.work));
}

void configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_RowsPass)
    ->Args({100'000, 100'000, 1})
    ->Args({1'000'000, 55'000, 1})
    ->Args({1'000'000, 55'000, 0})
    ->Args({1'000'000, 1'000'000, 0})
    ->Apply(configure);
BENCHMARK(BM_RowsWhole)->Arg(100'000)->Apply(configure);
BENCHMARK(BM_SearchSteps)->Apply(configure);

}  // namespace

BENCHMARK_MAIN();
