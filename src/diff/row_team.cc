#include "diff/row_team.h"

#include <sched.h>

namespace diff {
namespace {

// A thread that waits for another spins this many times before it sleeps,
// about a millisecond: a thread that sleeps wakes a tenth of a millisecond
// or more after it could have gone on, a delay that every thread above it
// then waits for too, while the waits themselves are mostly a few rows.
constexpr int kSpins = 100'000;

void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

std::size_t available_cpus() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0)
    return 1;
  const int count = CPU_COUNT(&cpus);
  return count > 0 ? static_cast<std::size_t>(count) : 1;
}

TeamSync::TeamSync(std::size_t capacity) : progress_(capacity) {}

void TeamSync::publish(std::size_t k, std::uint32_t row) {
  progress_[k].rows.store(row, std::memory_order_release);
  progress_[k].rows.notify_all();
}

void TeamSync::wait_for(std::size_t k, std::uint32_t row) {
  std::atomic<std::uint32_t>& rows = progress_[k].rows;
  int spins = 0;
  for (std::uint32_t seen = rows.load(std::memory_order_acquire); seen < row;
       seen = rows.load(std::memory_order_acquire)) {
    if (spins++ < kSpins) {
      pause();
    } else {
      rows.wait(seen, std::memory_order_acquire);
    }
  }
}

void TeamSync::start(std::size_t size) {
  size_.store(size, std::memory_order_release);
  size_.notify_all();
}

void TeamSync::wait_for_start() {
  while (size_.load(std::memory_order_acquire) == 0) {
    size_.wait(0, std::memory_order_acquire);
  }
}

}  // namespace diff
