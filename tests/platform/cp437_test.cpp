#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>

namespace yule {
namespace {

TEST(Cp437Test, CodesOfTypedCharacters) {
  EXPECT_EQ(Cp437FromCodePoint('~'), 0x7E);
  EXPECT_EQ(Cp437FromCodePoint(0xFC), 0x81);    // u umlaut
  EXPECT_EQ(Cp437FromCodePoint(0xDF), 0xE1);    // sharp s
  EXPECT_EQ(Cp437FromCodePoint(0x2591), 0xB0);  // light shade
  EXPECT_EQ(Cp437FromCodePoint(0x7F), std::nullopt);
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), std::nullopt);
}

}  // namespace
}  // namespace yule
