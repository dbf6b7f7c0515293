#include "sequence/finale_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rom_font_table.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestMachine;

// A FINALE.FNT that is no character table ends the show with its error,
// drawn in the ROM font, under the closing text's name; the closing text is
// never printed.
TEST(FinaleFontTest, AFontOfAnotherSizeOrUnreadableEndsTheShow) {
  const std::string table =
      " bytes of a text-mode font (256 glyphs of 16 rows)";
  struct Case {
    std::optional<std::string> bytes;  // none: a folder
    int code;
    std::string error;
  };
  const Case cases[] = {
      {"", 100, "Runtime error 100: FINALE.FNT: 0 bytes, not the 4096" + table},
      {std::string(4095, '\xFF'), 100,
       "Runtime error 100: FINALE.FNT: 4095 bytes, not the 4096" + table},
      {std::string(4097, '\xFF'), 100,
       "Runtime error 100: FINALE.FNT: more than the 4096" + table},
      {std::nullopt, 5, "Runtime error 5: FINALE.FNT: access denied"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.CopyData({"TREEPIC.IMG"});
    dir.Write("FINALE.TXT", "Bye\r\n");
    if (c.bytes) {
      dir.Write("FINALE.FNT", *c.bytes);
    } else {
      std::filesystem::create_directory(dir.path() / "FINALE.FNT");
    }
    TestMachine machine(dir.path());
    std::unique_ptr<TextPicture> shown;
    machine.front_end.set_text_observer([&shown](const TextFrame& frame) {
      shown = std::make_unique<TextPicture>(frame.pixels);
    });
    machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
    EXPECT_EQ(RunShow(*machine.platform), c.code) << c.error;
    EXPECT_EQ(machine.platform->console().errors(),
              std::vector<std::string>{c.error});
    EXPECT_EQ(machine.out.str(), "") << c.error;
    // "R" in the ROM font: its first cell, row by row.
    ASSERT_TRUE(shown);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool lit = kRomFontTable['R' * 16 + y] >> (7 - x) & 1;
        ASSERT_EQ((*shown)[y * kTextScreenWidth + x], lit ? 7 : 0)
            << c.error << " x " << x << " y " << y;
      }
    }
  }
}

// Int 10h 1110h replaces the text mode's character table until the next
// mode set, which loads the ROM's again.
TEST(FinaleFontTest, ALoadedFontLastsUntilTheNextModeSet) {
  TestMachine machine;
  Platform& platform = *machine.platform;
  std::unique_ptr<TextPicture> shown;
  machine.front_end.set_text_observer([&shown](const TextFrame& frame) {
    shown = std::make_unique<TextPicture>(frame.pixels);
  });
  TextScreen::CharacterTable solid;
  solid.fill(0xFF);
  platform.LoadTextFont(solid);
  platform.PresentTextScreen();
  ASSERT_TRUE(shown);
  // A blank cell of the solid font: eight columns lit, the ninth not.
  for (int x = 0; x < 9; ++x) EXPECT_EQ((*shown)[x], x < 8 ? 7 : 0) << x;
  platform.SetGraphicsMode();
  platform.RestoreTextMode();
  platform.PresentTextScreen();
  for (int x = 0; x < 9; ++x) EXPECT_EQ((*shown)[x], 0) << x;
}

}  // namespace
}  // namespace yule
