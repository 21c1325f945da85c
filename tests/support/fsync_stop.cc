#include "support/fsync_stop.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "support/held_calls.h"

namespace testing_support {

int install_fsync_filter() {
  constexpr int kFsync[] = {__NR_fsync};
  return install_call_filter(kFsync);
}

bool answer_fsync(int listener, const std::function<void(int pid)>& at_stop) {
  return answer_call(listener, [&at_stop](const HeldCall& call) {
    at_stop(call.pid);
    return 0;
  });
}

bool can_stop_at_fsync() {
  // A thread of its own takes the filter and ends with it.
  int listener = -1;
  std::thread([&listener] { listener = install_fsync_filter(); }).join();
  if (listener < 0)
    return false;
  ::close(listener);
  return true;
}

}  // namespace testing_support
