#include "cli/nearest_word.h"

#include <gtest/gtest.h>

#include <array>

namespace yule {
namespace {

TEST(NearestWordTest, OnlyAWordNearEnoughIsOffered) {
  constexpr std::array<std::string_view, 3> kWords = {"font", "finale",
                                                      "picture"};
  const struct {
    const char* typed;
    std::optional<std::string> nearest;
  } cases[] = {
      {"font", "font"},        {"FONT", "font"},   // case aside
      {"fnot", "font"},        {"fonts", "font"},  // a swap, one more
      {"finalle", "finale"},   {"pcture", "picture"},
      {"fi", std::nullopt},  // one edit is half of two letters
      {"paint", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestWord(c.typed, kWords), c.nearest) << c.typed;
  }
}

}  // namespace
}  // namespace yule
