/*
 * Checks that the manual page and the bash completion name the same keys and scenes as the
 * program's own tables. The manual page is read as roff source and its bold names are picked out
 * after a heading, while the completion is run in a real bash and its output split into words.
 * Both lists are then compared with the tables. The helpers return an empty result for a source
 * they cannot open, so the final comparisons report it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "names/key_names.h"
#include "names/scene_names.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// The source tree, around the show's data folder.
const fs::path kSource = fs::path(YULE_DATA_DIR).parent_path();

// A file that cannot be opened gives an empty string here, not an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

// The arguments of a roff request line, a quoted one as one; "\-" as "-".
std::vector<std::string> RoffArguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  // `any` marks that an argument has begun, so several spaces in a row add nothing while a quoted
  // "" still counts as an empty argument. The line `a ", " b\-c` gives three: "a", ", " and "b-c".
  bool any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
      current += '-';
      ++i;
      any = true;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// The names a man page sets in bold on the .BR lines right after the line
// `heading`, a run "FIRST .. LAST" as "FIRST..LAST".
std::vector<std::string> BoldNamesAfter(const std::string& page,
                                        const std::string& heading) {
  std::istringstream lines(page);
  std::string line;
  // Without the heading this loop uses up the page, and the result is empty.
  while (std::getline(lines, line) && line != heading) {
  }
  std::vector<std::string> names;
  bool run = false;
  while (std::getline(lines, line) && line.starts_with(".BR ")) {
    const std::vector<std::string> arguments = RoffArguments(line.substr(4));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      // .BR alternates bold and roman, so even arguments are names and odd ones separators. `a ..
      // c ", " d` gives "a..c" and "d". The count restarts on each line, but `run` lives outside
      // the loop, so a ".." that ends one line joins the first name of the next.
      if (i % 2 == 1) {
        run = arguments[i] == "..";
      } else if (run && !names.empty()) {
        names.back() += ".." + arguments[i];
      } else {
        names.push_back(arguments[i]);
      }
    }
  }
  return names;
}

// What a function of the completion prints, its words in order.
std::vector<std::string> CompletionWords(const std::string& function) {
  const fs::path script = kSource / "dist" / "yule-render.bash";
  // The script's path arrives as $0 and is sourced first; if sourcing fails, && carries its status
  // to the pclose check.
  const std::string command =
      "bash -c '. \"$0\" && " + function + "' '" + script.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  EXPECT_EQ(pclose(pipe), 0) << command;
  return Words(out);
}

std::vector<std::string> SceneNames() {
  return {kSceneNames.begin(), kSceneNames.end()};
}

std::vector<std::string> SortedKeyNames() {
  std::vector<std::string> names;
  for (const KeyRun& run : KeyNameRuns()) {
    for (const KeyName& key : run) names.push_back(key.name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeyNameListingsTest, TheManPageListsTheTablesKeysAndScenes) {
  const std::string page = ReadText(kSource / "docs/man/yule-render.1");
  EXPECT_EQ(Joined(BoldNamesAfter(page, "Keys:")), KeyNameList());
  EXPECT_EQ(BoldNamesAfter(page, "Scenes:"), SceneNames());
}

TEST(KeyNameListingsTest, TheCompletionOffersTheTablesKeysAndScenes) {
  std::vector<std::string> keys = CompletionWords("_yule_render_keys");
  // Keys are sorted on both sides, so their order in the completion is free; scenes must keep the
  // table's order.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(Joined(keys), Joined(SortedKeyNames()));
  EXPECT_EQ(CompletionWords("_yule_render_scenes"), SceneNames());
}

}  // namespace
}  // namespace yule
