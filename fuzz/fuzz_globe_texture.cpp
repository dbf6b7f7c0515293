#include <cstddef>
#include <cstdint>

#include "fuzz/loader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  yule::testing::FuzzGlobeTexture({data, size});
  return 0;
}
