// The edit script between two line lists.
#ifndef VRELSDIFF_DIFF_COMPUTE_DIFF_H_
#define VRELSDIFF_DIFF_COMPUTE_DIFF_H_

#include <vector>

#include "diff/common_pairs.h"
#include "io_utils/compare_options.h"
#include "types/compare_line.h"
#include "types/edit.h"

namespace diff {

// The ordered edit script that turns `left` into `right`, less the edits
// that is_dropped_edit drops. The edits view the two lists and are valid for
// as long as they are.
//
// The program does not call this: the row walk (sdiff/rows.cc) takes
// compute_edit_script and asks is_dropped_edit of each edit, since it must
// know where a dropped edit stood to place its lines. Both follow the one
// rule in is_dropped_edit.
std::vector<types::Edit> compute_diff(Lines left, Lines right,
                                      const io_utils::CompareOptions& options);

// The script before any edit is dropped: no two edits touch and the lines
// between them are matched pairwise.
std::vector<types::Edit> compute_edit_script(Lines left, Lines right);

// One record per gap between matched runs: a Change where both sides have
// lines, else a Delete or an Insert; each covers its lines by views.
std::vector<types::Edit> edits_from_pairs(Lines left, Lines right,
                                          const CommonPairs& pairs);

// True iff every line on both sides of `edit` is blank.
bool is_blank_edit(const types::Edit& edit);

// The blank-line rule: true iff `options` has ignore_blank_lines and `edit`
// is blank. Such an edit is no difference: compute_diff leaves it out, and
// the row walk shows its lines as common rows.
bool is_dropped_edit(const types::Edit& edit,
                     const io_utils::CompareOptions& options);

}  // namespace diff

#endif  // VRELSDIFF_DIFF_COMPUTE_DIFF_H_
