#include "platform/heap.h"

#include <cassert>
#include <new>

namespace yule {

void BlockReleaser::operator()(Page* page) const {
  if (heap_ != nullptr) {
    heap_->Release(page);
  } else {
    delete page;
  }
}

Heap::~Heap() { assert(live_blocks_ == 0); }

Block Heap::Allocate() {
  if (budget_ && *budget_ <= 0) return Block();
  // A real memory shortage is the show's own out-of-memory end too.
  Page* page = new (std::nothrow) Page{};
  if (page == nullptr) return Block();
  if (budget_) --*budget_;
  ++live_blocks_;
  ++allocations_;
  return Block(page, BlockReleaser(this));
}

void Heap::Release(Page* page) {
  --live_blocks_;
  ++frees_;
  delete page;
}

}  // namespace yule
