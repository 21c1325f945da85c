// The matched lines of large inputs: the diagonal search on the lines as
// they are while it is short, then, on the numbers of the lines that have
// a partner, the steps that exact_choice.h chooses. Each gives the pairs
// the search gives on the whole lists; the reasons are in lcs_walk.h.
#include "diff/myers_common_pairs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "diff/anchored_lines.h"
#include "diff/lcs_rows.h"
#include "diff/line_classes.h"
#include "diff/long_runs.h"
#include "diff/row_team.h"

namespace diff {
namespace {

// The numbers and the partnered lists index lines with 32 bits.
constexpr std::uint64_t kMaxNumberedLines = std::uint64_t{1} << 32;

// The rows take the lists over, so that they can let go of what they no
// longer need.
CommonPairs rows(PartneredLists& lists, const RowsPlan& plan) {
  return lcs_rows_common_pairs(std::move(lists.left.classes),
                               std::move(lists.right.classes), lists.count,
                               plan);
}

CommonPairs by_choice(PartneredLists& lists, const SearchPlan& plan,
                      FoundBy& found_by) {
  const std::span<const std::uint32_t> left = lists.left.classes;
  const std::span<const std::uint32_t> right = lists.right.classes;
  ExactFacts facts{.left = left.size(),
                   .right = right.size(),
                   .cpus = plan.cpus != 0 ? plan.cpus : available_cpus()};
  for (;;) {
    const ExactChoice choice = choose_exact_step(facts);
    switch (choice.step) {
      case ExactStep::Search: {
        SearchProgress progress;
        if (std::optional<CommonPairs> found =
                diagonal_search(left, right,
                                {.min_gap = plan.min_gap,
                                 .max_work = choice.search_budget,
                                 .followed_line_steps = kFollowedLineSteps},
                                &progress)) {
          return *found;
        }
        if (facts.searches_given_up++ == 0)
          facts.first_search = progress;
        break;
      }
      case ExactStep::BoundDistance:
        facts.distance_bound =
            left.size() + right.size() -
            2 * anchored_common_lines(left, right, lists.count);
        break;
      case ExactStep::CountLongRuns: {
        // Runs far off the way from diagonal 0 to diagonal a - b would
        // cost the search many passes to reach: they do not count.
        const LongRunDiagonals near =
            long_run_diagonals(left.size(), right.size());
        facts.long_runs = lines_in_long_common_runs(
            left, right,
            static_cast<std::uint64_t>(facts.first_search.furthest_x),
            static_cast<std::uint64_t>(facts.first_search.furthest_y), near.low,
            near.high);
        break;
      }
      case ExactStep::Rows:
        found_by = FoundBy::Rows;
        return rows(lists, {.band = choice.band,
                            .threads = choice.threads,
                            .sizes = plan.rows.sizes});
    }
  }
}

CommonPairs partnered_common_pairs(PartneredLists& lists,
                                   const SearchPlan& plan, FoundBy& found_by) {
  const std::span<const std::uint32_t> left = lists.left.classes;
  const std::span<const std::uint32_t> right = lists.right.classes;
  found_by = FoundBy::SearchOnNumbers;
  if (left.empty() || right.empty()) {
    return {};
  }
  switch (plan.method) {
    case PartneredMethod::Cheaper:
      return by_choice(lists, plan, found_by);
    case PartneredMethod::DiagonalSearch:
      return *diagonal_search(left, right, {.min_gap = plan.min_gap});
    case PartneredMethod::Rows:
      found_by = FoundBy::Rows;
      return rows(lists, plan.rows);
  }
  return {};
}

}  // namespace

CommonPairs myers_common_pairs_with(Lines left, Lines right,
                                    const SearchPlan& plan, FoundBy* found_by) {
  FoundBy found = FoundBy::SearchOnRecords;
  CommonPairs pairs = [&] {
    const std::uint64_t total = left.size() + right.size();
    if (total < kMaxNumberedLines) {
      // Numbering costs about a hash of each line; a search that has taken
      // as many steps as there are lines has spent about as much, and
      // usually has as far to go. Short searches, as on near-copies, never
      // pay for it.
      if (plan.method == PartneredMethod::Cheaper) {
        if (std::optional<CommonPairs> short_search = diagonal_search(
                left, right, {.min_gap = plan.min_gap, .max_work = total})) {
          return *short_search;
        }
      }
      if (std::optional<LineClasses> classes =
              line_classes(left, right, plan.numbering)) {
        PartneredLists lists = partnered_lines(*classes);
        // What the comparison needs of the numbering is in the lists now;
        // the rest would only add to the rows' peak of memory.
        classes.reset();
        const CommonPairs partnered =
            partnered_common_pairs(lists, plan, found);
        return whole_list_pairs(partnered, lists);
      }
    }
    // Lines made to collide in the numbering's hash, or too many to number:
    // the search goes on comparing the records.
    return *diagonal_search(left, right, {.min_gap = plan.min_gap});
  }();
  if (found_by != nullptr)
    *found_by = found;
  return pairs;
}

CommonPairs myers_common_pairs(Lines left, Lines right) {
  return myers_common_pairs_with(left, right, {});
}

}  // namespace diff
