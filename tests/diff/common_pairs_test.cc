// The matched lines chosen by the table and by the diagonal search.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diff/compute_diff.h"
#include "diff/lcs.h"
#include "diff/myers_common_pairs.h"
#include "reference_pairs.h"
#include "script_check.h"

namespace diff {
namespace {

using test::letters;
using test::Pairs;

// For "AB" against "BA" the table matches the A lines, (0, 1), while the search matches the B
// lines, (1, 0); both are longest, so each strategy has its own expected pairs.
TEST(CommonPairs, BothStrategiesOnSmallCases) {
  struct Case {
    const char* name;
    const char* left;
    const char* right;
    // Expected pairs as (left index, right index), compared after test::expand turns each
    // strategy's runs into single pairs.
    Pairs table;
    Pairs search;
  } cases[] = {
      // Where several matchings are as long, the two choose differently.
      {"swapped", "AB", "BA", {{0, 1}}, {{1, 0}}},
      {"left line doubled", "AA", "A", {{1, 0}}, {{0, 0}}},
      {"right line doubled", "A", "AA", {{0, 1}}, {{0, 0}}},
      {"one line changed", "AXB", "AYB", {{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}},
      {"delete then insert", "XA", "AY", {{1, 0}}, {{1, 0}}},
      {"pairwise equal",
       "ABCD",
       "ABCD",
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"nothing in common", "ABC", "XY", {}, {}},
      {"one line each, equal", "A", "A", {{0, 0}}, {{0, 0}}},
      {"one line each, unequal", "A", "B", {}, {}},
      {"common tail after a swap",
       "ABCD",
       "BACD",
       {{0, 1}, {2, 2}, {3, 3}},
       {{1, 0}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto left = letters(c.left);
    const auto right = letters(c.right);
    EXPECT_EQ(c.table, test::expand(lcs_common_pairs(left, right)));
    EXPECT_EQ(c.search, test::expand(myers_common_pairs(left, right)));
  }
}

TEST(CommonPairs, EqualLinesAreEqualNormalisedBytes) {
  // Texts play no part; the normalised forms differ only past a NUL or in
  // length, which a C-string comparison would miss.
  const auto left = std::vector<types::CompareLine>{
      {.text = "x", .normalized = std::string_view("a\0b", 3)},
      {.text = "y", .normalized = "ab"},
      {.text = "z", .normalized = ""}};
  const auto right = std::vector<types::CompareLine>{
      {.text = "X", .normalized = std::string_view("a\0c", 3)},
      {.text = "Y", .normalized = "ab"},
      {.text = "Z", .normalized = ""}};
  const Pairs expected = {{1, 1}, {2, 2}};
  EXPECT_EQ(expected, test::expand(lcs_common_pairs(left, right)));
  EXPECT_EQ(expected, test::expand(myers_common_pairs(left, right)));
}

// The length of a longest common subsequence by trying every subset of the
// left lines, so that it shares nothing with either strategy.
std::uint64_t brute_force_lcs(const std::string& left,
                              const std::string& right) {
  std::uint64_t best = 0;
  // One mask bit per left line; the shift limits the left side to fewer than 32 lines.
  for (std::uint32_t mask = 0; mask < (1u << left.size()); ++mask) {
    std::size_t at = 0;
    bool fits = true;
    for (std::size_t i = 0; i < left.size() && fits; ++i) {
      if ((mask >> i) & 1u) {
        // Taking each chosen letter at its earliest place after the previous match decides whether
        // the subset is a subsequence of the right; ++at steps past the match so no right line is
        // used twice. For "AB" against "BA", mask 3 finds A at 1, then no B from 2, and fails.
        at = right.find(left[i], at);
        fits = at != std::string::npos;
        ++at;
      }
    }
    if (fits) {
      // The subset's size is its popcount, so "AB" against "BA" gives 1.
      best = std::max(best, static_cast<std::uint64_t>(std::popcount(mask)));
    }
  }
  return best;
}

std::uint64_t matched(const CommonPairs& runs) {
  // The number of matched lines, summed over the runs' lengths.
  std::uint64_t n = 0;
  for (const CommonRun& run : runs) n += run.length;
  return n;
}

// The lines of a list as letters: line "n" is the letter 'A' + n.
std::string as_letters(const std::vector<types::CompareLine>& lines) {
  std::string s;
  for (const types::CompareLine& line : lines) {
    s += static_cast<char>('A' + std::stoi(std::string(line.normalized)));
  }
  return s;
}

TEST(CommonPairs, RandomListsMatchALongestCommonSubsequence) {
  const test::Shape shapes[] = {
      {"one letter", 750, 0, 10, 0, 10, 1},
      {"two letters", 750, 0, 10, 0, 10, 2},
      {"three letters", 750, 0, 10, 0, 10, 3},
      {"four letters", 750, 0, 10, 0, 10, 4},
  };
  test::for_each_random_pair(
      shapes, 20261210, [](const auto& left, const auto& right) {
        // The strategies run only when both sides have lines; compute_edit_script below is checked
        // on empty sides too.
        if (!left.empty() && !right.empty()) {
          const CommonPairs table = lcs_common_pairs(left, right);
          const CommonPairs search = myers_common_pairs(left, right);
          const std::uint64_t longest =
              brute_force_lcs(as_letters(left), as_letters(right));
          // Equal, not merely at most: each strategy must find a longest common subsequence, as
          // the brute force measures it.
          EXPECT_EQ(longest, matched(table));
          EXPECT_EQ(longest, matched(search));
          // An empty string from the checker means the pairs or the script are consistent with the
          // lines; any other string is its report.
          EXPECT_EQ("", test::check_pairs(left, right, table));
          EXPECT_EQ("", test::check_pairs(left, right, search));
          EXPECT_EQ("",
                    test::check_script(left, right,
                                       edits_from_pairs(left, right, search)));
        }
        EXPECT_EQ("", test::check_script(left, right,
                                         compute_edit_script(left, right)));
        // Tells for_each_random_pair whether any expectation has failed so far in this test.
        return !testing::Test::HasFailure();
      });
}

}  // namespace
}  // namespace diff
