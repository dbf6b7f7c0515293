#include "platform/heap.h"

#include <cassert>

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
  if (budget_) {
    if (*budget_ <= 0) return Block();
    --*budget_;
  }
  ++live_blocks_;
  ++allocations_;
  return Block(new Page{}, BlockReleaser(this));
}

void Heap::Release(Page* page) {
  --live_blocks_;
  ++frees_;
  delete page;
}

}  // namespace yule
