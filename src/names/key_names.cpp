/*
 * Builds the key names run by run: the single keys, then F1 to F10, then the Alt and Ctrl letters.
 * Lookup and help text both walk the result of KeyNameRuns, so a key added there is found and
 * listed alike. The runs are built afresh on each call and nothing is kept between calls.
 */
#include "names/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace yule {
namespace {

struct SingleKey {
  std::string_view name;
  BiosKey key;
};

// The order here is the order of the help, and each entry becomes a run of its own.
constexpr std::array<SingleKey, 11> kSingleKeys = {{
    {"Esc", BiosKey::Plain(KeyCode::kEsc)},
    {"Enter", BiosKey::Plain(KeyCode::kEnter)},
    {"Space", BiosKey::Plain(KeyCode::kSpace)},
    {"Up", BiosKey::Extended(ScanCode::kUp)},
    {"Down", BiosKey::Extended(ScanCode::kDown)},
    {"Left", BiosKey::Extended(ScanCode::kLeft)},
    {"Right", BiosKey::Extended(ScanCode::kRight)},
    {"PgUp", BiosKey::Extended(ScanCode::kPgUp)},
    {"PgDn", BiosKey::Extended(ScanCode::kPgDn)},
    {"Home", BiosKey::Extended(ScanCode::kHome)},
    {"End", BiosKey::Extended(ScanCode::kEnd)},
}};

KeyRun FunctionKeys() {
  KeyRun run;
  for (int n = 1; n <= 10; ++n) {
    run.push_back(
        {"F" + std::to_string(n), BiosKey::Extended(ScanCode::Function(n))});
  }
  return run;
}

// "Alt-A".."Alt-Z" or "Ctrl-A".."Ctrl-Z", each key from its lower-case letter.
template <typename KeyOf>
KeyRun LetterKeys(std::string_view prefix, KeyOf key_of) {
  KeyRun run;
  // The key is made from the lower-case letter while the name shows the capital: 'c' is 2 past
  // 'a', which gives 'C' and "Alt-C".
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const char upper = static_cast<char>(letter - 'a' + 'A');
    run.push_back({std::string(prefix) + upper, key_of(letter)});
  }
  return run;
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  // Given both ends, std::equal also compares lengths, so "F1" does not match "F10". The casts
  // matter because tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<KeyRun> KeyNameRuns() {
  std::vector<KeyRun> runs;
  for (const SingleKey& single : kSingleKeys) {
    runs.push_back({{std::string(single.name), single.key}});
  }
  runs.push_back(FunctionKeys());
  runs.push_back(LetterKeys("Alt-", [](char letter) {
    return BiosKey::Extended(ScanCode::Letter(letter));
  }));
  runs.push_back(LetterKeys("Ctrl-", [](char letter) {
    return BiosKey::Plain(KeyCode::Ctrl(letter));
  }));
  return runs;
}

std::optional<BiosKey> FindKeyName(std::string_view name) {
  for (const KeyRun& run : KeyNameRuns()) {
    for (const KeyName& key : run) {
      if (SameInAnyCase(key.name, name)) return key.key;
    }
  }
  return std::nullopt;
}

std::string KeyNameList() {
  std::string list;
  for (const KeyRun& run : KeyNameRuns()) {
    if (!list.empty()) list += ' ';
    // front() relies on every run holding at least one key. A run of one gives "Esc", a longer one
    // its two ends, "F1..F10".
    list += run.front().name;
    if (run.size() > 1) list += ".." + run.back().name;
  }
  return list;
}

}  // namespace yule
