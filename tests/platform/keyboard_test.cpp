#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace yule {
namespace {

TEST(ScanCodeTest, EveryLetter) {
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  const std::vector<int> scans = {16, 17, 18, 19, 20, 21, 22, 23, 24,
                                  25, 30, 31, 32, 33, 34, 35, 36, 37,
                                  38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(ScanCode::Letter(letters[i]), scans[i]) << letters[i];
  }
  EXPECT_EQ(ScanCode::Letter('A'), 0);
}

TEST(ScanCodeTest, TheNamedCodesAreTheirKeys) {
  EXPECT_EQ(ScanCode::kAltQ, ScanCode::Letter('q'));
  EXPECT_EQ(ScanCode::kAltX, ScanCode::Letter('x'));
  EXPECT_EQ(KeyCode::kCtrlQ, KeyCode::Ctrl('q'));
  EXPECT_EQ(KeyCode::kCtrlX, KeyCode::Ctrl('x'));
  EXPECT_EQ(KeyCode::Ctrl('a'), 1);
  EXPECT_EQ(KeyCode::Ctrl('z'), 26);
}

}  // namespace
}  // namespace yule
