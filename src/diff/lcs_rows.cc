// Bit-parallel rows of longest-common-subsequence lengths within a band of
// diagonals, and the walk back over them.
//
// The bits run over the shorter list, S, and the rows over the other, R
// (row_step.h). A point (x, y) of the walk, x left and y right lines, is
// row r = y and column c = x when the bits run over the left list, and
// r = x, c = y otherwise.
//
// The band. Let a and b be the two lengths, D the fewest insertions and
// deletions that turn one list into the other, and e(D) = (D - |a - b|) / 2.
// A band of half-width w holds the diagonals k = x - y from
// min(0, a - b) - w to max(0, a - b) + w.
// (1) A path of D steps from (0, 0) to (a, b) stays in the band of
//     half-width e(D). It takes p steps right and q down, with p - q = a -
//     b and p + q = D, and along it k rises at most to p and falls at
//     least to -q; p is max(0, a - b) + e(D) and q is -min(0, a - b) +
//     e(D).
// (2) A pass within a band computes L'(r, c), the clear bits below c in
//     its row r (row_pass.h), with L' <= L everywhere and L' = L wherever
//     some path from (0, 0) that is optimal for that point lies in the
//     band. Each row steps a window of words that holds its band's columns
//     and those of the row before; the step within a window is the
//     recurrence L(r, c) = max(L(r - 1, c), L(r, c - 1), L(r - 1, c - 1) +
//     match) (row_step.h) with L'(r, c0) = L'(r - 1, c0) at the window's
//     lowest bit c0, which lies outside the band. Below a window a word
//     keeps what it held when it was last stepped, and above every window
//     so far it is still all set, as in row 0; so there L' is a length of
//     an earlier row, or the length at a lower column, at most L either
//     way, since L only grows down a column and along a row. By induction
//     over the rows, the recurrence with neighbours at most L gives at
//     most L, and along an optimal path inside the band each step of the
//     recurrence reaches the path's own length.
// (3) A band of half-width w whose pass gives D' = a + b - 2 L'(a, b) with
//     e(D') <= w is enough: L' <= L gives D' >= D, so e(D) <= w, and by
//     (1) every optimal path from (0, 0) to (a, b) lies in the band. So
//     L'(a, b) = L(a, b) and D' = D. A band that fails this is never used:
//     it is widened to min(2 w + 1, e(D')) and the pass runs again. A
//     band of e(D') is enough by (1), since e(D') >= e(D); doubling keeps
//     the passes' total within about twice the last one's.
// (4) Over a band that is enough, the walk (lcs_walk.h) takes the pairs it
//     takes over L. It stands only on points of optimal paths from (0, 0)
//     to (a, b): it starts at (a, b), and each rule moves to a neighbour
//     with an optimal path through the point it leaves. By (1) such points
//     lie in the band, and so do their optimal prefixes, so L' = L there
//     by (2). Where rule 1 holds over L, the point above has L' = L too
//     and rule 1 holds over L'; where it fails, L(x, y - 1) < L(x, y) and
//     L' <= L keep it failing. Rule 2 likewise; rule 3 is what is left.
// (5) The walk reads, at row r and column c, bit c - 1 of the row and the
//     carry into bit c; the windows hold both for every column of the band
//     (row_layout.cc), so it never reads outside them.
//
// The walk back. It needs each row it stands on, last first, with the
// carries that made it: from those it reads the lengths around a point in
// constant time. The pass kept the row below each block and the carry into
// each segment, row by row, so a segment of a block can be stepped alone.
// The walk steps the segment it stands in down its block, keeping the row
// below every sub-block of rows, and then the sub-block it stands in with
// its carries; it moves from segment to segment only downwards, so it
// steps about (rows) x (a segment's words) words in all, and (a block's
// rows) x (columns crossed) / 64.
#include "diff/lcs_rows.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "diff/aligned_words.h"
#include "diff/lcs_walk.h"
#include "diff/match_masks.h"
#include "diff/row_pass.h"
#include "diff/row_step.h"

namespace diff {
namespace {

// A pass's rows, recomputed for the walk a segment and a sub-block at a
// time.
class RecomputedRows {
 public:
  RecomputedRows(const RowLayout& layout, const RowPass& pass,
                 std::span<const std::uint32_t> row_lines,
                 const MatchMasks& masks)
      : layout_(layout),
        pass_(pass),
        row_lines_(row_lines),
        masks_(masks),
        scratch_(layout.words, 0, kMaskOffset) {}

  // Words first_word .. of one row, and the carries that made them.
  struct Row {
    const Word* bits;
    const Word* carries;
    std::size_t first_word;

    bool bit(std::uint64_t j) const { return at(bits, j); }
    bool carry(std::uint64_t j) const { return at(carries, j); }

   private:
    bool at(const Word* words, std::uint64_t j) const {
      return (words[j / kWordBits - first_word] >> (j % kWordBits)) & 1;
    }
  };

  // Row r >= 1, for reading bit c - 1 and the carry into bit c, c >= 1.
  Row row(std::uint64_t r, std::uint64_t c) {
    const std::size_t block_index =
        static_cast<std::size_t>((r - 1) / layout_.blocks.front().rows);
    const RowBlock& b = layout_.blocks[block_index];
    const auto word = static_cast<std::size_t>((c - 1) / kWordBits);
    assert(word >= b.first_word && c / kWordBits < b.end_word);
    const std::size_t segment =
        word / layout_.segment_words - b.first_word / layout_.segment_words;
    if (block_index != block_ || segment != segment_) {
      step_segment(block_index, segment);
    }
    const std::size_t i = static_cast<std::size_t>(r - 1) - b.first_row;
    const std::size_t sub = i / layout_.sub_block_rows;
    if (sub != sub_block_) {
      step_sub_block(sub);
    }
    const std::size_t width = end_ - start_;
    const Word* bits =
        &sub_rows_[2 * (i - sub * layout_.sub_block_rows) * width];
    return {.bits = bits, .carries = bits + width, .first_word = start_};
  }

 private:
  Word carry_into_segment(std::size_t i) const {
    if (segment_ == 0)
      return 0;
    const RowBlock& b = layout_.blocks[block_];
    return (pass_.carries[layout_.carries_of(b, segment_) + i / kWordBits] >>
            (i % kWordBits)) &
           1;
  }

  // Steps segment `segment` of block `block_index`, and one word more
  // above it where the window goes on, keeping the row below each
  // sub-block.
  void step_segment(std::size_t block_index, std::size_t segment) {
    block_ = block_index;
    segment_ = segment;
    sub_block_ = kNone;
    const RowBlock& b = layout_.blocks[block_];
    start_ = layout_.segment_start(b, segment_);
    end_ = std::min(b.end_word, layout_.segment_start(b, segment_ + 1) + 1);
    const std::size_t width = end_ - start_;
    const std::size_t sub_blocks =
        (b.rows + layout_.sub_block_rows - 1) / layout_.sub_block_rows;
    sub_starts_.resize(sub_blocks * width);
    // At the place within a page that the whole row would give it.
    AlignedWords row(width, 0,
                     (kRowOffset + start_ * sizeof(Word)) % kPageBytes);
    std::copy_n(&pass_.kept[b.kept_at + start_ - b.first_word], width,
                row.data());
    for (std::size_t i = 0; i < b.rows; ++i) {
      if (i % layout_.sub_block_rows == 0) {
        std::copy_n(row.data(), width,
                    &sub_starts_[i / layout_.sub_block_rows * width]);
      }
      const RowMask mask(masks_, row_lines_[b.first_row + i], start_, end_,
                         scratch_.data());
      step_in_place(row.data(), mask.words() + start_, width,
                    carry_into_segment(i));
    }
  }

  // Steps sub-block `sub` of the current segment, keeping every row with
  // its carries.
  void step_sub_block(std::size_t sub) {
    sub_block_ = sub;
    const RowBlock& b = layout_.blocks[block_];
    const std::size_t width = end_ - start_;
    const std::size_t first = sub * layout_.sub_block_rows;
    const std::size_t rows = std::min(layout_.sub_block_rows, b.rows - first);
    sub_rows_.resize(2 * layout_.sub_block_rows * width);
    const Word* from = &sub_starts_[sub * width];
    for (std::size_t i = first; i < first + rows; ++i) {
      Word* to = &sub_rows_[2 * (i - first) * width];
      const RowMask mask(masks_, row_lines_[b.first_row + i], start_, end_,
                         scratch_.data());
      step_keeping_carries(from, mask.words() + start_, to, to + width, width,
                           carry_into_segment(i));
      from = to;
    }
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  const RowLayout& layout_;
  const RowPass& pass_;
  std::span<const std::uint32_t> row_lines_;
  const MatchMasks& masks_;
  AlignedWords scratch_;
  std::size_t block_ = kNone;
  std::size_t segment_ = kNone;
  std::size_t sub_block_ = kNone;
  std::size_t start_ = 0;  // the words recomputed
  std::size_t end_ = 0;
  std::vector<Word> sub_starts_;  // the row below each sub-block
  std::vector<Word> sub_rows_;    // each row of one, then its carries
};

// The lengths around each point of the walk, from the bits and carries of
// the row it stands in. From one point to the next the length is known:
// the walk moves to a neighbour whose length it was given, or along a
// match, one less.
struct RowLengths {
  RecomputedRows& rows;
  bool bits_over_left;
  std::uint64_t length;  // L(a, b)
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::optional<Around> last;

  Around around(std::uint64_t to_x, std::uint64_t to_y) {
    const std::uint64_t r = bits_over_left ? to_y : to_x;
    const std::uint64_t c = bits_over_left ? to_x : to_y;
    const RecomputedRows::Row row = rows.row(r, c);
    std::uint64_t here;
    if (!last) {
      here = length;
    } else if (to_x == x && to_y + 1 == y) {
      here = last->above;
    } else if (to_x + 1 == x && to_y == y) {
      here = last->left_of;
    } else {  // along a match
      here = last->here - 1;
    }
    x = to_x;
    y = to_y;
    // L(r, c - 1) is one less unless bit c - 1 of row r is set, and
    // L(r - 1, c) one less when a carry entered bit c.
    const std::uint64_t along = here - (row.bit(c - 1) ? 0 : 1);
    const std::uint64_t across = here - (row.carry(c) ? 1 : 0);
    last = bits_over_left
               ? Around{.here = here, .above = across, .left_of = along}
               : Around{.here = here, .above = along, .left_of = across};
    return *last;
  }
};

}  // namespace

CommonPairs lcs_rows_common_pairs(std::vector<std::uint32_t> left,
                                  std::vector<std::uint32_t> right,
                                  std::uint32_t class_count,
                                  const RowsPlan& plan, RowsReport* report) {
  const std::uint64_t a = left.size();
  const std::uint64_t b = right.size();
  const bool bits_over_left = a < b;
  std::vector<std::uint32_t>& bits_over = bits_over_left ? left : right;
  const std::span<const std::uint32_t> rows_over =
      bits_over_left ? right : left;
  const std::uint64_t bits = bits_over.size();
  const MatchMasks masks(bits_over, class_count, words_for(bits + 1));
  std::vector<std::uint32_t>().swap(bits_over);
  // A half-width of min(a, b) already holds every column of every row.
  const std::uint64_t corridor = a > b ? a - b : b - a;
  std::uint64_t w = std::min(plan.band, std::min(a, b));
  for (;;) {
    const RowLayout layout = lay_out_rows(rows_over.size(), bits,
                                          diagonal_band(a, b, w), plan.sizes);
    const RowPass pass = step_rows(layout, rows_over, masks, plan.threads);
    if (report != nullptr) {
      report->bands.push_back(w);
      report->threads = pass.threads;
    }
    const std::uint64_t distance = a + b - 2 * pass.length;
    const std::uint64_t needed = (distance - corridor) / 2;
    if (needed > w) {
      w = std::min(2 * w + 1, needed);
      continue;
    }
    RecomputedRows rows(layout, pass, rows_over, masks);
    RowLengths lengths{rows, bits_over_left, pass.length};
    return walk_lengths(a, b, lengths);
  }
}

}  // namespace diff
