/*
 * Builds the benchmark's line pairs from seeded std::mt19937_64 generators, each public function
 * seeding its own so that every run yields the same pairs. The helpers make raw material: distinct
 * positions, one CSV record, generated source code in blocks and then flattened, and timestamped
 * log lines. Each public function builds a left side and derives the right by copying and then
 * replacing, inserting, deleting or reordering lines, or by drawing a fresh side from the same
 * material. All draws come from one generator in sequence, so reordering the calls inside a
 * function changes the pairs it makes.
 */
#include "support/many_changes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Distinct seeded positions below n.
std::set<std::size_t> positions(std::mt19937_64& random, std::size_t n,
                                std::size_t count) {
  // With n zero, n - 1 wraps to the largest size_t, but min(count, n) is then zero, so nothing is
  // drawn and the set comes back empty.
  std::uniform_int_distribution<std::size_t> position(0, n - 1);
  // Duplicate draws are absorbed by the set, and the loop keeps drawing until it holds min(count,
  // n) positions, so asking for more than n still ends.
  std::set<std::size_t> chosen;
  while (chosen.size() < std::min(count, n)) chosen.insert(position(random));
  return chosen;
}

// names needs at least four entries. The last field is a number, ".0" and a number below 100, e.g.
// "4821.07" or "4821.042".
std::string csv_record(std::mt19937_64& random, std::size_t id,
                       const char* const* names) {
  return std::to_string(id) + "," + names[random() % 4] + "," +
         std::to_string(random() % 1'000'000) + "," +
         std::to_string(random() % 1'000'000) + ".0" +
         std::to_string(random() % 100);
}

// Generated source code: functions of blocks separated by blank lines, with
// the lines that recur in real code (braces, returns, blank lines) beside
// lines made unique by their names and numbers.
std::vector<std::vector<std::string>> source_blocks(std::mt19937_64& random,
                                                    std::size_t lines) {
  static const char* const kTypes[] = {"int", "auto", "std::size_t", "bool",
                                       "const std::string&"};
  static const char* const kCalls[] = {"compute", "lookup", "append",
                                       "parse",   "check",  "render"};
  static const char* const kCommon[] = {
      "    return result;", "    break;",     "  }",
      "  } else {",         "    ++count;",   "    continue;",
      "  return true;",     "  return false;"};
  std::vector<std::vector<std::string>> blocks;
  std::size_t made = 0;
  std::size_t function = 0;
  // made counts each block's lines plus the blank line that joined adds after it. So the flattened
  // result has at least `lines` lines and can overrun by up to one block.
  while (made < lines) {
    std::vector<std::string> block;
    // About one block in six opens with a header. The running function number keeps each header
    // unique.
    if (random() % 6 == 0) {
      block.push_back("static " + std::string(kTypes[random() % 5]) +
                      " function_" + std::to_string(function++) + "(int x, " +
                      "int y) {");
    }
    // Each body has 2 to 8 lines.
    const std::size_t length = 2 + random() % 7;
    for (std::size_t i = 0; i < length; ++i) {
      // One body line in four is drawn from kCommon, so it repeats across the file. The others
      // carry a variable number and arguments, which make repeats rare.
      if (random() % 4 == 0) {
        block.push_back(kCommon[random() % std::size(kCommon)]);
      } else {
        block.push_back("  " + std::string(kTypes[random() % 5]) + " v" +
                        std::to_string(random() % 100'000) + " = " +
                        kCalls[random() % std::size(kCalls)] + "(x" +
                        std::to_string(random() % 1000) + ", y" +
                        std::to_string(random() % 1000) + ");");
      }
    }
    // The closing brace is drawn apart from the header, so braces need not pair up.
    if (random() % 6 == 0)
      block.push_back("}");
    made += block.size() + 1;
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// Every block is followed by an empty string, so the result ends with a blank line.
std::vector<std::string> joined(
    const std::vector<std::vector<std::string>>& blocks) {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& block : blocks) {
    lines.insert(lines.end(), block.begin(), block.end());
    lines.emplace_back();
  }
  return lines;
}

// A service's log: one request a line, timestamps rising, with the few
// lines that repeat word for word.
std::vector<std::string> log_lines(std::mt19937_64& random, std::size_t lines) {
  static const char* const kPaths[] = {"/api/items/", "/api/users/",
                                       "/static/app.js?v=", "/health"};
  static const char* const kLevels[] = {"INFO ", "INFO ", "INFO ", "WARN ",
                                        "DEBUG"};
  std::vector<std::string> log;
  // Each line adds 0 to 39 ms, so timestamps never go down.
  std::uint64_t millis = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    millis += random() % 40;
    // About one line in fifty is the identical heartbeat. It draws nothing more, so the next
    // timestamp follows on directly.
    if (random() % 50 == 0) {
      log.push_back("---- heartbeat ok ----");
      continue;
    }
    const std::uint64_t seconds = millis / 1000;
    char stamp[40];
    // The month is fixed and the day cycles through 1 to 28. E.g. 90,061 seconds gives day 2,
    // 01:01:01.
    std::snprintf(stamp, sizeof stamp, "2026-11-%02u %02u:%02u:%02u.%03u",
                  static_cast<unsigned>(1 + seconds / 86'400 % 28),
                  static_cast<unsigned>(seconds / 3600 % 24),
                  static_cast<unsigned>(seconds / 60 % 60),
                  static_cast<unsigned>(seconds % 60),
                  static_cast<unsigned>(millis % 1000));
    const char* path = kPaths[random() % std::size(kPaths)];
    log.push_back(std::string(stamp) + " " + kLevels[random() % 5] +
                  " worker-" + std::to_string(random() % 16) + " GET " + path +
                  std::to_string(random() % 100'000) + " 200 " +
                  std::to_string(random() % 500) + "ms");
  }
  return log;
}

}  // namespace

LinePair csv_half_replaced(std::size_t rows) {
  static const char* const kOld[] = {"alice", "bob", "carol", "dave"};
  static const char* const kNew[] = {"erin", "frank", "grace", "heidi"};
  std::mt19937_64 random(1);
  LinePair pair;
  for (std::size_t i = 0; i < rows; ++i) {
    pair.left.push_back(csv_record(random, i, kOld));
  }
  pair.right = pair.left;
  // Replacements take ids from rows upward, above every old id, so a replaced record matches no
  // line on the left.
  for (std::size_t i : positions(random, rows, rows / 2)) {
    pair.right[i] = csv_record(random, rows + i, kNew);
  }
  return pair;
}

LinePair unrelated_sharing_one_line(std::size_t lines) {
  std::mt19937_64 random(2);
  LinePair pair;
  for (std::size_t i = 0; i < lines; ++i) {
    pair.left.push_back("left record " + std::to_string(i) + " " +
                        std::to_string(random() >> 24));
    pair.right.push_back("right record " + std::to_string(i) + " " +
                         std::to_string(random() >> 24));
  }
  // lines must be above zero, since both indexes are taken modulo lines. The "left"/"right"
  // prefixes keep this the only line found on both sides.
  pair.right[random() % lines] = pair.left[random() % lines];
  return pair;
}

LinePair vocabulary_lines(std::size_t lines) {
  std::mt19937_64 random(3);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 2000; ++i) {
    vocabulary.push_back("vocabulary line " + std::to_string(i) + " " +
                         std::to_string(random() >> 34));
  }
  LinePair pair;
  for (std::size_t i = 0; i < lines; ++i) {
    pair.left.push_back(vocabulary[random() % vocabulary.size()]);
  }
  pair.right = pair.left;
  // A fifth of the positions are redrawn from the same vocabulary. A redraw can land on the line
  // already there.
  for (std::size_t i : positions(random, lines, lines / 5)) {
    pair.right[i] = vocabulary[random() % vocabulary.size()];
  }
  return pair;
}

LinePair random_abc(std::size_t lines) {
  static const char* const kLetters[] = {"a", "b", "c"};
  std::mt19937_64 random(4);
  LinePair pair;
  for (std::size_t i = 0; i < lines; ++i) {
    pair.left.push_back(kLetters[random() % 3]);
    pair.right.push_back(kLetters[random() % 3]);
  }
  return pair;
}

LinePair reversed_numbers(std::size_t n) {
  LinePair pair;
  // E.g. n = 3 gives 1, 2, 3 on the left against 3, 2, 1 on the right.
  for (std::size_t i = 1; i <= n; ++i) {
    pair.left.push_back(std::to_string(i));
    pair.right.push_back(std::to_string(n + 1 - i));
  }
  return pair;
}

LinePair differing_top(std::size_t top, std::size_t rest) {
  static const char* const kLetters[] = {"p", "q"};
  std::mt19937_64 random(6);
  LinePair pair;
  for (std::size_t i = 0; i < top; ++i) {
    pair.left.push_back(kLetters[random() % 2]);
    pair.right.push_back(kLetters[random() % 2]);
  }
  // The "rest" lines are unique and identical on both sides, so only the top differs.
  for (std::size_t i = 0; i < rest; ++i) {
    pair.left.push_back("rest " + std::to_string(i));
    pair.right.push_back(pair.left.back());
  }
  return pair;
}

LinePair halves_swapped(std::size_t lines) {
  LinePair pair;
  for (std::size_t i = 0; i < lines; ++i) {
    pair.left.push_back("record " + std::to_string(i));
  }
  // With an odd count the right starts at the middle line. E.g. 5 lines give records 2, 3, 4, 0,
  // 1.
  pair.right.assign(pair.left.begin() + static_cast<std::ptrdiff_t>(lines / 2),
                    pair.left.end());
  pair.right.insert(pair.right.end(), pair.left.begin(),
                    pair.left.begin() + static_cast<std::ptrdiff_t>(lines / 2));
  return pair;
}

LinePair scattered_edits(std::size_t lines, std::size_t edits) {
  static const char* const kWords[] = {"alpha", "beta",  "gamma",
                                       "delta", "value", "return"};
  std::mt19937_64 random(5);
  LinePair pair;
  for (std::size_t i = 0; i < lines; ++i) {
    std::string line = "L" + std::to_string(i) + ":";
    for (int w = 0; w < 8; ++w) {
      line += ' ';
      line += kWords[random() % std::size(kWords)];
    }
    pair.left.push_back(std::move(line));
  }
  const std::set<std::size_t> edited = positions(random, lines, edits);
  std::size_t turn = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    if (!edited.contains(i)) {
      pair.right.push_back(pair.left[i]);
      continue;
    }
    // Edited lines take turns: first changed, then kept with a new line after it, then deleted.
    // E.g. three edits leave the right the same length as the left.
    switch (turn++ % 3) {
      case 0:
        pair.right.push_back(pair.left[i] + " edited");
        break;
      case 1:
        pair.right.push_back(pair.left[i]);
        pair.right.push_back("inserted " + std::to_string(i));
        break;
      default:
        break;
    }
  }
  return pair;
}

LinePair source_blocks_moved(std::size_t lines) {
  std::mt19937_64 random(7);
  std::vector<std::vector<std::string>> blocks = source_blocks(random, lines);
  LinePair pair;
  pair.left = joined(blocks);
  // A 5% chance swaps a block with the next one. ++i skips the partner so no block is swapped
  // twice.
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
    if (random() % 100 < 5) {
      std::swap(blocks[i], blocks[i + 1]);
      ++i;
    }
  }
  // A fiftieth of the blocks are moved. After the erase there are size + 1 slots, so a block can
  // land at either end.
  for (std::size_t moves = blocks.size() / 50; moves > 0; --moves) {
    const std::size_t from = random() % blocks.size();
    std::vector<std::string> block = std::move(blocks[from]);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t to = random() % (blocks.size() + 1);
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(to),
                  std::move(block));
  }
  // Re-indenting adds two spaces to every line of about 5% of blocks. The blank separators come
  // later from joined and stay unchanged.
  for (std::vector<std::string>& block : blocks) {
    if (random() % 100 < 5) {
      for (std::string& line : block) line.insert(0, "  ");
    }
  }
  pair.right = joined(blocks);
  return pair;
}

LinePair log_head_rotated(std::size_t lines) {
  std::mt19937_64 random(8);
  LinePair pair;
  pair.left = log_lines(random, lines);
  pair.right = pair.left;
  std::rotate(pair.right.begin(),
              pair.right.begin() + static_cast<std::ptrdiff_t>(lines / 10),
              pair.right.end());
  return pair;
}

LinePair source_reversed(std::size_t lines) {
  std::mt19937_64 random(9);
  LinePair pair;
  pair.left = joined(source_blocks(random, lines));
  // Trims the overrun of the last block, so each side has exactly `lines` lines.
  pair.left.resize(lines);
  pair.right.assign(pair.left.rbegin(), pair.left.rend());
  return pair;
}

LinePair log_shuffled(std::size_t lines) {
  std::mt19937_64 random(10);
  LinePair pair;
  pair.left = log_lines(random, lines);
  pair.right = pair.left;
  // The shuffle draws from the same generator that made the log, so it too is fixed by the seed.
  std::shuffle(pair.right.begin(), pair.right.end(), random);
  return pair;
}

LinePair vocabulary_both_sides(std::size_t lines) {
  std::mt19937_64 random(11);
  std::vector<std::string> vocabulary;
  for (int i = 0; i < 1000; ++i) {
    vocabulary.push_back("  call(" + std::to_string(i) + ", " +
                         std::to_string(random() >> 40) + ");");
  }
  LinePair pair;
  // Each side is drawn on its own from the 1,000 lines. Most lines appear many times on both
  // sides, in unrelated order.
  for (std::size_t i = 0; i < lines; ++i) {
    pair.left.push_back(vocabulary[random() % vocabulary.size()]);
    pair.right.push_back(vocabulary[random() % vocabulary.size()]);
  }
  return pair;
}

}  // namespace bench
