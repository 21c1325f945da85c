// Every way of finding the matched lines of large inputs against the full
// trace of the diagonal search: the walk over a plain table of lengths,
// the search on the lines as given, the search on the partnered lines'
// numbers, the bit-parallel rows in several layouts and bands, the choice
// between them, and the search after numbering gave up.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "diff/diagonal_search.h"
#include "diff/lcs_walk.h"
#include "diff/myers_common_pairs.h"
#include "reference_pairs.h"
#include "script_check.h"

namespace diff {
namespace {

using test::Pairs;
using test::Relation;
using test::Shape;
using types::CompareLine;
using List = std::vector<CompareLine>;

// Layouts of the rows that put block, segment and sub-block edges
// everywhere, with bands that must grow from nothing or from one.
struct RowsWay {
  const char* name;
  RowsPlan plan;
};

const RowsWay kRowsWays[] = {
    {"rows, whole table", {}},
    {"rows, band 0, blocks of 1",
     {.band = 0,
      .sizes = {.block_rows = 1, .segment_words = 1, .sub_block_rows = 1}}},
    {"rows, band 1, blocks of 2",
     {.band = 1,
      .sizes = {.block_rows = 2, .segment_words = 1, .sub_block_rows = 2}}},
    {"rows, band 2, blocks of 3",
     {.band = 2,
      .sizes = {.block_rows = 3, .segment_words = 3, .sub_block_rows = 2}}},
    {"rows, band 5, blocks of 7",
     {.band = 5,
      .sizes = {.block_rows = 7, .segment_words = 2, .sub_block_rows = 3}}},
};

// Each way, by name, with what it found.
std::vector<std::pair<std::string, Pairs>> every_way(const List& left,
                                                     const List& right) {
  std::vector<std::pair<std::string, Pairs>> found;
  test::TableLengths table(left, right);
  found.emplace_back(
      "walk over the table",
      test::expand(walk_lengths(left.size(), right.size(), table)));
  found.emplace_back("search on the records",
                     test::expand(*diagonal_search(left, right, {})));
  found.emplace_back(
      "search on the partnered lines",
      test::expand(myers_common_pairs_with(
          left, right,
          {.min_gap = 2, .method = PartneredMethod::DiagonalSearch})));
  for (const RowsWay& way : kRowsWays) {
    found.emplace_back(
        way.name,
        test::expand(myers_common_pairs_with(
            left, right, {.method = PartneredMethod::Rows, .rows = way.plan})));
  }
  found.emplace_back("by choice",
                     test::expand(myers_common_pairs(left, right)));
  return found;
}

// True when every way finds what the full trace finds; reports those that
// do not.
bool every_way_agrees(const List& left, const List& right) {
  const Pairs expected = test::full_trace_pairs(left, right);
  bool agree = true;
  for (const auto& [way, pairs] : every_way(left, right)) {
    if (pairs != expected) {
      ADD_FAILURE() << way << " differs from the full trace";
      agree = false;
    }
  }
  return agree;
}

TEST(ExactMethods, AgreeOnRandomShapes) {
  const Shape shapes[] = {
      {"many unique lines", 60, 1, 120, 1, 120, 8, 70},
      {"some unique lines", 60, 1, 120, 1, 120, 5, 20},
      {"no unique line, small alphabet", 60, 1, 120, 1, 120, 3},
      {"no unique line, large alphabet", 60, 1, 120, 1, 120, 40},
      {"one kind of line", 20, 1, 100, 1, 100, 1},
      {"lopsided, left short", 30, 1, 8, 50, 400, 4, 30},
      {"lopsided, right short", 30, 50, 400, 1, 8, 4, 30},
      {"all unique", 10, 1, 60, 1, 60, 1, 100},
      {"nothing in common", 10, 1, 60, 1, 60, 5, 0, 0,
       Relation::NothingInCommon},
      {"one line in common", 10, 1, 120, 1, 120, 5, 0, 0,
       Relation::OneLineInCommon},
      // Rows of several words, which the choice takes.
      {"long, three kinds of line", 6, 250, 400, 250, 400, 3},
      {"long, many kinds of line", 6, 250, 400, 250, 400, 200},
  };
  test::for_each_random_pair(shapes, 20261210, every_way_agrees);
}

// Every pair of lists of 1 to 5 lines over two shared lines and one found
// only on its own side; the narrow bands must grow on most of them.
TEST(ExactMethods, AgreeOnEveryShortPair) {
  std::vector<std::string> lists[2];
  for (int side = 0; side < 2; ++side) {
    const std::string letters = side == 0 ? "ABx" : "ABy";
    std::vector<std::string> shorter = {""};
    for (int length = 1; length <= 5; ++length) {
      std::vector<std::string> longer;
      for (const std::string& s : shorter) {
        for (char c : letters) longer.push_back(s + c);
      }
      lists[side].insert(lists[side].end(), longer.begin(), longer.end());
      shorter = std::move(longer);
    }
  }
  for (const std::string& l : lists[0]) {
    const List left = test::letters(l);
    for (const std::string& r : lists[1]) {
      SCOPED_TRACE(l + " / " + r);
      if (!every_way_agrees(left, test::letters(r)))
        return;
    }
  }
}

// `length` lines of `kinds` kinds, `unique_percent` of them unique.
List random_list(std::mt19937& rng, std::size_t length, int kinds,
                 int unique_percent, const std::string& side) {
  const Shape shape = {"", 1, 0, 0, 0, 0, kinds, unique_percent};
  return test::random_side(rng, length, shape, "", side);
}

// Rows of 63 to 129 bits, where the additions carry from word to word, with
// the bits over either side; one kind of line makes carries run longest.
TEST(ExactMethods, AgreeWhereRowsSpanWords) {
  std::mt19937 rng(63);
  for (std::size_t bits : {63u, 64u, 65u, 127u, 128u, 129u}) {
    for (int kinds : {1, 2, 4}) {
      for (bool bits_over_left : {false, true}) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(kinds) +
                     " kinds" + (bits_over_left ? ", bits over the left" : ""));
        const List shorter = random_list(rng, bits, kinds, 10, "left");
        const List longer = random_list(rng, bits + 40, kinds, 10, "right");
        const bool agree = bits_over_left ? every_way_agrees(shorter, longer)
                                          : every_way_agrees(longer, shorter);
        if (!agree)
          return;
      }
    }
  }
}

// The bits (the shorter list) are 64 A, 64 B and 3 C. The rows' C lines
// leave the first two words all set; then the A line's addition carries
// out of the first word, through the second, all set and none of it
// matched, into the third. A row that lost that carry would count one
// line too many there, and the walk, comparing it with the row below,
// would match the A with a C.
TEST(ExactMethods, AgreeWhereACarryCrossesAWordWithoutMatches) {
  const std::string bits =
      std::string(64, 'A') + std::string(64, 'B') + std::string(3, 'C');
  const std::string rows = std::string(132, 'C') + "AB";
  EXPECT_TRUE(every_way_agrees(test::letters(rows), test::letters(bits)));
  EXPECT_TRUE(every_way_agrees(test::letters(bits), test::letters(rows)));
}

// `length` lines of `kinds` kinds, and the same with `edits` lines moved
// to other places.
std::pair<List, List> moved_lines(std::mt19937& rng, std::size_t length,
                                  int kinds, int edits) {
  List left = random_list(rng, length, kinds, 0, "left");
  List right = left;
  std::uniform_int_distribution<std::size_t> position(0, length - 1);
  for (int edit = 0; edit < edits; ++edit) {
    // One draw a statement: the order of a call's arguments is the
    // compiler's to choose.
    const std::size_t from = position(rng);
    const std::size_t to = position(rng);
    const std::size_t line = position(rng);
    right.erase(right.begin() + static_cast<std::ptrdiff_t>(from));
    right.insert(right.begin() + static_cast<std::ptrdiff_t>(to), left[line]);
  }
  return {left, right};
}

// Random lines of two kinds at the top, and below them the same thousands
// of lines on both sides: the search crawls through the top, then crosses
// the rest in one pass.
std::pair<List, List> differing_top(std::mt19937& rng) {
  List left = random_list(rng, 1000, 2, 0, "left");
  List right = random_list(rng, 1000, 2, 0, "right");
  std::vector<std::string> rest;
  for (int i = 0; i < 20000; ++i) rest.push_back("rest " + std::to_string(i));
  for (List* side : {&left, &right}) {
    const List tail = test::plain(rest);
    side->insert(side->end(), tail.begin(), tail.end());
  }
  return {left, right};
}

// Which way the choice takes on whole inputs, planned for one processor.
// Every way finds the same pairs, so only the time tells a wrong choice:
// here, the ways taken. exact_choice_test.cc takes each exit of the choice
// on its own.
TEST(ExactMethods, ChoiceOnWholeInputs) {
  std::mt19937 rng(5);
  struct Case {
    const char* name;
    std::pair<List, List> lists;
    FoundBy expected;
  } cases[] = {
      {"a few changes", moved_lines(rng, 2000, 200, 3),
       FoundBy::SearchOnRecords},
      {"a hundred changes", moved_lines(rng, 6000, 200, 100),
       FoundBy::SearchOnNumbers},
      // Some runs of equal lines are long, but they are spread evenly, and
      // the search would cost more than the rows.
      {"a tenth of the lines moved", moved_lines(rng, 6000, 200, 600),
       FoundBy::Rows},
      {"three kinds of line throughout",
       {random_list(rng, 400, 3, 0, "left"),
        random_list(rng, 400, 3, 0, "right")},
       FoundBy::Rows},
      {"many kinds of line throughout",
       {random_list(rng, 400, 200, 0, "left"),
        random_list(rng, 400, 200, 0, "right")},
       FoundBy::Rows},
      {"differing top, the same below", differing_top(rng), FoundBy::Rows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& [left, right] = c.lists;
    FoundBy found_by;
    const CommonPairs pairs =
        myers_common_pairs_with(left, right, {.cpus = 1}, &found_by);
    EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(found_by));
    EXPECT_EQ(test::expand(*diagonal_search(left, right, {})),
              test::expand(pairs));
  }
}

// Hundreds of distinct lines in a table of 1,024 slots cannot all land
// where their hash points, so with no slot to spare numbering gives up, and
// the search goes on over the records, from where it stopped or at once.
TEST(ExactMethods, SearchGoesOnWhereNumberingGivesUp) {
  std::mt19937 rng(17);
  const List left = random_list(rng, 300, 1000, 0, "left");
  const List right = random_list(rng, 300, 1000, 0, "right");
  const NumberingLimits no_slot = {.slots_per_line = 0};
  ASSERT_FALSE(line_classes(left, right, no_slot).has_value());
  const Pairs expected = test::full_trace_pairs(left, right);
  ASSERT_FALSE(expected.empty());
  for (PartneredMethod method :
       {PartneredMethod::Cheaper, PartneredMethod::Rows}) {
    EXPECT_EQ(expected,
              test::expand(myers_common_pairs_with(
                  left, right, {.method = method, .numbering = no_slot})));
  }
}

}  // namespace
}  // namespace diff
