// References for the matched lines of large inputs: the diagonal search in
// its plainest form, and the textbook table of common-subsequence lengths
// for the walk over them; and the random pairs of line lists that the
// comparison tests try them on.
#ifndef VRELSDIFF_TESTS_DIFF_REFERENCE_PAIRS_H_
#define VRELSDIFF_TESTS_DIFF_REFERENCE_PAIRS_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diff/lcs_walk.h"
#include "diff/script_check.h"
#include "types/compare_line.h"

namespace diff::test {

// The diagonal search in its plainest form, as the reference for every
// faster way: a signed table over every diagonal, copied at each pass, and
// a trace that holds the whole table after each pass.
inline Pairs full_trace_pairs(const std::vector<types::CompareLine>& left,
                              const std::vector<types::CompareLine>& right) {
  const std::int64_t a = static_cast<std::int64_t>(left.size());
  const std::int64_t b = static_cast<std::int64_t>(right.size());
  const std::int64_t offset = a + b + 1;
  std::vector<std::int64_t> table(static_cast<std::size_t>(2 * offset + 1), 0);
  std::vector<std::vector<std::int64_t>> trace;
  auto at = [offset](std::vector<std::int64_t> & t, std::int64_t k) -> auto& {
    return t[static_cast<std::size_t>(k + offset)];
  };
  bool done = false;
  for (std::int64_t d = 0; d <= a + b && !done; ++d) {
    std::vector<std::int64_t> copy = table;
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x =
          (k == -d || (k != d && at(table, k - 1) < at(table, k + 1)))
              ? at(table, k + 1)
              : at(table, k - 1) + 1;
      std::int64_t y = x - k;
      while (x < a && y < b &&
             left[static_cast<std::size_t>(x)].normalized ==
                 right[static_cast<std::size_t>(y)].normalized) {
        ++x;
        ++y;
      }
      at(copy, k) = x;
      if (x >= a && y >= b) {
        done = true;
        break;
      }
    }
    trace.push_back(copy);
    table = copy;
  }
  Pairs pairs;
  std::int64_t x = a;
  std::int64_t y = b;
  for (std::int64_t d = static_cast<std::int64_t>(trace.size()) - 1; d >= 0;
       --d) {
    auto& t = trace[static_cast<std::size_t>(d)];
    const std::int64_t k = x - y;
    const std::int64_t p =
        (k == -d || (k != d && at(t, k - 1) < at(t, k + 1))) ? k + 1 : k - 1;
    const std::int64_t px =
        d > 0 ? at(trace[static_cast<std::size_t>(d - 1)], p) : 0;
    const std::int64_t py = px - p;
    while (x > px && y > py) {
      pairs.emplace_back(x - 1, y - 1);
      --x;
      --y;
    }
    x = px;
    y = py;
  }
  return Pairs(pairs.rbegin(), pairs.rend());
}

// L(x, y) from the whole table, for walk_lengths.
struct TableLengths {
  std::size_t columns;
  std::vector<std::uint64_t> cells;

  TableLengths(const std::vector<types::CompareLine>& left,
               const std::vector<types::CompareLine>& right)
      : columns(right.size() + 1), cells((left.size() + 1) * columns, 0) {
    for (std::size_t x = 1; x <= left.size(); ++x) {
      for (std::size_t y = 1; y <= right.size(); ++y) {
        cells[x * columns + y] =
            left[x - 1].normalized == right[y - 1].normalized
                ? cells[(x - 1) * columns + y - 1] + 1
                : std::max(cells[(x - 1) * columns + y],
                           cells[x * columns + y - 1]);
      }
    }
  }

  Around around(std::uint64_t x, std::uint64_t y) const {
    return {.here = cells[x * columns + y],
            .above = cells[x * columns + y - 1],
            .left_of = cells[(x - 1) * columns + y]};
  }
};

// How the lines of the two sides relate.
enum class Relation {
  SameLines,        // both draw from one set of lines
  NothingInCommon,  // the right side's lines are its own
  OneLineInCommon,  // as NothingInCommon, but for one right line
};

// Random pairs of line lists. A shared line is one of `alphabet` lines;
// `unique_percent` of the lines are found nowhere else, and
// `blank_percent` are empty. Each side's length is drawn evenly from its
// range, or with `log_lengths` the right side's evenly over its logarithm,
// since the full trace needs memory in the square of the lines. With
// `alternate_sides`, every other pair is swapped.
struct Shape {
  const char* name;
  int rounds;
  int left_min, left_max;
  int right_min, right_max;
  int alphabet;
  int unique_percent = 0;
  int blank_percent = 0;
  Relation relation = Relation::SameLines;
  bool log_lengths = false;
  bool alternate_sides = false;
};

// One side of a pair: shared lines are "<tag><n>".
inline std::vector<types::CompareLine> random_side(std::mt19937& rng,
                                                   std::size_t length,
                                                   const Shape& shape,
                                                   const std::string& tag,
                                                   const std::string& side) {
  std::uniform_int_distribution<int> line(0, shape.alphabet - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < length; ++i) {
    const int draw = percent(rng);
    texts.push_back(draw < shape.unique_percent
                        ? side + " only " + std::to_string(i)
                    : draw < shape.unique_percent + shape.blank_percent
                        ? ""
                        : tag + std::to_string(line(rng)));
  }
  return plain(texts);
}

// Calls `check(left, right)` on the pairs of each shape in turn, under a
// trace of the shape and the round, until it returns false.
template <typename Check>
void for_each_random_pair(std::span<const Shape> shapes, unsigned seed,
                          Check check) {
  std::mt19937 rng(seed);
  for (const Shape& shape : shapes) {
    std::uniform_int_distribution<int> left_length(shape.left_min,
                                                   shape.left_max);
    std::uniform_int_distribution<int> right_length(shape.right_min,
                                                    shape.right_max);
    std::uniform_real_distribution<double> log_length(
        std::log(std::max(shape.right_min, 1)),
        std::log(shape.right_max + 1.0));
    for (int round = 0; round < shape.rounds; ++round) {
      SCOPED_TRACE(std::string(shape.name) + ", round " +
                   std::to_string(round));
      auto left = random_side(rng, static_cast<std::size_t>(left_length(rng)),
                              shape, "", "left");
      const int right_size = shape.log_lengths
                                 ? static_cast<int>(std::exp(log_length(rng)))
                                 : right_length(rng);
      auto right = random_side(rng, static_cast<std::size_t>(right_size), shape,
                               shape.relation == Relation::SameLines ? "" : "r",
                               "right");
      if (shape.relation == Relation::OneLineInCommon && !left.empty() &&
          !right.empty()) {
        std::uniform_int_distribution<std::size_t> in_left(0, left.size() - 1);
        std::uniform_int_distribution<std::size_t> in_right(0,
                                                            right.size() - 1);
        right[in_right(rng)] = left[in_left(rng)];
      }
      if (shape.alternate_sides && round % 2 == 1)
        std::swap(left, right);
      if (!check(left, right))
        return;
    }
  }
}

}  // namespace diff::test

#endif  // VRELSDIFF_TESTS_DIFF_REFERENCE_PAIRS_H_
