#ifndef YULE_PLATFORM_HEAP_H_
#define YULE_PLATFORM_HEAP_H_

#include <memory>
#include <optional>

#include "platform/types.h"

namespace yule {

class Heap;

// Returns a block to the heap it came from.
class BlockReleaser {
 public:
  BlockReleaser() = default;
  explicit BlockReleaser(Heap* heap) : heap_(heap) {}
  void operator()(Page* page) const;

 private:
  Heap* heap_ = nullptr;
};

// A 64000-byte block. Freeing it is resetting it (or letting it go).
using Block = std::unique_ptr<Page, BlockReleaser>;

// The machine's heap: 64000-byte blocks only, with an optional budget so
// that tests can make any single allocation fail.
class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();

  // A zero-filled block, or an empty one when a limit refuses it.
  Block Allocate();

  // Only this many more allocations succeed; the next one fails.
  void set_allocation_budget(std::optional<int> budget) { budget_ = budget; }

  int live_blocks() const { return live_blocks_; }
  int allocations() const { return allocations_; }
  int frees() const { return frees_; }

 private:
  friend class BlockReleaser;
  void Release(Page* page);

  int live_blocks_ = 0;
  int allocations_ = 0;
  int frees_ = 0;
  std::optional<int> budget_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_HEAP_H_
