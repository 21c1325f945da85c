// What a new file takes from the old one when the attributes change, or
// fail, while they are copied. The copying runs on a thread whose attribute
// calls the test holds, so that it can change the files in between or fail
// a call on purpose.
#include "sdiff/file_attributes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/extended_attributes.h"
#include "support/held_calls.h"
#include "support/temp_dir.h"

namespace sdiff {
namespace {

using testing_support::Attributes;
using testing_support::attributes_of;
using testing_support::CallAnswer;
using testing_support::HeldCall;
using testing_support::TempDir;

constexpr int kAttributeCalls[] = {__NR_flistxattr, __NR_fgetxattr,
                                   __NR_fremovexattr, __NR_fsetxattr,
                                   __NR_fchmod};

// More than the 256 bytes the copying tries first.
const std::string kLongValue(300, 'v');

void set_attribute(const std::string& path, const std::string& name,
                   const std::string& value) {
  EXPECT_EQ(
      0, ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0))
      << name << ": " << std::strerror(errno);
}

// Names that together list to more than the 256 bytes tried first.
Attributes many_attributes(const std::string& prefix, int count) {
  Attributes attributes;
  for (int i = 0; i < count; ++i)
    attributes["user." + prefix + "-with-a-name-of-some-length-" +
               std::to_string(i)] = std::to_string(i);
  return attributes;
}

// Twelve attributes to list, and one longer than the first try.
Attributes listed_and_long() {
  Attributes attributes = many_attributes("listed", 12);
  attributes["user.long"] = kLongValue;
  return attributes;
}

// An old file and the new file that is to take its attributes and mode.
struct Pair {
  TempDir dir;
  std::string old_path = dir.write("old", "previous\n");
  std::string new_path = dir.write("new", "merged\n");
  static constexpr mode_t kOldMode = 0640;

  // False where the test folder's file system keeps no user attributes.
  bool has_user_attributes() const {
    if (::setxattr(new_path.c_str(), "user.probe", "", 0, 0) != 0)
      return false;
    return ::removexattr(new_path.c_str(), "user.probe") == 0;
  }

  void set_old(const Attributes& attributes) const {
    for (const auto& [name, value] : attributes)
      set_attribute(old_path, name, value);
  }

  // Whether the call is about the old file or the new one.
  bool is_about_old(const HeldCall& call) const {
    return testing_support::path_of_descriptor(call.pid, call.args[0]) ==
           old_path;
  }
  bool is_about_new(const HeldCall& call) const {
    return testing_support::path_of_descriptor(call.pid, call.args[0]) ==
           new_path;
  }

  // take_attributes_and_mode from the old file to the new one, with its
  // attribute calls and its fchmod answered by `answer`.
  bool take(const CallAnswer& answer) const {
    EXPECT_EQ(0, ::chmod(old_path.c_str(), kOldMode));
    EXPECT_EQ(0, ::chmod(new_path.c_str(), 0600));
    const int old_fd = ::open(old_path.c_str(), O_RDONLY | O_CLOEXEC);
    const int new_fd = ::open(new_path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat old_status {};
    EXPECT_EQ(0, ::fstat(old_fd, &old_status));
    bool taken = false;
    const bool held = testing_support::run_holding_calls(
        kAttributeCalls,
        [&] { taken = take_attributes_and_mode(old_fd, new_fd, old_status); },
        answer);
    EXPECT_TRUE(held);
    ::close(old_fd);
    ::close(new_fd);
    return taken;
  }

  mode_t new_mode() const {
    struct stat status {};
    EXPECT_EQ(0, ::stat(new_path.c_str(), &status));
    return status.st_mode & 07777;
  }
};

constexpr const char* kNoAttributes =
    "the file system of the test folder keeps no user attributes";
constexpr const char* kNoHold =
    "cannot hold system calls here (needs seccomp user notification)";

// The name argument of a held fgetxattr: the call comes from a thread of
// this very process, so the pointer is good here too.
std::string name_of(const HeldCall& call) {
  return reinterpret_cast<const char*>(call.args[1]);
}

// The size argument of a held flistxattr (2) or fgetxattr (3); 0 asks for
// the size alone.
std::uint64_t size_of(const HeldCall& call) {
  return call.number == __NR_flistxattr ? call.args[2] : call.args[3];
}

TEST(TakeAttributesAndMode, CopiesEveryAttributeAndDropsTheNewFilesOwn) {
  if (!testing_support::can_hold_calls())
    GTEST_SKIP() << kNoHold;
  Pair pair;
  if (!pair.has_user_attributes())
    GTEST_SKIP() << kNoAttributes;
  const Attributes old_attributes = listed_and_long();
  pair.set_old(old_attributes);
  set_attribute(pair.new_path, "user.own", "dropped");

  EXPECT_TRUE(pair.take([](const HeldCall&) { return 0; }));
  EXPECT_EQ(old_attributes, attributes_of(pair.new_path));
  EXPECT_EQ(Pair::kOldMode, pair.new_mode());
}

// A list or a value measured anew can have grown again by the time it is
// read; the copying measures once more and still takes all of it.
TEST(TakeAttributesAndMode, FollowsAListOrAValueThatGrowsWhileItIsRead) {
  struct Case {
    const char* name;
    int call;
  } cases[] = {
      {"the list", __NR_flistxattr},
      {"a value", __NR_fgetxattr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!testing_support::can_hold_calls())
      GTEST_SKIP() << kNoHold;
    Pair pair;
    if (!pair.has_user_attributes())
      GTEST_SKIP() << kNoAttributes;
    pair.set_old(c.call == __NR_flistxattr
                     ? many_attributes("first", 8)
                     : Attributes{{"user.grows", kLongValue}});
    bool grown = false;
    // Past the first try of 256 bytes and the measuring, the next read
    // meets more than was measured.
    const bool taken = pair.take([&](const HeldCall& call) {
      if (call.number == c.call && pair.is_about_old(call) && !grown &&
          size_of(call) > 256) {
        grown = true;
        if (c.call == __NR_flistxattr)
          pair.set_old(many_attributes("later", 30));
        else
          set_attribute(pair.old_path, "user.grows", std::string(3000, 'G'));
      }
      return 0;
    });
    EXPECT_TRUE(grown);
    EXPECT_TRUE(taken);
    EXPECT_EQ(attributes_of(pair.old_path), attributes_of(pair.new_path));
    EXPECT_EQ(Pair::kOldMode, pair.new_mode());
  }
}

// An attribute removed by someone else while it is copied is simply not
// there to take, or to remove: the copying goes on with the rest.
TEST(TakeAttributesAndMode, PassesOverWhatIsRemovedWhileItIsCopied) {
  struct Case {
    const char* name;
    std::string value;  // of the old file's "user.gone"
    bool at_measuring;  // else at the first read of its value
    bool of_the_new_file;
  } cases[] = {
      {"a value removed before it is read", "short", false, false},
      {"a long value removed when it is measured", kLongValue, true, false},
      {"the new file's own attribute removed before its removal", "", false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!testing_support::can_hold_calls())
      GTEST_SKIP() << kNoHold;
    Pair pair;
    if (!pair.has_user_attributes())
      GTEST_SKIP() << kNoAttributes;
    pair.set_old({{"user.kept", "kept"}});
    if (c.of_the_new_file)
      set_attribute(pair.new_path, "user.gone", "own");
    else
      set_attribute(pair.old_path, "user.gone", c.value);
    bool removed = false;
    const bool taken = pair.take([&](const HeldCall& call) {
      const bool that_call =
          c.of_the_new_file
              ? call.number == __NR_fremovexattr && pair.is_about_new(call)
              : call.number == __NR_fgetxattr && name_of(call) == "user.gone" &&
                    (size_of(call) == 0) == c.at_measuring;
      if (that_call && !removed) {
        removed = true;
        EXPECT_EQ(0, ::removexattr(c.of_the_new_file ? pair.new_path.c_str()
                                                     : pair.old_path.c_str(),
                                   "user.gone"));
      }
      return 0;
    });
    EXPECT_TRUE(removed);
    EXPECT_TRUE(taken);
    EXPECT_EQ((Attributes{{"user.kept", "kept"}}),
              attributes_of(pair.new_path));
    EXPECT_EQ(Pair::kOldMode, pair.new_mode());
  }
}

// A file system without extended attributes, as some user-space file
// systems answer, has none to copy; the mode is still taken.
TEST(TakeAttributesAndMode, TakesOnlyTheModeWhereThereAreNoAttributes) {
  if (!testing_support::can_hold_calls())
    GTEST_SKIP() << kNoHold;
  Pair pair;
  const bool taken = pair.take([](const HeldCall& call) {
    return call.number == __NR_flistxattr ? ENOTSUP : 0;
  });
  EXPECT_TRUE(taken);
  EXPECT_EQ(Pair::kOldMode, pair.new_mode());
}

// Any other failure on the way means that the new file cannot have what
// the old one has, and the caller writes in place instead.
TEST(TakeAttributesAndMode, FailsWhenAnyStepFails) {
  struct Case {
    const char* name;
    int call;
    bool of_the_new_file;
    bool measuring;  // the call that asks for a size alone
    int error;
  } cases[] = {
      {"listing the old file's names", __NR_flistxattr, false, false, EIO},
      {"measuring the old file's long list", __NR_flistxattr, false, true, EIO},
      {"listing the new file's names", __NR_flistxattr, true, false, EIO},
      {"reading a value", __NR_fgetxattr, false, false, EIO},
      {"measuring a long value", __NR_fgetxattr, false, true, EIO},
      {"removing the new file's own attribute", __NR_fremovexattr, true, false,
       EPERM},
      {"setting an attribute", __NR_fsetxattr, true, false, ENOSPC},
      {"setting the mode", __NR_fchmod, true, false, EPERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!testing_support::can_hold_calls())
      GTEST_SKIP() << kNoHold;
    Pair pair;
    if (!pair.has_user_attributes())
      GTEST_SKIP() << kNoAttributes;
    const Attributes old_attributes = listed_and_long();
    pair.set_old(old_attributes);
    set_attribute(pair.new_path, "user.own", "not the old file's");
    bool failed = false;
    const bool taken = pair.take([&](const HeldCall& call) {
      const bool measuring =
          (call.number == __NR_flistxattr || call.number == __NR_fgetxattr) &&
          size_of(call) == 0;
      if (failed || call.number != c.call || measuring != c.measuring ||
          (c.of_the_new_file ? !pair.is_about_new(call)
                             : !pair.is_about_old(call)))
        return 0;
      failed = true;
      return c.error;
    });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(taken);
  }
}

}  // namespace
}  // namespace sdiff
