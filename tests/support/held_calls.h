// Holds chosen system calls of a thread, and of every process it starts
// afterwards, until the test has looked at each: a seccomp filter hands them
// to the test before the kernel runs them. The test then lets a call run,
// or fails it with an error of its choice, and may change the files the
// call is about in between.
#ifndef VRELSDIFF_TESTS_SUPPORT_HELD_CALLS_H_
#define VRELSDIFF_TESTS_SUPPORT_HELD_CALLS_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace testing_support {

// One held call: its number (__NR_...), the thread that made it, and its
// arguments as the kernel got them.
struct HeldCall {
  int number = -1;
  int pid = -1;
  std::uint64_t args[6] = {};
};

// What a held call does next: 0 lets it run, anything else is the errno
// it fails with, without running.
using CallAnswer = std::function<int(const HeldCall&)>;

// Gives the calling thread a filter under which each call of `numbers`
// waits for an answer on the returned descriptor. -1 when the system does
// not allow it. Other threads are not affected.
int install_call_filter(std::span<const int> numbers);

// Takes one waiting call from `listener` and answers it with `answer`.
// False when nothing was waiting.
bool answer_call(int listener, const CallAnswer& answer);

// Runs `work` on a thread of its own that holds its calls of `numbers`,
// while this thread answers each with `answer`. False, with `work` not
// run, when the system does not allow it.
bool run_holding_calls(std::span<const int> numbers,
                       const std::function<void()>& work,
                       const CallAnswer& answer);

// Whether install_call_filter works here.
bool can_hold_calls();

// The path the descriptor `fd` of the thread `pid` leads to, as the
// system shows it; empty when there is none.
std::string path_of_descriptor(int pid, std::uint64_t fd);

}  // namespace testing_support

#endif  // VRELSDIFF_TESTS_SUPPORT_HELD_CALLS_H_
