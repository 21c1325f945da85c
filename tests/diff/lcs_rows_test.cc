// The bit-parallel rows within a band and on a team of threads, against
// the full trace of the diagonal search: bands that must grow before they
// prove wide enough, the band that fails its check, and teams whose ranges
// start at odd words or hold a single word.
#include "diff/lcs_rows.h"

#include <sys/syscall.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diff/line_classes.h"
#include "reference_pairs.h"
#include "script_check.h"
#include "support/held_calls.h"

namespace diff {
namespace {

using test::Pairs;
using types::CompareLine;
using List = std::vector<CompareLine>;

// The rows on the lists' numbers, mapped back to the whole lists.
Pairs rows_pairs(const List& left, const List& right, const RowsPlan& plan,
                 RowsReport* report = nullptr) {
  const PartneredLists lists = partnered_lines(*line_classes(left, right));
  if (lists.left.classes.empty() || lists.right.classes.empty())
    return {};
  return test::expand(whole_list_pairs(
      lcs_rows_common_pairs(lists.left.classes, lists.right.classes,
                            lists.count, plan, report),
      lists));
}

// A list of `length` lines of `kinds` kinds, and the same with `edits`
// lines replaced by other lines of the list and `moves` lines moved: D is
// at most 2 (edits + moves), far below the length, and every line has a
// partner on the other side.
std::pair<List, List> edited(std::mt19937& rng, std::size_t length, int kinds,
                             int edits, int moves) {
  const test::Shape shape = {"", 1, 0, 0, 0, 0, kinds, 50};
  List left = test::random_side(rng, length, shape, "", "left");
  List right = left;
  std::uniform_int_distribution<std::size_t> position(0, length - 1);
  for (int edit = 0; edit < edits; ++edit) {
    right[position(rng)] = left[position(rng)];
  }
  for (int move = 0; move < moves; ++move) {
    const CompareLine line = right[position(rng)];
    right.erase(right.begin() + static_cast<std::ptrdiff_t>(position(rng)));
    right.insert(right.begin() + static_cast<std::ptrdiff_t>(position(rng)),
                 line);
  }
  return {left, right};
}

// A band of half-width w proves itself when the edit distance D its pass
// gives leaves at most w beyond the corridor between the corners: w >=
// e(D) = (D - |a - b|) / 2. Every narrower band must grow until it does,
// at most doubling each time, and a band of e(D) needs one pass.
TEST(LcsRows, BandsTooNarrowGrowUntilTheyProveWideEnough) {
  std::mt19937 rng(21);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const auto [left, right] =
        edited(rng, 300 + static_cast<std::size_t>(round) * 37, 6,
               round % 7 + 6, round % 5 + 4);
    const Pairs expected = test::full_trace_pairs(left, right);
    const PartneredLists lists = partnered_lines(*line_classes(left, right));
    const std::uint64_t a = lists.left.classes.size();
    const std::uint64_t b = lists.right.classes.size();
    const std::uint64_t needed =
        (a + b - 2 * expected.size() - (a > b ? a - b : b - a)) / 2;
    ASSERT_GE(needed, 3u);
    for (std::uint64_t band : {std::uint64_t{0}, needed / 3, needed - 1}) {
      SCOPED_TRACE("band " + std::to_string(band) + " of " +
                   std::to_string(needed));
      RowsReport report;
      EXPECT_EQ(expected,
                rows_pairs(left, right,
                           {.band = band,
                            .sizes = {.block_rows = 16, .segment_words = 1}},
                           &report));
      ASSERT_GE(report.bands.size(), 2u);
      EXPECT_EQ(band, report.bands.front());
      for (std::size_t i = 1; i < report.bands.size(); ++i) {
        EXPECT_LT(report.bands[i - 1], report.bands[i]);
        EXPECT_LE(report.bands[i], 2 * report.bands[i - 1] + 1);
      }
      EXPECT_GE(report.bands.back(), needed);
    }
    RowsReport report;
    EXPECT_EQ(expected, rows_pairs(left, right, {.band = needed}, &report));
    EXPECT_EQ((std::vector<std::uint64_t>{needed}), report.bands);
  }
}

// Left X A A A A, right A A A A X: the band of the main diagonal alone
// matches three A lines, where four can be matched one diagonal off. Its
// pass says D' = 4, which a band of 0 cannot vouch for; walked anyway, it
// would match other lines than the search.
TEST(LcsRows, ABandThatFailsItsCheckIsNeverTrusted) {
  const List left = test::letters("XAAAA");
  const List right = test::letters("AAAAX");
  const Pairs expected = test::full_trace_pairs(left, right);
  ASSERT_EQ(4u, expected.size());
  RowsReport report;
  EXPECT_EQ(expected, rows_pairs(left, right, {.band = 0}, &report));
  EXPECT_EQ((std::vector<std::uint64_t>{0, 1}), report.bands);
}

// Teams of 1, 2, 3 and 7 threads over rows of many words, cut into
// segments of one word (so that some threads hold a single word) or of
// three (so that ranges start at odd words), whole or within a band.
TEST(LcsRows, TeamsOfThreadsFindThePairsOfOne) {
  std::mt19937 rng(31);
  struct Pair {
    const char* name;
    std::pair<List, List> lists;
  } pairs[] = {
      {"a few edits", edited(rng, 700, 5, 6, 3)},
      {"many edits", edited(rng, 500, 3, 60, 20)},
      {"three kinds throughout",
       {test::random_side(rng, 520, {"", 1, 0, 0, 0, 0, 3}, "", "left"),
        test::random_side(rng, 460, {"", 1, 0, 0, 0, 0, 3}, "", "right")}},
  };
  for (const Pair& pair : pairs) {
    const auto& [left, right] = pair.lists;
    const Pairs expected = test::full_trace_pairs(left, right);
    for (std::size_t threads : {1u, 2u, 3u, 7u}) {
      for (std::size_t segment_words : {1u, 3u}) {
        for (std::uint64_t band : {kWholeTable, std::uint64_t{4}}) {
          SCOPED_TRACE(std::string(pair.name) + ", " + std::to_string(threads) +
                       " threads, segments of " +
                       std::to_string(segment_words) + ", band " +
                       std::to_string(band));
          RowsReport report;
          EXPECT_EQ(expected,
                    rows_pairs(left, right,
                               {.band = band,
                                .threads = threads,
                                .sizes = {.block_rows = 50,
                                          .segment_words = segment_words,
                                          .sub_block_rows = 7}},
                               &report));
          // A team never has more threads than a window has segments.
          EXPECT_LE(report.threads, threads);
          if (segment_words == 1 && band == kWholeTable) {
            EXPECT_EQ(threads, report.threads);
          }
        }
      }
    }
  }
}

// With no thread to be had the team is the calling thread alone, and the
// pairs are the same.
TEST(LcsRows, AThreadThatCannotStartMakesTheTeamSmaller) {
  if (!testing_support::can_hold_calls())
    GTEST_SKIP() << "this system does not let a test hold system calls";
  std::mt19937 rng(41);
  const std::pair<List, List> lists = edited(rng, 600, 4, 20, 5);
  const List& left = lists.first;
  const List& right = lists.second;
  const Pairs expected = test::full_trace_pairs(left, right);
  Pairs found;
  RowsReport report;
  const int calls[] = {__NR_clone, __NR_clone3};
  ASSERT_TRUE(testing_support::run_holding_calls(
      calls,
      [&] {
        found =
            rows_pairs(left, right,
                       {.threads = 4, .sizes = {.segment_words = 1}}, &report);
      },
      [](const testing_support::HeldCall&) { return EAGAIN; }));
  EXPECT_EQ(expected, found);
  EXPECT_EQ(1u, report.threads);
}

}  // namespace
}  // namespace diff
