// The choice between the diagonal search and the rows, one case for each
// way out of it, and the threads it gives the rows.
#include "diff/exact_choice.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace diff {
namespace {

constexpr std::uint64_t kUnlimited = ExactChoice{}.search_budget;

// A first search that gave up after 50 passes of about 50 steps each,
// reaching a point 100 lines in: judged by its progress, it has about as
// far to go again as the lines beyond that point.
SearchProgress gave_up_early() {
  return {.passes = 50,
          .width = 51,
          .furthest_x = 50,
          .furthest_y = 50,
          .steps = 1300,
          .work = 1300};
}

TEST(ExactChoice, OneCaseForEachWayOut) {
  // 100,000 lines a side that differ throughout, by the bound.
  const ExactFacts differing = {
      .left = 100'000, .right = 100'000, .distance_bound = 200'000, .cpus = 1};
  // The same with the bound of near-copies: a band of 50 diagonals.
  ExactFacts close = differing;
  close.distance_bound = 100;

  struct Case {
    const char* name;
    ExactFacts facts;
    ExactStep step;
    ExactReason why;
  } cases[] = {
      {"a list that fits in a word",
       {.left = 64, .right = 100'000, .distance_bound = 100'000},
       ExactStep::Search,
       ExactReason::FewLines},
      {"first, a search on a share of the whole table's cost",
       {.left = 100'000, .right = 100'000, .cpus = 1},
       ExactStep::Search,
       ExactReason::FirstSearch},
      {"the first search gave up: bound the distance for the band",
       [&] {
         ExactFacts f = {.left = 100'000, .right = 100'000, .cpus = 1};
         f.searches_given_up = 1;
         f.first_search = gave_up_early();
         return f;
       }(),
       ExactStep::BoundDistance, ExactReason::BandToChoose},
      {"rows in a narrow band cost less than counting runs",
       [&] {
         ExactFacts f = close;
         f.searches_given_up = 1;
         f.first_search = gave_up_early();
         return f;
       }(),
       ExactStep::Rows, ExactReason::RowsCheapAsCounting},
      {"the first search gave up: count the long runs to judge it",
       [&] {
         ExactFacts f = differing;
         f.searches_given_up = 1;
         f.first_search = gave_up_early();
         f.first_search.furthest_x = 90'000;
         f.first_search.furthest_y = 90'000;
         return f;
       }(),
       ExactStep::CountLongRuns, ExactReason::ProgressToJudge},
      {"no long runs: the search has most of the lines to go",
       [&] {
         ExactFacts f = differing;
         f.searches_given_up = 1;
         f.first_search = gave_up_early();
         f.long_runs = LongRunLines{};
         return f;
       }(),
       ExactStep::Rows, ExactReason::SearchSeemsLong},
      {"all but the lines behind it in long runs: the search ends soon",
       [&] {
         ExactFacts f = differing;
         f.searches_given_up = 1;
         f.first_search = gave_up_early();
         f.long_runs = LongRunLines{.left = 99'900, .right = 99'900};
         return f;
       }(),
       ExactStep::Search, ExactReason::SearchSeemsShort},
      {"the second search ran out",
       [&] {
         ExactFacts f = differing;
         f.searches_given_up = 2;
         return f;
       }(),
       ExactStep::Rows, ExactReason::SearchRanOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactChoice choice = choose_exact_step(c.facts);
    EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(choice.step));
    EXPECT_EQ(static_cast<int>(c.why), static_cast<int>(choice.why));
  }
  // The search that the rows cannot help is not limited.
  EXPECT_EQ(kUnlimited, choose_exact_step(cases[0].facts).search_budget);
}

TEST(ExactChoice, BudgetsBandsAndThreads) {
  const ExactFacts facts = {
      .left = 100'000, .right = 100'000, .distance_bound = 200'000, .cpus = 8};
  // The whole table, 100,000 rows of 1,563 words: worth every processor.
  const ExactChoice first = choose_exact_step(facts);
  EXPECT_GT(first.search_budget, 0u);
  EXPECT_LT(first.search_budget, 100'000u * 1563 / 256);

  ExactFacts ran_out = facts;
  ran_out.searches_given_up = 2;
  const ExactChoice rows = choose_exact_step(ran_out);
  EXPECT_EQ(100'000u, rows.band);  // e(D) = (D - |a - b|) / 2
  EXPECT_EQ(8u, rows.threads);

  // On one processor, one thread; and rows too short to be worth a thread
  // start none, whatever the processors.
  ran_out.cpus = 1;
  EXPECT_EQ(1u, choose_exact_step(ran_out).threads);
  ran_out.cpus = 8;
  ran_out.distance_bound = 40;
  const ExactChoice narrow = choose_exact_step(ran_out);
  EXPECT_EQ(20u, narrow.band);
  EXPECT_EQ(1u, narrow.threads);

  // The corridor between the corners is no part of the half-width.
  ran_out.right = 60'000;
  ran_out.distance_bound = 40'100;
  EXPECT_EQ(50u, choose_exact_step(ran_out).band);
}

}  // namespace
}  // namespace diff
