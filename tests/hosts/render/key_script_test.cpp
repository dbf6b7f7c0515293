/*
 * Pins down the text forms that make up a key script: key names, times in seconds, and whole lists
 * of TIME:KEY items. The tests go from the parts to the whole, first ParseKeyName and ParseSeconds
 * alone, then ParseKeyScript, which joins a time, an optional scene and a key. Refused input is
 * tested as closely as accepted input, including the wording and length of the error message.
 */
#include "hosts/render/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yule {
namespace {

// In each case used here one of the two numbers is zero: a key gives either a character code or,
// with code 0, a scan code.
struct KeyNameCase {
  std::string name;
  std::uint8_t code;
  std::uint8_t scan;
};

TEST(KeyScriptTest, EveryKeyNameGivesItsBiosCodes) {
  // Named keys match in any case, as "esc" and "PGDN" show, but a single letter keeps its own: "a"
  // and "A" give different codes.
  std::vector<KeyNameCase> cases = {
      {"Esc", 27, 0},    {"Enter", 13, 0},    {"Space", 32, 0},
      {"Up", 0, 72},     {"Down", 0, 80},     {"Left", 0, 75},
      {"Right", 0, 77},  {"PgUp", 0, 73},     {"PgDn", 0, 81},
      {"Home", 0, 71},   {"End", 0, 79},      {"esc", 27, 0},
      {"PGDN", 0, 81},   {"F1", 0, 59},       {"F2", 0, 60},
      {"F3", 0, 61},     {"F4", 0, 62},       {"F5", 0, 63},
      {"F6", 0, 64},     {"F7", 0, 65},       {"F8", 0, 66},
      {"F9", 0, 67},     {"F10", 0, 68},      {"f10", 0, 68},
      {"a", 'a', 0},     {"A", 'A', 0},       {"!", '!', 0},
      {"~", '~', 0},     {":", ':', 0},       {"+", '+', 0},
      {"chr:44", 44, 0}, {"chr:1", 1, 0},     {"chr:255", 255, 0},
      {"ext:45", 0, 45}, {"ext:255", 0, 255}, {"Ctrl-A", 1, 0},
      {"Ctrl-Q", 17, 0}, {"ctrl-x", 24, 0},   {"Ctrl-Z", 26, 0},
  };
  // The letters stand in keyboard order because scan codes follow the key rows: Q to P are 16 to
  // 25, A to L 30 to 38, Z to M 44 to 50. Both lists are read with the same index, so neither may
  // be reordered alone.
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const std::uint8_t scans[] = {16, 17, 18, 19, 20, 21, 22, 23, 24,
                                25, 30, 31, 32, 33, 34, 35, 36, 37,
                                38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    cases.push_back({std::string("Alt-") + letters[i], 0, scans[i]});
    // Ctrl gives the letter's place in the alphabet: 'Q' - 'A' + 1 is 17.
    cases.push_back({std::string("Ctrl-") + letters[i],
                     static_cast<std::uint8_t>(letters[i] - 'A' + 1), 0});
  }
  cases.push_back({"alt-x", 0, 45});
  for (const KeyNameCase& c : cases) {
    std::optional<BiosKey> key = ParseKeyName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(key->code, c.code) << c.name;
    EXPECT_EQ(key->scan, c.scan) << c.name;
  }
}

TEST(KeyScriptTest, UnknownKeyNamesAreRefused) {
  // Many of these lie just past an accepted form: F11 after F10, chr:256 after chr:255. Zero is
  // refused for both chr and ext, and a blank must be written as Space.
  for (const char* name :
       {"",         " ",      "F0",      "F11",    "F01",     "Alt-",
        "Alt-1",    "Alt-AB", "Ctrl-",   "Ctrl-1", "chr:",    "chr:0",
        "chr:256",  "chr:-1", "chr:x",   "ext:0",  "ext:300", "Escape",
        "PageDown", "\x7f",   "\xc3\xa9"}) {
    EXPECT_FALSE(ParseKeyName(name).has_value()) << name;
  }
}

TEST(KeyScriptTest, SecondsAreExact) {
  EXPECT_EQ(ParseSeconds("12"), 12 * kSecond);
  EXPECT_EQ(ParseSeconds("12.5"), 12 * kSecond + 500 * kMillisecond);
  EXPECT_EQ(ParseSeconds(".25"), 250 * kMillisecond);
  EXPECT_EQ(ParseSeconds("3."), 3 * kSecond);
  // One nanosecond is the finest step. A tenth decimal is refused below, not rounded away.
  EXPECT_EQ(ParseSeconds("0.000000001"), 1);
  EXPECT_EQ(ParseSeconds("0"), 0);
  // The last one is made of plain digits but is too large to be accepted.
  for (const char* bad : {"", ".", "-1", "+1", "1e3", "1.2.3", "0.0000000001",
                          "1,5", "abc", "9999999"}) {
    EXPECT_FALSE(ParseSeconds(bad).has_value()) << bad;
  }
}

TEST(KeyScriptTest, ParsesAbsoluteAndSceneRelativeItems) {
  std::string error;
  // Blanks and commas both separate items, and the empty item between two commas is skipped. The
  // time ends at the first colon, so "2::" is the colon key at two seconds.
  auto keys =
      ParseKeyScript(" 1:Alt-X,letter+3.5:PgDn  box+0:Esc,,2::", &error);
  ASSERT_TRUE(keys.has_value()) << error;
  ASSERT_EQ(keys->size(), 4u);
  // An empty scene marks a time counted from the start of the show.
  EXPECT_EQ((*keys)[0].scene, "");
  EXPECT_EQ((*keys)[0].at, kSecond);
  EXPECT_EQ((*keys)[0].key.scan, 45);
  EXPECT_EQ((*keys)[1].scene, "letter");
  EXPECT_EQ((*keys)[1].at, 3 * kSecond + 500 * kMillisecond);
  EXPECT_EQ((*keys)[1].key.scan, 81);
  EXPECT_EQ((*keys)[2].scene, "box");
  EXPECT_EQ((*keys)[2].at, 0);
  EXPECT_EQ((*keys)[3].key.code, ':');
  EXPECT_EQ((*keys)[3].item, "2::");
}

TEST(KeyScriptTest, EverySceneCanBeNamed) {
  for (const char* scene : {"tree", "outline", "pen", "banner", "letter", "box",
                            "greeting", "end"}) {
    std::string error;
    auto keys = ParseKeyScript(std::string(scene) + "+1:Esc", &error);
    ASSERT_TRUE(keys.has_value()) << scene << ": " << error;
    EXPECT_EQ((*keys)[0].scene, scene);
  }
}

TEST(KeyScriptTest, AnEmptyScriptHasNoKeys) {
  std::string error;
  auto keys = ParseKeyScript(" , ", &error);
  ASSERT_TRUE(keys.has_value());
  // No keys is a valid result, distinct from the empty optional that reports an error.
  EXPECT_TRUE(keys->empty());
}

struct ErrorCase {
  std::string script;
  std::string message;
};

TEST(KeyScriptTest, ABadItemIsNamedWithTheReason) {
  // Only the faulty item is quoted, even after a good one. Scene names are matched with their
  // case, unlike key names, so "Letter" is unknown. In "2:chr:0" the split at the first colon
  // leaves "chr:0" whole as the key.
  const std::vector<ErrorCase> cases = {
      {"Esc", "key script item \"Esc\": expected TIME:KEY"},
      {"1:Esc 2", "key script item \"2\": expected TIME:KEY"},
      {"x:Esc", "key script item \"x:Esc\": bad time \"x\""},
      {":Esc", "key script item \":Esc\": bad time \"\""},
      {"-1:Esc", "key script item \"-1:Esc\": bad time \"-1\""},
      {"letter+:Esc", "key script item \"letter+:Esc\": bad time \"letter+\""},
      {"letter+-1:Esc", "bad time \"letter+-1\""},
      {"snow+1:Esc", "key script item \"snow+1:Esc\": unknown scene \"snow\""},
      {"+1:Esc", "unknown scene \"\""},
      {"Letter+1:Esc", "unknown scene \"Letter\""},
      {"1:Escape", "key script item \"1:Escape\": unknown key \"Escape\""},
      {"1:", "key script item \"1:\": unknown key \"\""},
      {"1:Esc,2:chr:0", "key script item \"2:chr:0\": unknown key \"chr:0\""},
      {"1:Alt-1", "unknown key \"Alt-1\""},
  };
  for (const ErrorCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.script, &error).has_value()) << c.script;
    // A search within the message, so that some cases can give only the reason.
    EXPECT_NE(error.find(c.message), std::string::npos)
        << c.script << " gave: " << error;
  }
}

// Found by the fuzzer: bytes shown as \xNN made a message four times as
// long as the item's cut.
TEST(KeyScriptTest, MessagesStayShortAndPrintable) {
  // Long runs of unprintable bytes in the time, the scene-relative time and the key. Shown as
  // \xNN, the 40 bytes of the first case alone would take 160 characters.
  const std::string cases[] = {
      "11" + std::string(40, '\xff') + ":lt-X",
      std::string(5000, '\x1b') + ":Esc",
      "letter+" + std::string(300, '\x07') + ":" + std::string(300, '\n'),
  };
  for (const std::string& script : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, &error).has_value());
    // The limit holds for the finished message, after any escaping.
    EXPECT_LE(error.size(), 400u) << error;
    for (const char c : error) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed and fail here.
      // The check is for control characters, such as a raw escape or line break.
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << error;
    }
  }
}

}  // namespace
}  // namespace yule
