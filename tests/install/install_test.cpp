// `cmake --install` into a scratch prefix, the installed programs run from
// elsewhere, and the Debian package.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/decoders.h"
#include "render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

struct Shell {
  int code = -1;
  std::string out;  // standard output and error, joined
};

Shell RunShell(const std::string& command) {
  Shell result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    result.out += buffer;
  }
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

const fs::path kBuild = YULE_BINARY_DIR;

// One install for every test here.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    install_ =
        RunShell(std::string("'") + YULE_CMAKE_COMMAND + "' --install " +
                 Quoted(kBuild) + " --prefix " + Quoted(prefix_->path()));
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(install_.code, 0) << install_.out; }
  static fs::path Installed(const std::string& path) {
    return prefix_->path() / path;
  }

  static TempDir* prefix_;
  static Shell install_;
};

TempDir* InstallTest::prefix_ = nullptr;
Shell InstallTest::install_;

TEST_F(InstallTest, PutsEveryFileInItsPlace) {
  std::vector<std::string> paths = {
      "bin/yule-render",
      "bin/yule-convert",
      "share/yule/TREEPIC.IMG",
      "share/yule/EARTH3.IMG",
      "share/yule/medieval.fnt",
      "share/yule/LETTER.TXT",
      "share/yule/FINALE.TXT",
      "share/man/man1/yule-render.1",
      "share/man/man1/yule-convert.1",
      "share/man/man6/yule.6",
      "share/doc/yule/README.md",
      "share/doc/yule/QUIRKS.md",
      "share/doc/yule/LICENSE",
      "share/doc/yule/OFL-blankenburg.txt",
      "share/doc/yule/OFL-unifont.txt",
      "share/doc/yule/DATA.md",
      "share/bash-completion/completions/yule-render",
      "share/bash-completion/completions/yule-convert",
  };
  if (fs::exists(kBuild / "yule")) {
    for (const char* path : {"bin/yule", "share/applications/yule.desktop",
                             "share/icons/hicolor/128x128/apps/yule.png"}) {
      paths.push_back(path);
    }
  }
  for (const std::string& path : paths) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  EXPECT_EQ(ReadFileBytes(Installed("share/yule/TREEPIC.IMG")),
            ReadFileBytes(fs::path(YULE_DATA_DIR) / "TREEPIC.IMG"));
}

TEST_F(InstallTest, PlaysTheWholeShowFromAnUnrelatedFolderWithoutData) {
  TempDir elsewhere;
  const Shell run =
      RunShell("cd " + Quoted(elsewhere.path()) + " && " +
               Quoted(Installed("bin/yule-render")) + " --quiet show.gif");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, "");
  // The whole show, the same as the build renders from the source tree.
  const Shell built =
      RunShell("cd " + Quoted(elsewhere.path()) + " && " +
               Quoted(kBuild / "yule-render") + " --quiet --data " +
               Quoted(YULE_DATA_DIR) + " built.gif");
  ASSERT_EQ(built.code, 0) << built.out;
  const std::string gif = ReadFileBytes(elsewhere.path() / "show.gif");
  EXPECT_GT(gif.size(), 100'000u);
  EXPECT_EQ(gif, ReadFileBytes(elsewhere.path() / "built.gif"));
}

TEST_F(InstallTest, ManPagesAreCleanAndCarryTheVersion) {
  if (!testing::ProgramOnPath("man")) GTEST_SKIP() << "no man";
  for (const char* page :
       {"share/man/man1/yule-render.1", "share/man/man1/yule-convert.1",
        "share/man/man6/yule.6"}) {
    const Shell check =
        RunShell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                 Quoted(Installed(page)) + " > /dev/null");
    EXPECT_EQ(check.code, 0) << page;
    EXPECT_EQ(check.out, "") << page;
    EXPECT_NE(ReadFileBytes(Installed(page))
                  .find(std::string("\"yule ") + YULE_VERSION + "\""),
              std::string::npos)
        << page;
  }
}

TEST_F(InstallTest, TheDesktopEntryIsValidAndNamesTheInstalledIcon) {
  if (!fs::exists(kBuild / "yule")) GTEST_SKIP() << "no window program";
  const fs::path entry = Installed("share/applications/yule.desktop");
  if (testing::ProgramOnPath("desktop-file-validate")) {
    const Shell check = RunShell("desktop-file-validate " + Quoted(entry));
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_EQ(check.out, "");
  }
  const std::string text = ReadFileBytes(entry);
  EXPECT_NE(text.find("\nExec=yule\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=yule\n"), std::string::npos) << text;
  const auto icon = testing::ReadFileBytes(
      Installed("share/icons/hicolor/128x128/apps/yule.png"));
  // A 128x128 PNG: the size is in the IHDR chunk.
  ASSERT_GT(icon.size(), 24u);
  EXPECT_EQ(icon.substr(1, 3), "PNG");
  EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x80\0\0\0\x80", 8));
}

// The completions for the words of a command line, the last being typed,
// from the completion `script` under bash-completion.
std::vector<std::string> Complete(
    const fs::path& script, const std::string& words,
    const std::string& function = "_yule_render") {
  TempDir scratch;
  scratch.Write("complete.sh",
                "source /usr/share/bash-completion/bash_completion\n"
                "source \"$1\"\n"
                "COMP_WORDS=($2)\n"
                "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                "COMP_LINE=\"$2\"\n"
                "COMP_POINT=${#COMP_LINE}\n"
                "\"$3\" \"${COMP_WORDS[0]}\" \"${COMP_WORDS[COMP_CWORD]}\" "
                "\"${COMP_WORDS[COMP_CWORD - 1]}\" 2> /dev/null\n"
                "for word in \"${COMPREPLY[@]}\"; do echo \"$word\"; done\n");
  const Shell run =
      RunShell("bash " + Quoted(scratch.path() / "complete.sh") + " " +
               Quoted(script) + " '" + words + "' " + function);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(run.out.substr(start, end - start));
  }
  return lines;
}

TEST_F(InstallTest, BashCompletesOptionsScenesAndKeys) {
  if (!fs::exists("/usr/share/bash-completion/bash_completion")) {
    GTEST_SKIP() << "no bash-completion";
  }
  const fs::path script =
      Installed("share/bash-completion/completions/yule-render");
  using List = std::vector<std::string>;
  EXPECT_EQ(Complete(script, "yule-render --l"), List{"--loop"});
  EXPECT_EQ(Complete(script, "yule-render --no"), List{"--no-autoplay"});
  EXPECT_EQ(Complete(script, "yule-render --keys le"), List{"letter+"});
  EXPECT_EQ(Complete(script, "yule-render --keys g"), List{"greeting+"});
  EXPECT_EQ(Complete(script, "yule-render --keys letter+1:Pg"),
            (List{"PgUp", "PgDn"}));
  EXPECT_EQ(Complete(script, "yule-render --keys 3:Alt-").size(), 26u);
  EXPECT_EQ(Complete(script, "yule-render --keys 3:F1").size(), 2u);
  EXPECT_EQ(Complete(script, "yule-render --fps 3"), List{});
  if (fs::exists(kBuild / "yule")) {
    const fs::path yule = Installed("share/bash-completion/completions/yule");
    EXPECT_EQ(Complete(yule, "yule --", "_yule"),
              (List{"--data", "--help", "--version"}));
    EXPECT_EQ(Complete(yule, "yule --d", "_yule"), List{"--data"});
  }
}

TEST_F(InstallTest, BashCompletesConvertVerbsAndTheirOptions) {
  if (!fs::exists("/usr/share/bash-completion/bash_completion")) {
    GTEST_SKIP() << "no bash-completion";
  }
  const fs::path script =
      Installed("share/bash-completion/completions/yule-convert");
  using List = std::vector<std::string>;
  auto complete = [&](const std::string& words) {
    return Complete(script, words, "_yule_convert");
  };
  EXPECT_EQ(complete("yule-convert f"), (List{"font", "finale"}));
  EXPECT_EQ(complete("yule-convert picture --f"), List{"--focus"});
  EXPECT_EQ(complete("yule-convert greeting out --l"), List{"--letter"});
  EXPECT_EQ(complete("yule-convert letter --w"), List{"--width"});
}

TEST_F(InstallTest, InstalledConverterMakesAGreetingWithTheInstalledFiles) {
  TempDir elsewhere;
  const Shell run = RunShell(
      "cd " + Quoted(elsewhere.path()) + " && " +
      Quoted(Installed("bin/yule-convert")) + " greeting ours --picture " +
      Quoted(fs::path(YULE_DATA_DIR) / "previews" / "tree.png") + " && " +
      Quoted(Installed("bin/yule-render")) +
      " --quiet --data ours --to 2 ours.gif");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(ReadFileBytes(elsewhere.path() / "ours" / "LETTER.TXT"),
            ReadFileBytes(Installed("share/yule/LETTER.TXT")));
  EXPECT_GT(ReadFileBytes(elsewhere.path() / "ours.gif").size(), 10'000u);
}

TEST_F(InstallTest, CpackMakesADebianPackageWithItsLibraries) {
  if (!testing::ProgramOnPath("dpkg-shlibdeps")) GTEST_SKIP() << "no dpkg-dev";
  TempDir out;
  const Shell pack =
      RunShell(std::string("cd ") + Quoted(kBuild) + " && '" +
               YULE_CPACK_COMMAND + "' -G DEB -B " + Quoted(out.path()));
  ASSERT_EQ(pack.code, 0) << pack.out;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("yule_" + std::string(YULE_VERSION) + "_") &&
        name.ends_with(".deb")) {
      deb = entry.path();
    }
  }
  ASSERT_FALSE(deb.empty()) << pack.out;
  const Shell depends = RunShell("dpkg-deb -f " + Quoted(deb) + " Depends");
  EXPECT_NE(depends.out.find("libpng16-16"), std::string::npos) << depends.out;
  EXPECT_NE(depends.out.find("libstdc++6"), std::string::npos) << depends.out;
  if (fs::exists(kBuild / "yule")) {
    EXPECT_NE(depends.out.find("libsdl2"), std::string::npos) << depends.out;
  }
  // The video output's libraries, opened only when it is used.
  const Shell recommends =
      RunShell("dpkg-deb -f " + Quoted(deb) + " Recommends");
  for (const char* library :
       {"libavcodec", "libavformat", "libavutil"}) {
    EXPECT_NE(recommends.out.find(library), std::string::npos)
        << recommends.out;
  }
  const Shell contents = RunShell("dpkg-deb -c " + Quoted(deb));
  for (const char* path :
       {"./usr/bin/yule-render", "./usr/share/yule/TREEPIC.IMG",
        "./usr/share/man/man6/yule.6"}) {
    EXPECT_NE(contents.out.find(path), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace yule
