/*
 * Collects a file's extended attributes into a name-to-value map for tests, reading the names and
 * each value into 8192-byte buffers and recording each failed call as a non-fatal test failure.
 */
#include "support/extended_attributes.h"

#include <sys/types.h>
#include <sys/xattr.h>

#include <cstddef>

#include <gtest/gtest.h>

namespace testing_support {

Attributes attributes_of(const std::string& path) {
  Attributes attributes;
  char names[8192];
  const ssize_t length = ::listxattr(path.c_str(), names, sizeof names);
  EXPECT_LE(0, length) << path;
  for (ssize_t at = 0; at < length;) {
    const std::string name(names + at);
    char value[8192];
    const ssize_t size =
        ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
    EXPECT_LE(0, size) << name;
    attributes[name] =
        std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0);
    // The names come back as NUL-terminated strings laid end to end, so each step skips one name
    // and its terminator.
    at += static_cast<ssize_t>(name.size() + 1);
  }
  return attributes;
}

}  // namespace testing_support
