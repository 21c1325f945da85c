// A handler may run between any two instructions, so it reads only what was
// prepared while the signals were blocked: the path in a static buffer and
// a flag. It calls nothing but async-signal-safe functions. Every temporary
// file of the merge is guarded here, so that the handlers have one owner.
#include "sdiff/temporary_file_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace sdiff {
namespace {

// The signals that end the process by default, with or without a core
// dump, and reach it from outside: from the terminal, another process, a
// timer or a resource limit; the real-time ones follow. Not guarded are the
// ones a process meets through its own fault or raises on itself when it
// finds itself broken (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS,
// SIGABRT): the memory that says what to remove may be what went wrong, a
// core dump or a sanitizer's report should show the process as the fault
// left it, and a hidden file of merged lines is the lesser harm. SIGKILL and
// SIGSTOP cannot be caught.
constexpr int kEndingSignals[] = {
    SIGHUP, SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,  SIGUSR2,
    SIGIO,  SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGSTKFLT};

// The one piece of process-wide state: a handler has no other way to learn
// what to remove. Changed only while the guarded signals are blocked.
struct Guard {
  char path[PATH_MAX];
  volatile sig_atomic_t armed = 0;
  struct sigaction previous[NSIG];
  bool handled[NSIG] = {};
};
Guard guard;

void remove_and_end(int signal_number) {
  if (guard.armed)
    ::unlink(guard.path);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &default_action, nullptr);
  // The signal is blocked while its handler runs; unblocked, the one raised
  // again ends the process at once.
  sigset_t only_this;
  ::sigemptyset(&only_this);
  ::sigaddset(&only_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
  ::raise(signal_number);
}

sigset_t guarded_signals() {
  sigset_t signals;
  ::sigemptyset(&signals);
  for (const int number : kEndingSignals) ::sigaddset(&signals, number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
    ::sigaddset(&signals, number);
  return signals;
}

bool is_default(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

// A signal the process ignores would not have ended it, and one with a
// handler of its own (a sanitizer's, say) ends it or not as that handler
// decides; both are left alone.
void arm(const std::string& path) {
  std::memcpy(guard.path, path.c_str(), path.size() + 1);
  guard.armed = 1;
  const sigset_t signals = guarded_signals();
  struct sigaction handler {};
  handler.sa_handler = remove_and_end;
  handler.sa_mask = signals;
  handler.sa_flags = SA_RESTART;
  for (int number = 1; number < NSIG; ++number) {
    guard.handled[number] =
        ::sigismember(&signals, number) == 1 &&
        ::sigaction(number, nullptr, &guard.previous[number]) == 0 &&
        is_default(guard.previous[number]) &&
        ::sigaction(number, &handler, nullptr) == 0;
  }
}

void disarm() {
  guard.armed = 0;
  for (int number = 1; number < NSIG; ++number) {
    if (guard.handled[number])
      ::sigaction(number, &guard.previous[number], nullptr);
    guard.handled[number] = false;
  }
}

}  // namespace

HeldSignals::HeldSignals() {
  const sigset_t signals = guarded_signals();
  ::sigprocmask(SIG_BLOCK, &signals, &previous_mask_);
}

HeldSignals::~HeldSignals() {
  ::sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void guard_file(const HeldSignals& /*held*/, const std::string& path) {
  if (path.size() < sizeof guard.path)
    arm(path);
}

io_utils::OpenedFile create_guarded_file(const std::string& path, mode_t mode) {
  if (path.size() >= sizeof guard.path)
    return {.error = ENAMETOOLONG};
  const HeldSignals held;
  io_utils::OpenedFile file =
      io_utils::open_file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, mode);
  if (file.fd.is_open())
    guard_file(held, path);
  return file;
}

int rename_guarded_file(const std::string& target) {
  const HeldSignals held;
  if (::rename(guard.path, target.c_str()) != 0)
    return errno;
  disarm();
  return 0;
}

void remove_guarded_file() {
  const HeldSignals held;
  ::unlink(guard.path);
  disarm();
}

void release_guarded_file() {
  const HeldSignals held;
  disarm();
}

}  // namespace sdiff
