// The rows of two files: the walk of the edit script, blank edits dropped
// under ignore_blank_lines as compute_diff drops them, and read failures.
#include "sdiff/rows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diff/compute_diff.h"
#include "io_utils/read_lines.h"
#include "support/temp_dir.h"
#include "types/edit.h"

namespace {

using cli::sdiff::SdiffOptions;
using sdiff::generate_sdiff_lines;
using sdiff::SdiffLine;
using sdiff::SdiffLineKind;
using testing_support::TempDir;

// "Kind left-number:'left-text' right-number:'right-text'", "-" for an
// absent side, so that a failing table names the row that differs.
std::string describe(const SdiffLine& row) {
  // Indexed by the enum's integer value, so this order has to follow the order of SdiffLineKind's
  // values.
  static const char* const kKinds[] = {"Common", "Changed", "LeftOnly",
                                       "RightOnly"};
  std::string out = kKinds[static_cast<int>(row.kind)];
  auto side = [&](const std::optional<std::uint64_t>& number,
                  const std::optional<std::string_view>& text) {
    out += " ";
    out += number ? std::to_string(*number) : "-";
    out += ":";
    // The text is quoted so that an empty line shows as '' and stays apart from an absent side,
    // shown as -.
    out += text ? "'" + std::string(*text) + "'" : "-";
  };
  side(row.left_line_number, row.left_text);
  side(row.right_line_number, row.right_text);
  return out;
}

// Writes both texts into a fresh directory as files named left and right, runs
// generate_sdiff_lines on them and returns each row described in order.
std::vector<std::string> rows_of(const std::string& left,
                                 const std::string& right,
                                 const SdiffOptions& options = {}) {
  TempDir dir;
  auto rows = generate_sdiff_lines(dir.write("left", left),
                                   dir.write("right", right), options);
  // A read error is recorded as a failure instead of passing as no rows, which would otherwise
  // match the case of two empty files.
  if (!rows.ok()) {
    ADD_FAILURE() << message_text(rows.error());
    return {};
  }
  std::vector<std::string> described;
  for (const SdiffLine& row : rows.value()) described.push_back(describe(row));
  return described;
}

// One table entry: a name for the failure trace, both file contents, and the expected described
// rows in order.
struct Case {
  const char* name;
  std::string left;
  std::string right;
  std::vector<std::string> rows;
};

void check(const std::vector<Case>& cases, const SdiffOptions& options) {
  for (const Case& c : cases) {
    // EXPECT_EQ does not stop the loop, so one wrong case still lets the rest run, and the trace
    // names each one that fails.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rows, rows_of(c.left, c.right, options));
  }
}

TEST(GenerateSdiffLines, WalksTheEditScript) {
  // Line numbers count each file on its own. In a change of unequal length the lines pair up row
  // by row as Changed, and the longer side's rest stands alone, so b,c against x,y,z gives two
  // Changed rows and then RightOnly z. A last line without a newline still counts, "\r\n" is
  // removed like "\n", and a tab inside a line is kept.
  check(
      {
          {"a change longer on the right",
           "a\nb\nc\nd\n",
           "a\nx\ny\nz\nd\n",
           {"Common 1:'a' 1:'a'", "Changed 2:'b' 2:'x'", "Changed 3:'c' 3:'y'",
            "RightOnly -:- 4:'z'", "Common 4:'d' 5:'d'"}},
          {"a change longer on the left",
           "a\nb\nc\nd\ne\n",
           "a\nx\ne\n",
           {"Common 1:'a' 1:'a'", "Changed 2:'b' 2:'x'", "LeftOnly 3:'c' -:-",
            "LeftOnly 4:'d' -:-", "Common 5:'e' 3:'e'"}},
          {"a delete and an insert",
           "p\na\n",
           "a\nq\n",
           {"LeftOnly 1:'p' -:-", "Common 2:'a' 1:'a'", "RightOnly -:- 2:'q'"}},
          {"both files empty", "", "", {}},
          {"left file empty",
           "",
           "x\ny\nz\n",
           {"RightOnly -:- 1:'x'", "RightOnly -:- 2:'y'",
            "RightOnly -:- 3:'z'"}},
          {"right file empty",
           "x\ny",
           "",
           {"LeftOnly 1:'x' -:-", "LeftOnly 2:'y' -:-"}},
          {"identical files",
           "a\nb\n",
           "a\nb\n",
           {"Common 1:'a' 1:'a'", "Common 2:'b' 2:'b'"}},
          {"a last line added",
           "a\nb\n",
           "a\nb\nc\n",
           {"Common 1:'a' 1:'a'", "Common 2:'b' 2:'b'", "RightOnly -:- 3:'c'"}},
          {"a blank line is a present, empty text",
           "a\nx\nb\n",
           "a\n\nb\n",
           {"Common 1:'a' 1:'a'", "Changed 2:'x' 2:''", "Common 3:'b' 3:'b'"}},
          {"texts as read, line ends removed",
           "a\r\nb\tc\n",
           "a\r\nB\n",
           {"Common 1:'a' 1:'a'", "Changed 2:'b\tc' 2:'B'"}},
      },
      SdiffOptions{});
}

// Lines that differ only by case or by white space make Common rows, yet each side still shows its
// own text as read.
TEST(GenerateSdiffLines, CommonRowsKeepTheirOwnTexts) {
  check({{"case ignored",
          "Abc\nx\n",
          "aBC\nx\n",
          {"Common 1:'Abc' 1:'aBC'", "Common 2:'x' 2:'x'"}}},
        SdiffOptions{.ignore_case = true});
  check({{"white space ignored",
          "a  b\n",
          "a b \n",
          {"Common 1:'a  b' 1:'a b '"}}},
        SdiffOptions{.ignore_space_change = true});
}

// Under ignore_blank_lines an edit made only of blank lines becomes Common rows. Its lines pair up
// in order, and the longer side's rest keeps an absent partner, so '' and '  ' against '\t' gives
// Common 2:'' 2:'\t' and then Common 3:'  ' -:-. An edit with any non-blank line is kept whole,
// its blank lines included. Numbering after a dropped edit goes on past its lines.
TEST(GenerateSdiffLines, ShowsDroppedBlankEditsAsCommonRows) {
  check(
      {
          {"an even blank change steps in pairs",
           "a\n\nb\n",
           "a\n \nb\n",
           {"Common 1:'a' 1:'a'", "Common 2:'' 2:' '", "Common 3:'b' 3:'b'"}},
          {"a blank line inserted in the middle",
           "a\nb\n",
           "a\n\nb\n",
           {"Common 1:'a' 1:'a'", "Common -:- 2:''", "Common 2:'b' 3:'b'"}},
          {"a blank line deleted in the middle",
           "a\n\t\nb\n",
           "a\nb\n",
           {"Common 1:'a' 1:'a'", "Common 2:'\t' -:-", "Common 3:'b' 2:'b'"}},
          {"blank lines inserted at the top",
           "a\nb\n",
           "\n \na\nb\n",
           {"Common -:- 1:''", "Common -:- 2:' '", "Common 1:'a' 3:'a'",
            "Common 2:'b' 4:'b'"}},
          {"blank lines inserted at the end",
           "a\n",
           "a\n\n\t\n",
           {"Common 1:'a' 1:'a'", "Common -:- 2:''", "Common -:- 3:'\t'"}},
          {"a blank change of two lines against one",
           "a\n\n  \nb\n",
           "a\n\t\nb\n",
           {"Common 1:'a' 1:'a'", "Common 2:'' 2:'\t'", "Common 3:'  ' -:-",
            "Common 4:'b' 3:'b'"}},
          {"matched lines keep their partners around a kept edit",
           "a\nb\nc\n",
           "\na\nx\nc\n",
           {"Common -:- 1:''", "Common 1:'a' 2:'a'", "Changed 2:'b' 3:'x'",
            "Common 3:'c' 4:'c'"}},
          {"an edit with a non-blank line stays",
           "a\n\nz\nb\n",
           "a\nb\n",
           {"Common 1:'a' 1:'a'", "LeftOnly 2:'' -:-", "LeftOnly 3:'z' -:-",
            "Common 4:'b' 2:'b'"}},
          {"only blank lines on the right",
           "",
           "\n \n",
           {"Common -:- 1:''", "Common -:- 2:' '"}},
      },
      SdiffOptions{.ignore_blank_lines = true});
}

// The walk drops blank edits itself instead of taking compute_diff's
// script, so the two must agree: the rows that differ show exactly the lines
// of the edits that compute_diff keeps.
TEST(GenerateSdiffLines, DiffersExactlyWhereComputeDiffKeepsAnEdit) {
  // Each case runs both with and without ignore_blank_lines; without it every edit is kept, so the
  // plain walk is checked as well.
  const struct {
    const char* name;
    std::string left;
    std::string right;
  } cases[] = {
      {"blank change", "a\n\nb\n", "a\n \nb\n"},
      {"blank insert and delete", "a\n\t\nb\n", "\na\nb\n"},
      {"blank change of two lines against one", "a\n\n  \nb\n", "a\n\t\nb\n"},
      {"kept edits between dropped ones", "x\n \ny\n\nz\n",
       " \nx\nq\n\n\t\nz\nw\n"},
      {"an edit with a non-blank line", "a\n\nz\nb\n", "a\nb\n"},
      {"only blank lines on the right", "", "\n \n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (bool ignore_blank_lines : {false, true}) {
      SCOPED_TRACE(std::string(c.name) +
                   (ignore_blank_lines ? ", blank lines ignored" : ""));
      const std::string left_path = dir.write("left", c.left);
      const std::string right_path = dir.write("right", c.right);
      auto rows = generate_sdiff_lines(
          left_path, right_path,
          SdiffOptions{.ignore_blank_lines = ignore_blank_lines});
      // gtest evaluates the streamed message only when the assertion fails, so error() is read
      // only from a failed result.
      ASSERT_TRUE(rows.ok()) << message_text(rows.error());
      std::vector<std::uint64_t> row_left;
      std::vector<std::uint64_t> row_right;
      // Collects the line numbers of every non-Common row, per side, in row order.
      for (const SdiffLine& row : rows.value()) {
        if (row.kind == SdiffLineKind::Common)
          continue;
        if (row.left_line_number)
          row_left.push_back(*row.left_line_number);
        if (row.right_line_number)
          row_right.push_back(*row.right_line_number);
      }

      // The files are read again under the same ignore_blank_lines setting, so compute_diff runs
      // with the setting the rows were made with.
      const io_utils::CompareOptions settings{.ignore_blank_lines =
                                                  ignore_blank_lines};
      auto left = io_utils::read_and_normalize(left_path, settings);
      auto right = io_utils::read_and_normalize(right_path, settings);
      ASSERT_TRUE(left.ok() && right.ok());
      std::vector<std::uint64_t> edit_left;
      std::vector<std::uint64_t> edit_right;
      for (const types::Edit& edit : diff::compute_diff(
               left.value().lines(), right.value().lines(), settings)) {
        for (std::uint64_t n = 0; n < edit.left_lines.size(); ++n)
          edit_left.push_back(edit.left_start + n);
        for (std::uint64_t n = 0; n < edit.right_lines.size(); ++n)
          edit_right.push_back(edit.right_start + n);
      }
      // Equal lists mean the differing rows cover exactly the lines of the kept edits, in the same
      // order.
      EXPECT_EQ(edit_left, row_left);
      EXPECT_EQ(edit_right, row_right);
    }
  }
}

TEST(GenerateSdiffLines, ReportsTheFirstFileThatCannotBeRead) {
  TempDir dir;
  const std::string good = dir.write("good", "a\n");
  // The byte 0xff never occurs in UTF-8, so this file fails to decode; the missing path is named
  // but never written.
  const std::string bad = dir.write("bad", "a\xff\n");
  const std::string missing = dir.file("missing");
  struct ErrorCase {
    const char* name;
    std::string left;
    std::string right;
    std::string message;
  };
  // With both files unreadable the left file's error is the one expected, and a missing file's
  // message carries the system's error text.
  const ErrorCase cases[] = {
      {"the left file fails first", bad, missing,
       bad + ": invalid UTF-8 content"},
      {"then the right file", good, bad, bad + ": invalid UTF-8 content"},
      {"a missing right file", good, missing,
       missing + ": No such file or directory"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto rows = generate_sdiff_lines(c.left, c.right, SdiffOptions{});
    // ASSERT_FALSE returns from the test body, so the first case that succeeds ends the whole
    // test.
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(c.message, message_text(rows.error()));
  }
}

}  // namespace
