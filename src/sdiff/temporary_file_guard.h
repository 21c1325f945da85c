// A temporary file of the merge, removed when a signal ends the process
// while the file still has its temporary name.
#ifndef VRELSDIFF_SDIFF_TEMPORARY_FILE_GUARD_H_
#define VRELSDIFF_SDIFF_TEMPORARY_FILE_GUARD_H_

#include <signal.h>
#include <sys/types.h>

#include <string>

#include "io_utils/fd_io.h"

namespace sdiff {

// Keeps the guarded signals pending for as long as it lives, so that none
// comes between the making of a file and its guarding, and no handler sees
// the guard half changed.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_mask_;
};

// Guards `path`, a file of this process's own, just made or taken while
// `held` holds the signals; a path that the system has opened fits the
// guard. Until the file is renamed, removed or released below, a
// signal from outside that would end the process by its default action (an
// interrupt, a hang-up, a timer, a resource limit, a user or a real-time
// signal) first removes it and then ends the process as it would have
// without a handler. A signal that the process ignores, or handles itself,
// is left as it is. One file is guarded at a time.
void guard_file(const HeldSignals& held, const std::string& path);

// Makes `path` exclusively, for writing, with `mode`, and guards it.
io_utils::OpenedFile create_guarded_file(const std::string& path, mode_t mode);

// Renames the guarded file to `target` and returns 0, after which the
// signals act as they did before the file was guarded; or returns the
// errno of the rename, and the file stays guarded.
int rename_guarded_file(const std::string& target);

// Removes the guarded file; the signals then act as they did before.
void remove_guarded_file();

// Leaves the guarded file where it is; the signals then act as they did
// before.
void release_guarded_file();

}  // namespace sdiff

#endif  // VRELSDIFF_SDIFF_TEMPORARY_FILE_GUARD_H_
