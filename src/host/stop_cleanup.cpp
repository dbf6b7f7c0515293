#include "host/stop_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace yule {
namespace {

// A slot's states. Only the main line moves a slot from kFree through
// kWriting to a kind, and from a kind back to kFree; only the handler moves
// it from a kind to kRemoving, for good: the process is ending.
enum State : int { kFree, kWriting, kFile, kFolder, kRemoving };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

// A render stages one output, the converter a folder and a file in it at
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

void RemoveFolder(const char* path) {
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    UnlinkEntries(fd);
    close(fd);
  }
  rmdir(path);
}

}  // namespace

void RemovedOnStop::Track(const std::filesystem::path& path, Kind kind) {
  Release();
  const std::string& text = path.native();
  if (text.empty() || text.size() >= PATH_MAX) return;
  std::array<Slot, kSlots>& slots = Slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int free = kFree;
    if (!slots[i].state.compare_exchange_strong(free, kWriting)) continue;
    std::memcpy(slots[i].path, text.c_str(), text.size() + 1);
    slots[i].state.store(kind == Kind::kFile ? kFile : kFolder,
                         std::memory_order_release);
    slot_ = static_cast<int>(i);
    return;
  }
}

void RemovedOnStop::Release() {
  if (slot_ < 0) return;
  std::atomic<int>& state = Slots()[static_cast<std::size_t>(slot_)].state;
  int kind = state.load();
  // A slot the handler holds stays its: the process is ending.
  while ((kind == kFile || kind == kFolder) &&
         !state.compare_exchange_weak(kind, kFree)) {
  }
  slot_ = -1;
}

void RemoveTrackedTemporaries() {
  for (Slot& slot : Slots()) {
    int kind = slot.state.load(std::memory_order_acquire);
    if (kind != kFile && kind != kFolder) continue;
    if (!slot.state.compare_exchange_strong(kind, kRemoving)) continue;
    if (kind == kFile) {
      unlink(slot.path);
    } else {
      RemoveFolder(slot.path);
    }
  }
}

}  // namespace yule
