// The extended attributes of a file, for tests of what a written file
// keeps.
#ifndef VRELSDIFF_TESTS_SUPPORT_EXTENDED_ATTRIBUTES_H_
#define VRELSDIFF_TESTS_SUPPORT_EXTENDED_ATTRIBUTES_H_

#include <map>
#include <string>

namespace testing_support {

using Attributes = std::map<std::string, std::string>;

// Every extended attribute of the file at `path` and its value, each of up
// to 8 KiB; a failure to read them is a test failure.
Attributes attributes_of(const std::string& path);

}  // namespace testing_support

#endif  // VRELSDIFF_TESTS_SUPPORT_EXTENDED_ATTRIBUTES_H_
