// Threads that step the bit-parallel rows together: each takes a range of
// every row's words, and waits for the carry out of the range below it and
// for the words it takes over from other threads.
//
// These are the program's only threads. They live for one pass over the
// rows, touch nothing but the rows' own arrays, and have all ended when
// the pass returns.
#ifndef VRELSDIFF_DIFF_ROW_TEAM_H_
#define VRELSDIFF_DIFF_ROW_TEAM_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace diff {

// The processors this process may run on.
std::size_t available_cpus();

// What the threads of a team share: how far each has come.
class TeamSync {
 public:
  explicit TeamSync(std::size_t capacity);

  std::size_t size() const { return size_.load(std::memory_order_acquire); }

  // Thread k has stepped, and published the carries of, every row up to
  // `row`.
  void publish(std::size_t k, std::uint32_t row);
  // Waits until thread k has published row `row`.
  void wait_for(std::size_t k, std::uint32_t row);
  void start(std::size_t size);
  void wait_for_start();

 private:
  struct alignas(64) Progress {
    std::atomic<std::uint32_t> rows{0};
  };

  std::vector<Progress> progress_;
  std::atomic<std::size_t> size_{0};
};

// Runs work(k, sync) on threads k = 0 .. n - 1, the calling thread as
// k = 0, for n up to `wanted`: a thread that cannot be started makes the
// team smaller, never an error. Returns when every thread has; work must
// not throw. Returns n.
template <typename Work>
std::size_t run_team(std::size_t wanted, Work&& work) {
  TeamSync sync(wanted);
  std::vector<std::thread> threads;
  threads.reserve(wanted);
  for (std::size_t k = 1; k < wanted; ++k) {
    try {
      threads.emplace_back([&sync, &work, k] {
        sync.wait_for_start();
        work(k, sync);
      });
    } catch (const std::system_error&) {
      break;
    }
  }
  sync.start(threads.size() + 1);
  work(std::size_t{0}, sync);
  for (std::thread& thread : threads) thread.join();
  return threads.size() + 1;
}

}  // namespace diff

#endif  // VRELSDIFF_DIFF_ROW_TEAM_H_
