// The comparison form of a line under the tab, white-space and case flags.
#include "io_utils/normalize.h"

#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "io_utils/unicode.h"
#include "io_utils/utf8.h"
#include "printable.h"

namespace io_utils {
namespace {

using test::hex_bytes;

// The flags a test case sets, spelled like the command line's options.
CompareOptions flags(std::string_view set, std::uint64_t tabsize = 8) {
  // Each letter of `set` turns on one option and tabsize is set whatever the letters are, so
  // flags("E", 4) expands tabs to stops every 4 columns; "iZ" sets ignore_case and
  // ignore_trailing_space.
  CompareOptions options;
  options.tabsize = tabsize;
  for (char flag : set) {
    switch (flag) {
      case 'i':
        options.ignore_case = true;
        break;
      case 'E':
        options.ignore_tab_expansion = true;
        break;
      case 'Z':
        options.ignore_trailing_space = true;
        break;
      case 'b':
        options.ignore_space_change = true;
        break;
      case 'w':
        options.ignore_all_space = true;
        break;
      default:
        // ADD_FAILURE does not end the test, so the options are still returned with every known
        // letter applied and the case goes on to its check.
        ADD_FAILURE() << "unknown flag " << flag;
    }
  }
  return options;
}

TEST(NormalizeLine, AppliesTabsThenOneWhiteSpaceStepThenCase) {
  struct Case {
    const char* name;
    std::string line;
    const char* flags;
    std::string expected;
  } cases[] = {
      {"no flag keeps the line", " A\tb  \r", "", " A\tb  \r"},
      {"no flag keeps control bytes", std::string("a\0b\x1b", 4), "",
       std::string("a\0b\x1b", 4)},
      {"all space removes every white space",
       " a \t b\xc2\xa0"
       "c\xe3\x80\x80 ",
       "w", "abc"},
      {"space change collapses runs", "  a \t b\xe3\x80\x80 c  ", "b",
       " a b c"},
      {"trailing space keeps the rest", "  a \t b \t", "Z", "  a \t b"},
      {"all space wins over space change", "a  b ", "wbZ", "ab"},
      {"space change wins over trailing", " a  b ", "bZ", " a b"},
      {"trailing carriage return is white space", "a b\r", "Z", "a b"},
      {"white space only", " \t\xc2\xa0\r", "b", ""},
      {"zero-width space and BOM are not white space",
       "a\xe2\x80\x8b \xef\xbb\xbf", "w", "a\xe2\x80\x8b\xef\xbb\xbf"},
      {"tab expansion alone", "a\tb", "E", "a       b"},
      {"tab expansion then trailing", "a\t", "EZ", "a"},
      {"tab expansion is moot under space change", "a\tb\t", "Eb", "a b"},
      {"case", "\xc4\xb0X\xe2\x84\xaa", "i", "i\xcc\x87xk"},
      {"case with space change", "  HeLLo   WORLD ", "ib", " hello world"},
      // Lower-casing comes last: with the space gone the sigma is inside a
      // word; with it kept the sigma ends one.
      {"sigma after all space", "\xce\x91\xce\xa3 \xce\x91", "iw",
       "\xce\xb1\xcf\x83\xce\xb1"},
      {"sigma with space kept", "\xce\x91\xce\xa3 \xce\x91", "i",
       "\xce\xb1\xcf\x82 \xce\xb1"},
      {"sigma before trailing space removed", "\xce\x91\xce\xa3 ", "iZ",
       "\xce\xb1\xcf\x82"},
  };
  // Each case runs at the default tab size 8; "tab expansion is moot under space change" traces as
  // "a\tb\t" expanding to "a", 7 spaces, "b", 7 spaces, and the collapse then leaves "a b" with
  // the last run gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, normalize_line(c.line, flags(c.flags)));
  }
}

TEST(NormalizeLine, EmptyLineStaysEmptyUnderEveryFlagCombination) {
  const char all[] = "iEZbw";
  // Mask values 0 to 31 cover every subset of the five letters, bit k choosing all[k]; mask 5,
  // binary 101, gives "iZ".
  for (unsigned mask = 0; mask < 32; ++mask) {
    std::string set;
    for (unsigned bit = 0; bit < 5; ++bit) {
      if (mask & (1u << bit))
        set.push_back(all[bit]);
    }
    SCOPED_TRACE(set);
    EXPECT_EQ("", normalize_line("", flags(set)));
  }
}

TEST(NormalizeLine, MatchesAndMismatchesBetweenLines) {
  struct Case {
    const char* name;
    std::string left;
    std::string right;
    const char* flags;
    bool match;
    std::uint64_t tabsize = 8;
  } cases[] = {
      {"longer space run, space change", "a b", "a    b", "b", true},
      {"longer space run, all space", "a b", "a    b", "w", true},
      {"longer space run, trailing only", "a b", "a    b", "Z", false},
      {"missing space, all space", "a b", "ab", "w", true},
      {"missing space, space change", "a b", "ab", "b", false},
      {"leading space, space change", "  a", "a", "b", false},
      {"leading space, trailing only", "  a", " a", "Z", false},
      {"tab against 7 spaces, size 8", "a\tb", "a       b", "E", true},
      {"tab against 3 spaces, size 4", "a\tb", "a   b", "E", true, 4},
      {"tab against 7 spaces, size 4", "a\tb", "a       b", "E", false, 4},
      {"dotted I against i and combining dot", "\xc4\xb0", "i\xcc\x87", "i",
       true},
      {"dotted I against plain i", "\xc4\xb0", "i", "i", false},
      {"kelvin sign against K", "5\xe2\x84\xaa", "5K", "i", true},
      {"case differs without the flag", "A", "a", "bwZE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sixth member defaults to 8; with size 4, "a\tb" puts the tab at column 1 and fills to
    // column 4 with 3 spaces, so it matches "a   b" but not seven spaces.
    CompareOptions options = flags(c.flags, c.tabsize);
    EXPECT_EQ(c.match, normalize_line(c.left, options) ==
                           normalize_line(c.right, options));
  }
}

// One character of a line: its bytes, and whether it is white space.
struct Character {
  // A view into the text given to characters, so it is valid only while that text lives.
  std::string_view bytes;
  bool white;
};

std::vector<Character> characters(std::string_view text) {
  std::vector<Character> out;
  // The loop has no step of its own: decode_utf8 moves pos past the character it reads, and the
  // slice from start to the new pos is that character's bytes.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const bool white = is_whitespace(decode_utf8(text, pos));
    out.push_back({text.substr(start, pos - start), white});
  }
  return out;
}

// The three white-space steps, written plainly a character at a time, apart
// from the in-place code that normalize_line runs.
std::string without_white_space(std::string_view text) {
  std::string out;
  for (const Character& c : characters(text)) {
    if (!c.white)
      out += c.bytes;
  }
  return out;
}

// A run becomes one space when something follows it, so the run at the end
// goes.
std::string with_runs_collapsed(std::string_view text) {
  std::string out;
  // A space is written only when a non-white character follows a run, so "\t\ta" gives " a", and
  // "a  " gives "a" because its last run is never written.
  bool in_run = false;
  for (const Character& c : characters(text)) {
    if (c.white) {
      in_run = true;
      continue;
    }
    if (in_run)
      out += ' ';
    in_run = false;
    out += c.bytes;
  }
  return out;
}

std::string without_trailing_white_space(std::string_view text) {
  std::vector<Character> kept = characters(text);
  while (!kept.empty() && kept.back().white) kept.pop_back();
  std::string out;
  for (const Character& c : kept) out += c.bytes;
  return out;
}

// The comparison form built step by step as defined: tabs, at most one
// white-space step, then case. normalize_line takes shortcuts that must
// give the same form.
std::string form_step_by_step(std::string_view line,
                              const CompareOptions& options) {
  std::string form(line);
  // Tabs come first so that the spaces they make fall to the white-space step; the else-if chain
  // lets all space win over space change and space change over trailing, as "wbZ" and "bZ" show in
  // the table above.
  if (options.ignore_tab_expansion)
    form = expand_tabs(form, options.tabsize);
  if (options.ignore_all_space) {
    form = without_white_space(form);
  } else if (options.ignore_space_change) {
    form = with_runs_collapsed(form);
  } else if (options.ignore_trailing_space) {
    form = without_trailing_white_space(form);
  }
  // Case comes last so that lower-casing sees the text after white space is gone, which decides
  // whether a capital sigma ends a word.
  if (options.ignore_case)
    form = to_lowercase(form);
  return form;
}

TEST(NormalizeLine, EqualsTheStepByStepFormOnMixedLines) {
  // Letters, capital sigmas, cased and ignorable neighbours, and white
  // space of every width, so that runs, line ends and sigma contexts meet.
  const char* const pieces[] = {
      "A",
      "z",
      "Q",
      "\xce\xa3",
      "\xce\x91",
      "\xcf\x82",
      "'",
      ".",
      "\xcd\x85",
      "\xca\xb0",
      "\xc4\xb0",
      "\xcc\x87",
      "\xe1\xba\x9e",
      "\xc3\xa9",
      "\xe4\xb8\xad",
      "\xf0\x90\x90\x80",
      "\xe2\x80\x8b",
      " ",
      "  ",
      "\t",
      "\r",
      "\v",
      "\xc2\xa0",
      "\xc2\x85",
      "\xe1\x9a\x80",
      "\xe2\x80\x8a",
      "\xe2\x80\xa8",
      "\xe3\x80\x80",
      "longer_word",
  };
  // A fixed seed makes each run draw the same 2000 lines of 0 to 30 pieces, so a failure repeats.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 30);
  for (int n = 0; n < 2000; ++n) {
    std::string line;
    for (int k = length(random); k > 0; --k) line += pieces[piece(random)];
    for (unsigned mask = 0; mask < 32; ++mask) {
      CompareOptions options;
      // Masks divisible by 3 use size 4, so both sizes meet tab expansion on and off, e.g. mask 6
      // (size 4) and mask 2 (size 8); the bits map as 1 case, 2 tabs, 4 trailing, 8 space change,
      // 16 all space.
      options.tabsize = mask % 3 == 0 ? 4 : 8;
      options.ignore_case = mask & 1;
      options.ignore_tab_expansion = mask & 2;
      options.ignore_trailing_space = mask & 4;
      options.ignore_space_change = mask & 8;
      options.ignore_all_space = mask & 16;
      // ASSERT stops at the first difference, naming the mask and the line's bytes in hex.
      ASSERT_EQ(form_step_by_step(line, options), normalize_line(line, options))
          << "flags " << mask << ", line " << hex_bytes(line);
    }
  }
}

// The ASCII path takes eight bytes at a time where it can, so runs of white
// space, control characters and "!" are placed across and beside the block
// boundaries. The bytes after the line, which the blocks read, are white
// space and bytes that are not ASCII, so that a block that looked at them
// would go wrong.
TEST(NormalizeAsciiLine, EqualsTheStepByStepForm) {
  const char* const pieces[] = {"A",  "z",  "!",    " ",        "  ",
                                "\t", "\r", "\v",   "\x01",     "\x1f",
                                "~",  ".",  "Word", "ABCDEFGH", "abcdefg"};
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> pieces_per_line(0, 40);
  for (int n = 0; n < 3000; ++n) {
    std::string line;
    for (int k = pieces_per_line(random); k > 0; --k)
      line += pieces[piece(random)];
    // The four masks' bits leave out tab expansion, which this path hands back to the general one,
    // as the next test shows.
    for (unsigned mask = 0; mask < 16; ++mask) {
      CompareOptions options;
      options.ignore_case = mask & 1;
      options.ignore_trailing_space = mask & 2;
      options.ignore_space_change = mask & 4;
      options.ignore_all_space = mask & 8;
      // Only the first line.size() bytes are given as the line; the kAsciiLineSlack spaces and
      // then the same number of 0xff bytes behind them are readable but must not change the form.
      const std::string padded = line + std::string(kAsciiLineSlack, ' ') +
                                 std::string(kAsciiLineSlack, '\xff');
      // The output also has kAsciiLineSlack bytes beyond the line's length, and the returned
      // length trims it to the form.
      std::string out(line.size() + kAsciiLineSlack, '\0');
      const auto length = normalize_ascii_line(
          std::string_view(padded).substr(0, line.size()), options, out.data());
      ASSERT_TRUE(length.has_value()) << hex_bytes(line);
      out.resize(*length);
      ASSERT_EQ(form_step_by_step(line, options), out)
          << "flags " << mask << ", line " << hex_bytes(line);
    }
  }
}

TEST(NormalizeAsciiLine, LeavesOtherLinesToTheGeneralPath) {
  // The second line's "\xc3\xa9" starts at byte 18, in the third eight-byte block, so a byte
  // beyond ASCII past the first blocks must still send the line back.
  const char* const lines[] = {"caf\xc3\xa9", "0123456789abcdefgh\xc3\xa9"};
  std::string out(64, '\0');
  for (const char* line : lines) {
    const std::string padded = line + std::string(kAsciiLineSlack, 'x');
    EXPECT_FALSE(normalize_ascii_line(
        std::string_view(padded).substr(0, std::strlen(line)), flags("ib"),
        out.data()))
        << hex_bytes(line);
  }
  // A tab with tab expansion on also yields no value, even though the line is all ASCII.
  EXPECT_FALSE(normalize_ascii_line(
      std::string_view("a\tb" + std::string(kAsciiLineSlack, 'x')).substr(0, 3),
      flags("E"), out.data()));
}

TEST(ExpandTabs, FillsToTheNextTabStopCountingCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t tabsize;
    std::string expected;
  } cases[] = {
      {"tab at column 0", "\tx", 8, "        x"},
      {"tab at column 3", "abc\tx", 8, "abc     x"},
      {"tab at column 8", "abcdefgh\tx", 8, "abcdefgh        x"},
      {"two tabs", "\t\t", 8, std::string(16, ' ')},
      {"unit 1", "a\tb\t", 1, "a b "},
      {"unit 4", "a\tb", 4, "a   b"},
      {"size 0 counts as 8", "a\tb", 0, "a       b"},
      {"two-byte character is one column", "\xc3\xa9\tx", 8,
       "\xc3\xa9       x"},
      {"wide character is one column", "\xe4\xb8\x80\tx", 8,
       "\xe4\xb8\x80       x"},
      {"carriage return is one column", "\r\tx", 8, "\r       x"},
      {"no tab", "plain", 8, "plain"},
  };
  // Columns count characters, not bytes or display width: a three-byte character before a tab is
  // one column, so 7 spaces follow it; size 0 behaves as 8 and size 1 makes each tab one space.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, expand_tabs(c.text, c.tabsize));
  }
}

TEST(NormalizeLine, SpaceChangeMakesEachInnerRunOneSpaceAndDropsTheLast) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"a", "a"},
      {"a  b", "a b"},
      {"\t\ta", " a"},
      {"a \t\r\n\v\fb", "a b"},
      // NEL, U+2028, U+3000
      {"a\xc2\x85\xe2\x80\xa8\xe3\x80\x80z", "a z"},
      {"a b \xc2\xa0", "a b"},
      // U+200B is not white space
      {"a\xe2\x80\x8bz", "a\xe2\x80\x8bz"},
      {"word1   word2\t\tlonger_word_here \xc2\xa0tail \xe3\x80\x80",
       "word1 word2 longer_word_here tail"},
  };
  // Only the space-change flag is set: every inner run of white space, ASCII or not, becomes one
  // space, the final run goes, and U+200B stays as text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.expected, normalize_line(c.text, flags("b")));
  }
}

}  // namespace
}  // namespace io_utils
