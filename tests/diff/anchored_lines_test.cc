// The cheap common subsequence whose length bounds the edit distance.
#include "diff/anchored_lines.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace diff {
namespace {

// Letters as line numbers: 'A' is 0.
std::vector<std::uint32_t> numbers(const std::string& letters) {
  std::vector<std::uint32_t> out;
  for (char c : letters) out.push_back(static_cast<std::uint32_t>(c - 'A'));
  return out;
}

std::uint64_t anchored(const std::string& left, const std::string& right) {
  return anchored_common_lines(numbers(left), numbers(right), 26);
}

TEST(AnchoredLines, UniqueLinesInOrderAndTheEqualLinesAroundThem) {
  struct Case {
    const char* left;
    const char* right;
    std::uint64_t lines;
  } cases[] = {
      {"ABCDE", "ABCDE", 5},
      {"", "ABC", 0},
      // B and D occur once on each side; the equal lines beside them follow.
      {"XBXDX", "XBXDX", 5},
      // Only the longest rising run of the unique lines counts: C, D, E
      // rather than A, B.
      {"ABCDE", "CDEAB", 3},
      // Repeated lines alone are matched only from the ends.
      {"XYXYX", "XYXXX", 4},
      {"XXYY", "YYXX", 0},
      // A moved block: its unique lines fall out, the rest stays.
      {"ABCDEFGH", "ABFGCDEH", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " / " + c.right);
    EXPECT_EQ(c.lines, anchored(c.left, c.right));
  }
}

// A longest common subsequence by the textbook table.
std::uint64_t longest(const std::vector<std::uint32_t>& left,
                      const std::vector<std::uint32_t>& right) {
  std::vector<std::uint64_t> row(right.size() + 1, 0);
  for (std::uint32_t l : left) {
    std::uint64_t diagonal = 0;
    for (std::size_t j = 0; j < right.size(); ++j) {
      const std::uint64_t above = row[j + 1];
      row[j + 1] = l == right[j] ? diagonal + 1 : std::max(row[j], above);
      diagonal = above;
    }
  }
  return row.back();
}

// Whatever the lines, never more than a longest common subsequence, so
// that the distance it bounds is never below the true one.
TEST(AnchoredLines, NeverMoreThanALongestCommonSubsequence) {
  std::mt19937 rng(9);
  for (int round = 0; round < 2000; ++round) {
    const std::uint32_t kinds = 1 + static_cast<std::uint32_t>(round % 40);
    std::uniform_int_distribution<std::uint32_t> line(0, kinds - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::vector<std::uint32_t> left(static_cast<std::size_t>(length(rng)));
    std::vector<std::uint32_t> right(static_cast<std::size_t>(length(rng)));
    for (std::uint32_t& l : left) l = line(rng);
    for (std::uint32_t& r : right) r = line(rng);
    const std::uint64_t found = anchored_common_lines(left, right, kinds);
    ASSERT_LE(found, longest(left, right)) << "round " << round;
    if (left == right) {
      ASSERT_EQ(left.size(), found) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace diff
