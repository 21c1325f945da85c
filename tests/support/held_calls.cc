#include "support/held_calls.h"

#include <errno.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace testing_support {

int install_call_filter(std::span<const int> numbers) {
  // The program makes only native system calls, so the number alone
  // names the call. A match jumps past the remaining tests and the
  // allowing return to the holding one at the end.
  std::vector<sock_filter> program = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto past_the_rest = static_cast<unsigned char>(numbers.size() - i);
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
                               static_cast<unsigned>(numbers[i]), past_the_rest,
                               0));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  sock_fprog filter = {
      .len = static_cast<unsigned short>(program.size()),
      .filter = program.data(),
  };
  // Without privileges a filter needs this thread to give up gaining any.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return -1;
  return static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                    SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

bool answer_call(int listener, const CallAnswer& answer) {
  seccomp_notif request{};
  if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
    return false;
  HeldCall call;
  call.number = request.data.nr;
  call.pid = static_cast<int>(request.pid);
  for (std::size_t i = 0; i < std::size(call.args); ++i)
    call.args[i] = request.data.args[i];
  const int error = answer(call);
  seccomp_notif_resp response{};
  response.id = request.id;
  if (error == 0)
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  else
    response.error = -error;
  // Fails harmlessly when the caller is gone by then.
  (void)::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  return true;
}

bool run_holding_calls(std::span<const int> numbers,
                       const std::function<void()>& work,
                       const CallAnswer& answer) {
  const int done = ::eventfd(0, EFD_CLOEXEC);
  if (done < 0)
    return false;
  std::promise<int> installed;
  std::thread worker([&] {
    const int listener = install_call_filter(numbers);
    installed.set_value(listener);
    if (listener < 0)
      return;
    work();
    (void)::eventfd_write(done, 1);
  });
  const int listener = installed.get_future().get();
  if (listener >= 0) {
    for (;;) {
      pollfd fds[2] = {{listener, POLLIN, 0}, {done, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR)
          continue;
        break;
      }
      if (fds[1].revents != 0)
        break;
      // A call whose thread was interrupted meanwhile is no longer there
      // to answer; the next one may be.
      if (fds[0].revents != 0)
        (void)answer_call(listener, answer);
    }
  }
  worker.join();
  if (listener >= 0)
    ::close(listener);
  ::close(done);
  return listener >= 0;
}

bool can_hold_calls() {
  // A thread of its own takes the filter and ends with it.
  int listener = -1;
  std::thread([&listener] {
    constexpr int kNone[] = {-1};
    listener = install_call_filter(kNone);
  }).join();
  if (listener < 0)
    return false;
  ::close(listener);
  return true;
}

std::string path_of_descriptor(int pid, std::uint64_t fd) {
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(
      "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
  return error ? std::string() : target.string();
}

}  // namespace testing_support
