#include "process/stop_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace yule {
namespace {

// A slot's states. Only the main line moves a slot from kFree through
// kWriting to a kind, and from a kind through kWriting back to kFree; only
// the handler moves it from a kind to kRemoving, for good: the process is
// ending.
enum State : int { kFree, kWriting, kFile, kFolder, kRemoving };

// The temporary as its folder, held open, and its name in it: any path
// length fits, and the table stays small.
struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

// A render stages one output, the converter the six files of a greeting at
// most; the rest is room.
constexpr std::size_t kSlots = 8;

// A signal handler gets no context pointer, so the table cannot live in an
// object: constant-initialised, it is ready before any handler can run.
std::array<Slot, kSlots>& Slots() {
  constinit static std::array<Slot, kSlots> slots{};
  return slots;
}

bool IsDotName(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The entries of the folder `fd`, one level: a staged folder holds files.
void UnlinkEntries(int fd) {
  alignas(8) char buffer[4096];
  for (;;) {
    const ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    std::size_t at = 0;
    while (at + offsetof(struct dirent64, d_name) <
           static_cast<std::size_t>(got)) {
      unsigned short length = 0;
      std::memcpy(&length, buffer + at + offsetof(struct dirent64, d_reclen),
                  sizeof length);
      if (length == 0) return;
      const char* name = buffer + at + offsetof(struct dirent64, d_name);
      if (!IsDotName(name)) unlinkat(fd, name, 0);
      at += length;
    }
  }
}

// Another thread may still add a file while the first pass runs: a few
// passes, never without end.
void RemoveFolder(int parent, const char* name) {
  for (int pass = 0; pass < 3; ++pass) {
    const int fd =
        openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    UnlinkEntries(fd);
    close(fd);
    if (unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno != ENOTEMPTY) {
      return;
    }
  }
}

}  // namespace

void RemovedOnStop::Track(const std::filesystem::path& path, Kind kind) {
  Release();
  const std::string name = path.filename().string();
  if (name.empty() || name.size() > NAME_MAX) return;
  const std::filesystem::path parent =
      path.parent_path().empty() ? "." : path.parent_path();
  const int folder = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  std::array<Slot, kSlots>& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int free = kFree;
    if (!slots[i].state.compare_exchange_strong(free, kWriting)) continue;
    slots[i].folder = folder;
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].state.store(kind == Kind::kFile ? kFile : kFolder,
                         std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
  close(folder);
}

void RemovedOnStop::Release() {
  if (slot_ < 0) return;
  Slot& slot = Slots()[static_cast<std::size_t>(slot_)];
  slot_ = -1;
  int kind = slot.state.load();
  while (kind == kFile || kind == kFolder) {
    if (slot.state.compare_exchange_weak(kind, kWriting)) {
      close(slot.folder);
      slot.state.store(kFree, std::memory_order_release);
      return;
    }
  }
  // The handler holds it: the process is ending.
}

void RemoveTrackedTemporaries() {
  for (Slot& slot : Slots()) {
    int kind = slot.state.load(std::memory_order_acquire);
    if (kind != kFile && kind != kFolder) continue;
    if (!slot.state.compare_exchange_strong(kind, kRemoving)) continue;
    if (kind == kFile) {
      unlinkat(slot.folder, slot.name, 0);
    } else {
      RemoveFolder(slot.folder, slot.name);
    }
  }
}

}  // namespace yule
