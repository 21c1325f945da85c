// Holds the program in its first fsync(2) until the test has acted (see
// RunOptions::at_first_fsync). For the merged file, that is the moment its
// new file is written but not yet in place.
#ifndef VRELSDIFF_TESTS_SUPPORT_FSYNC_STOP_H_
#define VRELSDIFF_TESTS_SUPPORT_FSYNC_STOP_H_

#include "support/held_calls.h"

namespace testing_support {

// Whether RunOptions::at_first_fsync works here.
inline bool can_stop_at_fsync() {
  return can_hold_calls();
}

}  // namespace testing_support

#endif  // VRELSDIFF_TESTS_SUPPORT_FSYNC_STOP_H_
