/*
 * Checks that IsSoftwareGl tells software renderers from hardware ones by name, whatever the case
 * of the letters, and that an empty name does not count as software.
 */
#include "hosts/window/software_gl.h"

#include <gtest/gtest.h>

namespace yule {
namespace {

TEST(SoftwareGlTest, KnowsTheSoftwareRasterisers) {
  EXPECT_TRUE(IsSoftwareGl("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareGl("softpipe"));
  EXPECT_TRUE(IsSoftwareGl("Software Rasterizer"));
  EXPECT_TRUE(IsSoftwareGl("Gallium 0.4 on SWRAST"));
  EXPECT_FALSE(IsSoftwareGl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(IsSoftwareGl("AMD Radeon RX 6600 (navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(IsSoftwareGl(""));
}

}  // namespace
}  // namespace yule
