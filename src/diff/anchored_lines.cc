#include "diff/anchored_lines.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace diff {
namespace {

constexpr std::uint32_t kNone = 0xffff'ffff;

// Per number: its place in the right list when it occurs there once and
// once in the left, else kNone.
std::vector<std::uint32_t> unique_places(std::span<const std::uint32_t> left,
                                         std::span<const std::uint32_t> right,
                                         std::uint32_t class_count) {
  // Counts up to two, for each side: 0, 1, or more.
  std::vector<std::uint8_t> seen(class_count, 0);
  for (std::uint32_t c : left) seen[c] = seen[c] == 0 ? 1 : 2;
  std::vector<std::uint32_t> place(class_count, kNone);
  for (std::size_t j = 0; j < right.size(); ++j) {
    const std::uint32_t c = right[j];
    if (seen[c] == 1) {
      place[c] = static_cast<std::uint32_t>(j);
      seen[c] = 3;  // once on each side so far
    } else if (seen[c] == 3) {
      place[c] = kNone;
      seen[c] = 2;
    }
  }
  return place;
}

struct Anchor {
  std::uint32_t left;
  std::uint32_t right;
};

// The anchors in left order whose right places rise, as many as can be.
std::vector<Anchor> rising_anchors(std::span<const std::uint32_t> left,
                                   const std::vector<std::uint32_t>& place) {
  std::vector<Anchor> anchors;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (const std::uint32_t j = place[left[i]]; j != kNone)
      anchors.push_back({static_cast<std::uint32_t>(i), j});
  }
  // Patience sorting: tails[n] is the anchor that ends the rising run of
  // n + 1 anchors with the lowest right place so far.
  std::vector<std::uint32_t> tails;
  std::vector<std::uint32_t> before(anchors.size(), kNone);
  for (std::size_t k = 0; k < anchors.size(); ++k) {
    const auto at = std::lower_bound(
        tails.begin(), tails.end(), anchors[k].right,
        [&](std::uint32_t t, std::uint32_t j) { return anchors[t].right < j; });
    if (at != tails.begin())
      before[k] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(static_cast<std::uint32_t>(k));
    } else {
      *at = static_cast<std::uint32_t>(k);
    }
  }
  std::vector<Anchor> run;
  for (std::uint32_t k = tails.empty() ? kNone : tails.back(); k != kNone;
       k = before[k]) {
    run.push_back(anchors[k]);
  }
  std::reverse(run.begin(), run.end());
  return run;
}

}  // namespace

std::uint64_t anchored_common_lines(std::span<const std::uint32_t> left,
                                    std::span<const std::uint32_t> right,
                                    std::uint32_t class_count) {
  std::vector<Anchor> anchors =
      rising_anchors(left, unique_places(left, right, class_count));
  // The end stands in as a last anchor that matches nothing.
  anchors.push_back({static_cast<std::uint32_t>(left.size()),
                     static_cast<std::uint32_t>(right.size())});
  std::uint64_t matched = anchors.size() - 1;
  std::size_t x = 0;
  std::size_t y = 0;
  for (const Anchor& anchor : anchors) {
    std::size_t end_x = anchor.left;
    std::size_t end_y = anchor.right;
    while (x < end_x && y < end_y && left[x] == right[y]) {
      ++x;
      ++y;
      ++matched;
    }
    while (end_x > x && end_y > y && left[end_x - 1] == right[end_y - 1]) {
      --end_x;
      --end_y;
      ++matched;
    }
    x = anchor.left + std::size_t{1};
    y = anchor.right + std::size_t{1};
  }
  return matched;
}

}  // namespace diff
