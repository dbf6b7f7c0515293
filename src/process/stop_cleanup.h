#ifndef YULE_PROCESS_STOP_CLEANUP_H_
#define YULE_PROCESS_STOP_CLEANUP_H_

#include <filesystem>

namespace yule {

// A temporary output that a second stop signal removes before it ends the
// process (see StopSignals): a staged file, or a staged folder with the
// files in it. The handler may neither allocate nor use std::filesystem, so
// the temporary is kept ready for it in a fixed table, as its folder (held
// open) and its name; a slot is claimed with atomics, so that the handler,
// on whichever thread it runs, never reads one half-written. Past the
// table's few slots, or when the folder cannot be opened, a temporary is not
// tracked.
class RemovedOnStop {
 public:
  enum class Kind { kFile, kFolder };

  RemovedOnStop() = default;
  RemovedOnStop(const std::filesystem::path& path, Kind kind) {
    Track(path, kind);
  }
  RemovedOnStop(const RemovedOnStop&) = delete;
  RemovedOnStop& operator=(const RemovedOnStop&) = delete;
  ~RemovedOnStop() { Release(); }

  // Tracks `path` instead of what was tracked before.
  void Track(const std::filesystem::path& path, Kind kind);
  // No longer removed: the temporary is in place under its final name, or
  // gone.
  void Release();

 private:
  int slot_ = -1;
};

// Removes every tracked temporary. Async-signal-safe, for the handler of
// the stop signals: unlink, rmdir and a walk of a folder's entries with
// getdents64, nothing else.
void RemoveTrackedTemporaries();

}  // namespace yule

#endif  // YULE_PROCESS_STOP_CLEANUP_H_
