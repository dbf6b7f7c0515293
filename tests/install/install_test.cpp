// `cmake --install` into a scratch prefix, the installed programs run from
// elsewhere, and the Debian package and what lintian says of it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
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
const std::string kMetainfo =
    std::string("share/metainfo/") + YULE_APPSTREAM_ID + ".metainfo.xml";

// The installed man pages: the show's only with the show.
std::vector<std::string> ManPages() {
  std::vector<std::string> pages = {"share/man/man1/yule-render.1.gz",
                                    "share/man/man1/yule-convert.1.gz"};
  if (fs::exists(kBuild / "yule")) pages.push_back("share/man/man6/yule.6.gz");
  return pages;
}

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
      "share/man/man1/yule-render.1.gz",
      "share/man/man1/yule-convert.1.gz",
      "share/doc/yule/README.md",
      "share/doc/yule/QUIRKS.md",
      "share/doc/yule/OFL-blankenburg.txt",
      "share/doc/yule/OFL-unifont.txt",
      "share/doc/yule/DATA.md",
      "share/doc/yule/screenshot.png",
      "share/doc/yule/copyright",
      "share/doc/yule/changelog.gz",
      "share/bash-completion/completions/yule-render",
      "share/bash-completion/completions/yule-convert",
  };
  if (fs::exists(kBuild / "yule")) {
    for (const std::string& path :
         {std::string("games/yule"), std::string("share/man/man6/yule.6.gz"),
          std::string("share/lintian/overrides/yule"),
          std::string("share/applications/yule.desktop"),
          std::string("share/icons/hicolor/128x128/apps/yule.png"),
          kMetainfo}) {
      paths.push_back(path);
    }
  }
  for (const std::string& path : paths) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  EXPECT_EQ(ReadFileBytes(Installed("share/yule/TREEPIC.IMG")),
            ReadFileBytes(fs::path(YULE_DATA_DIR) / "TREEPIC.IMG"));
}

TEST_F(InstallTest, GzipsWithoutANameOrATimeSoThePackageIsReproducible) {
  std::vector<std::string> paths = ManPages();
  paths.push_back("share/doc/yule/changelog.gz");
  for (const std::string& path : paths) {
    const std::string bytes = ReadFileBytes(Installed(path));
    ASSERT_GT(bytes.size(), 10u) << path;
    EXPECT_EQ(bytes.substr(0, 3), "\x1f\x8b\x08") << path;
    // No FNAME flag, a zero MTIME, and 2 (best compression) in XFL.
    EXPECT_EQ(bytes[3] & 0x08, 0) << path;
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << path;
    EXPECT_EQ(bytes[8], 2) << path;
  }
}

// The show in games/ finds the same data folder as the tools in bin/.
TEST_F(InstallTest, AProgramInGamesFindsTheInstalledData) {
  TempDir elsewhere;
  fs::create_directories(Installed("games"));
  fs::copy_file(Installed("bin/yule-render"), Installed("games/yule-probe"),
                fs::copy_options::overwrite_existing);
  const Shell run =
      RunShell("cd " + Quoted(elsewhere.path()) + " && " +
               Quoted(Installed("games/yule-probe")) + " --quiet --to 1 a.gif");
  fs::remove(Installed("games/yule-probe"));
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out, "");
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
  for (const std::string& page : ManPages()) {
    const Shell check =
        RunShell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                 Quoted(Installed(page)) + " > /dev/null");
    EXPECT_EQ(check.code, 0) << page;
    EXPECT_EQ(check.out, "") << page;
    const Shell text = RunShell("gzip -dc " + Quoted(Installed(page)));
    EXPECT_NE(text.out.find(std::string("\"yule ") + YULE_VERSION + "\""),
              std::string::npos)
        << page;
  }
}

// The installed README is for the people who watch: no build matter, and
// every file it links to is installed beside it.
TEST_F(InstallTest, TheInstalledReadmeIsTheUsersHalfWithItsLinks) {
  const fs::path doc = Installed("share/doc/yule");
  const std::string readme = ReadFileBytes(doc / "README.md");
  for (const char* part :
       {"## Install", "## Play", "## Send it", "## Make it your own",
        "## When something goes", "## Uninstall", "install_manifest.txt"}) {
    EXPECT_NE(readme.find(part), std::string::npos) << part;
  }
  for (const char* developers :
       {"For developers", "scripts/", "## Layout", "<!--"}) {
    EXPECT_EQ(readme.find(developers), std::string::npos) << developers;
  }
  EXPECT_NE(readme.find("](screenshot.png)"), std::string::npos);
  for (std::size_t at = readme.find("]("); at != std::string::npos;
       at = readme.find("](", at + 1)) {
    const std::size_t end = readme.find(')', at);
    ASSERT_NE(end, std::string::npos);
    const std::string target = readme.substr(at + 2, end - at - 2);
    if (target.starts_with("http")) continue;
    EXPECT_TRUE(fs::is_regular_file(doc / target)) << target;
  }
}

// The release the changelog and the metainfo name is the build's.
TEST_F(InstallTest, TheChangelogAndTheMetainfoNameThisVersion) {
  const Shell changelog =
      RunShell("gzip -dc " + Quoted(Installed("share/doc/yule/changelog.gz")));
  EXPECT_TRUE(
      changelog.out.starts_with(std::string("yule (") + YULE_VERSION + ") "))
      << changelog.out;
  if (!fs::exists(kBuild / "yule")) GTEST_SKIP() << "no window program";
  const std::string metainfo = ReadFileBytes(Installed(kMetainfo));
  EXPECT_NE(
      metainfo.find(std::string("<release version=\"") + YULE_VERSION + "\""),
      std::string::npos);
}

TEST_F(InstallTest, TheMetainfoValidatesAndLaunchesTheDesktopEntry) {
  if (!fs::exists(kBuild / "yule")) GTEST_SKIP() << "no window program";
  const fs::path metainfo = Installed(kMetainfo);
  const std::string text = ReadFileBytes(metainfo);
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">yule.desktop<"),
            std::string::npos);
  for (const std::string& part :
       {std::string("<id>") + YULE_APPSTREAM_ID + "</id>",
        std::string("<url type=\"homepage\">") + YULE_HOMEPAGE + "</url>",
        std::string("<image>") + YULE_SCREENSHOT_URL + "</image>"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  if (!testing::ProgramOnPath("appstreamcli")) {
    GTEST_SKIP() << "no appstreamcli (scripts/deps.sh test installs it)";
  }
  const Shell check =
      RunShell("appstreamcli validate --no-net --no-color " + Quoted(metainfo));
  EXPECT_EQ(check.code, 0) << check.out;
  EXPECT_NE(check.out.find("Validation was successful"), std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("W:"), std::string::npos) << check.out;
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
              (List{"--data", "--no-wait", "--help", "--version"}));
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

// The package of the build in `build`, made as the README makes it into
// `out`, with no SOURCE_DATE_EPOCH of the caller's; its path, or empty.
fs::path MakePackage(const fs::path& build, const fs::path& out, Shell& pack) {
  pack = RunShell("cd " + Quoted(build) + " && env -u SOURCE_DATE_EPOCH '" +
                  YULE_CPACK_COMMAND + "' -G DEB -B " + Quoted(out));
  for (const auto& entry : fs::directory_iterator(out)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("yule_" + std::string(YULE_VERSION) + "_") &&
        name.ends_with(".deb")) {
      return entry.path();
    }
  }
  return {};
}

// One package, made as the README makes it, for the package's tests, and
// unpacked.
// The value of `name` in the build's CMakeCache.txt.
std::string CachedSetting(const std::string& name) {
  const std::string cache = ReadFileBytes(kBuild / "CMakeCache.txt");
  for (std::size_t start = 0, end;
       (end = cache.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = cache.substr(start, end - start);
    if (!line.starts_with(name + ":")) continue;
    return line.substr(line.find('=') + 1);
  }
  return {};
}

// Why this build's package is not the one that ships, or nothing: the
// package is made from the optimised build, and the sanitizers' debug
// build is tested for its code, not for its package.
std::string NotTheShippedBuild() {
  const std::string type = CachedSetting("CMAKE_BUILD_TYPE");
  if (CachedSetting("YULE_SANITIZE") == "ON") return "a sanitizer build";
  if (type != "Release" && type != "RelWithDebInfo" && type != "MinSizeRel")
    return "a " + (type.empty() ? std::string("default") : type) + " build";
  return {};
}

class PackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new TempDir;
    if (!testing::ProgramOnPath("dpkg-shlibdeps")) return;
    deb_ = MakePackage(kBuild, out_->path(), pack_);
    if (!deb_.empty()) {
      RunShell("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root()));
    }
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }
  void SetUp() override {
    if (!testing::ProgramOnPath("dpkg-shlibdeps")) {
      GTEST_SKIP() << "no dpkg-shlibdeps (scripts/deps.sh play installs it)";
    }
    ASSERT_EQ(pack_.code, 0) << pack_.out;
    ASSERT_FALSE(deb_.empty()) << pack_.out;
  }
  static std::string Field(const std::string& name) {
    return RunShell("dpkg-deb -f " + Quoted(deb_) + " " + name).out;
  }
  static fs::path Root() { return out_->path() / "root"; }
  static std::vector<fs::path> Programs() {
    std::vector<fs::path> programs = {Root() / "usr/bin/yule-render",
                                      Root() / "usr/bin/yule-convert"};
    if (fs::exists(kBuild / "yule")) {
      programs.push_back(Root() / "usr/games/yule");
    }
    return programs;
  }

  static TempDir* out_;
  static Shell pack_;
  static fs::path deb_;
};

TempDir* PackageTest::out_ = nullptr;
Shell PackageTest::pack_;
fs::path PackageTest::deb_;

TEST_F(PackageTest, DependsOnItsLibrariesAndRecommendsThoseItOpens) {
  const std::string depends = Field("Depends");
  EXPECT_NE(depends.find("libpng16-16"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
  if (fs::exists(kBuild / "yule")) {
    EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
  }
  // The video output's libraries, and the HEIF and SVG decoders, opened
  // only when they are used.
  const std::string recommends = Field("Recommends");
  for (const char* library :
       {"libavcodec", "libavformat", "libavutil", "libheif1", "librsvg2-2"}) {
    EXPECT_NE(recommends.find(library), std::string::npos) << recommends;
  }
  // The console fonts the closing text's own glyphs come from.
  EXPECT_EQ(Field("Suggests"), "console-setup-linux\n");
  const std::string maintainer = Field("Maintainer");
  ASSERT_NE(maintainer.find('@'), std::string::npos) << maintainer;
  EXPECT_LT(maintainer.find('<'), maintainer.find('@')) << maintainer;
  // Without the show, nothing in it is a game.
  EXPECT_EQ(Field("Section"),
            fs::exists(kBuild / "yule") ? "games\n" : "graphics\n");
}

TEST_F(PackageTest, PutsTheShowInGamesAndTheToolsInBin) {
  for (const fs::path& program : Programs()) {
    EXPECT_TRUE(fs::is_regular_file(program)) << program;
  }
  for (const char* path :
       {"usr/share/yule/TREEPIC.IMG", "usr/share/doc/yule/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(Root() / path)) << path;
  }
  // The show's man page and the override of its section only with it.
  for (const char* path :
       {"usr/share/man/man6/yule.6.gz", "usr/share/lintian/overrides/yule"}) {
    EXPECT_EQ(fs::exists(Root() / path), fs::exists(kBuild / "yule")) << path;
  }
}

TEST_F(PackageTest, IsCompressedWithXz) {
  const Shell members = RunShell("ar t " + Quoted(deb_));
  EXPECT_NE(members.out.find("\ndata.tar.xz\n"), std::string::npos)
      << members.out;
}

TEST_F(PackageTest, ProgramsAreHardenedWithoutARunPath) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  if (!testing::ProgramOnPath("hardening-check")) {
    GTEST_SKIP() << "no hardening-check (scripts/deps.sh test installs it)";
  }
  // Control flow protection needs the C library's start files to have it
  // too, which Debian's have only from trixie on.
  const bool start_files_protect =
      RunShell("readelf -n \"$(c++ -print-file-name=Scrt1.o)\"")
          .out.find("IBT") != std::string::npos;
  const std::string check_command = start_files_protect
                                        ? "hardening-check "
                                        : "hardening-check --nocfprotection ";
  for (const fs::path& program : Programs()) {
    const Shell check = RunShell(check_command + Quoted(program));
    EXPECT_EQ(check.code, 0) << check.out;
    const Shell dynamic = RunShell("readelf -d " + Quoted(program));
    EXPECT_EQ(dynamic.out.find("RPATH"), std::string::npos) << dynamic.out;
    EXPECT_EQ(dynamic.out.find("RUNPATH"), std::string::npos) << dynamic.out;
  }
}

TEST_F(PackageTest, ProgramsNameNoFolderOfTheBuild) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  const std::string source = fs::path(YULE_DATA_DIR).parent_path().string();
  for (const fs::path& program : Programs()) {
    const std::string bytes = ReadFileBytes(program);
    EXPECT_EQ(bytes.find(kBuild.string()), std::string::npos) << program;
    EXPECT_EQ(bytes.find(source), std::string::npos) << program;
  }
}

// Each shared library the programs link, by the start of its soname, and
// the name the copyright file gives it.
constexpr std::pair<std::string_view, std::string_view> kLinkedLibraries[] = {
    {"libpng16.", "libpng"},
    {"libz.", "zlib"},
    {"libgif.", "giflib"},
    {"libfreetype.", "FreeType"},
    {"libutf8proc.", "libutf8proc"},
    {"libfribidi.", "FriBidi"},
    {"libwebp.", "libwebp"},
    {"libwebpdemux.", "libwebp"},
    {"libtiff.", "libtiff"},
    {"libimagequant.", "libimagequant"},
    {"libSDL2-2.0.", "SDL2"},
    {"libgomp.", "libgomp"},
    {"libstdc++.", "libstdc++"},
    {"libgcc_s.", "libstdc++"},
    {"libstb.", "stb"},
    {"libm.", ""},
    {"ld-linux", ""},
    {"libc.", ""},
};

TEST_F(PackageTest, CopyrightNamesEveryLibraryLinkedOrOpened) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  const std::string copyright =
      ReadFileBytes(Root() / "usr/share/doc/yule/copyright");
  for (const fs::path& program : Programs()) {
    const Shell needed =
        RunShell("readelf -d " + Quoted(program) +
                 " | sed -n 's/.*Shared library: \\[\\(.*\\)\\]/\\1/p'");
    std::size_t start = 0;
    for (std::size_t end;
         (end = needed.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string soname = needed.out.substr(start, end - start);
      const auto known =
          std::find_if(std::begin(kLinkedLibraries), std::end(kLinkedLibraries),
                       [&](const auto& library) {
                         return soname.starts_with(library.first);
                       });
      ASSERT_NE(known, std::end(kLinkedLibraries))
          << program << " links " << soname << ", which copyright lacks";
      EXPECT_NE(copyright.find(known->second), std::string::npos) << soname;
    }
  }
  for (const char* opened :
       {"libavcodec", "libavformat", "libavutil", "libheif", "librsvg"}) {
    EXPECT_NE(copyright.find(opened), std::string::npos) << opened;
  }
}

// Every source file that includes a header-only library has its own
// paragraph in the copyright file.
TEST_F(PackageTest, CopyrightNamesEveryFileThatCompilesInAHeaderLibrary) {
  const std::string copyright =
      ReadFileBytes(Root() / "usr/share/doc/yule/copyright");
  const fs::path source = fs::path(YULE_DATA_DIR).parent_path();
  const std::pair<std::string_view, std::string_view> libraries[] = {
      {"#include <CLI/", "CLI11"}, {"#include <stb_", "stb_image"}};
  for (const char* folder : {"src", "apps"}) {
    for (const auto& entry :
         fs::recursive_directory_iterator(source / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string text = ReadFileBytes(entry.path());
      const std::string name = fs::relative(entry.path(), source).string();
      for (const auto& [include, library] : libraries) {
        if (text.find(include) == std::string::npos) continue;
        const std::size_t files = copyright.find(" " + name);
        ASSERT_NE(files, std::string::npos) << name << " includes " << library;
        EXPECT_NE(copyright.find(library, files), std::string::npos) << name;
      }
    }
  }
}

// Like a lintian check of one's own: the software centre's id, the home
// page, the screenshot and the maintainer are what the build was given,
// and a package that still has the placeholders is said to have them.
TEST_F(PackageTest, NamesThePlaceholdersItWasBuiltWith) {
  EXPECT_EQ(Field("Homepage"), std::string(YULE_HOMEPAGE) + "\n");
  std::string metainfo;
  if (fs::exists(kBuild / "yule")) {
    metainfo = ReadFileBytes(Root() / "usr" / kMetainfo);
    EXPECT_NE(metainfo.find(std::string("<id>") + YULE_APPSTREAM_ID + "<"),
              std::string::npos);
  }
  const std::pair<std::string, std::string> named[] = {
      {"Homepage", Field("Homepage")},
      {"Maintainer", Field("Maintainer")},
      {"the metainfo", metainfo}};
  std::string placeholders;
  for (const auto& [where, text] : named) {
    for (const char* placeholder : {"example.org", "<id>org.example."}) {
      if (text.find(placeholder) != std::string::npos) {
        placeholders += " " + where + " (" + placeholder + ")";
      }
    }
  }
  if (!placeholders.empty()) {
    GTEST_SKIP() << "placeholders in the package:" << placeholders
                 << "; a package for others sets YULE_APPSTREAM_ID, "
                    "YULE_HOMEPAGE, YULE_SCREENSHOT_URL and "
                    "YULE_PACKAGE_MAINTAINER";
  }
}

// lintian at its most particular: only these lines, each read with
// lintian-explain-tags and kept for its reason, may be said.
constexpr std::string_view kInfoTags[] = {
    "running with root privileges is not recommended!",
    // The letter and the closing text are the show's data, not notes on
    // their folder.
    "I: yule: package-contains-documentation-outside-usr-share-doc "
    "[usr/share/yule/FINALE.TXT]",
    "I: yule: package-contains-documentation-outside-usr-share-doc "
    "[usr/share/yule/LETTER.TXT]",
    // The browser player's folder, where a build carries it: its page, and
    // the fonts' licences that yule-render copies into every page file.
    "I: yule: package-contains-documentation-outside-usr-share-doc "
    "[usr/share/yule/web/OFL-blankenburg.txt]",
    "I: yule: package-contains-documentation-outside-usr-share-doc "
    "[usr/share/yule/web/OFL-unifont.txt]",
    "I: yule: package-contains-documentation-outside-usr-share-doc "
    "[usr/share/yule/web/index.html]",
    // Two bytes of machine code that read " mor".
    "I: yule: spelling-error-in-binary mor more [usr/bin/yule-convert]",
};

// What lintian at `--pedantic -I` says of `deb` beyond kInfoTags, and
// its exit code when that is not 0.
std::vector<std::string> LintianComplaints(const fs::path& deb) {
  const Shell lintian = RunShell("lintian --pedantic -I " + Quoted(deb));
  std::vector<std::string> complaints;
  if (lintian.code != 0) {
    complaints.push_back("exit " + std::to_string(lintian.code));
  }
  std::size_t start = 0;
  for (std::size_t end;
       (end = lintian.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = lintian.out.substr(start, end - start);
    if (std::find(std::begin(kInfoTags), std::end(kInfoTags), line) ==
        std::end(kInfoTags)) {
      complaints.push_back(line);
    }
  }
  return complaints;
}

TEST_F(PackageTest, LintianFindsNothingButItsDocumentedInfoTags) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  if (!testing::ProgramOnPath("lintian")) {
    GTEST_SKIP() << "no lintian (scripts/deps.sh test installs it)";
  }
  EXPECT_EQ(LintianComplaints(deb_), std::vector<std::string>{});
}

// This build configured again in a scratch folder, with `changed` after
// its own settings, without tests and benchmarks, and packaged: only the
// installed programs are built (a few minutes).
fs::path RebuildPackage(const TempDir& scratch, const std::string& changed,
                        Shell& step) {
  std::string settings;
  for (const char* name :
       {"CMAKE_BUILD_TYPE", "CMAKE_CXX_COMPILER", "CMAKE_CXX_FLAGS",
        "YULE_WINDOW", "YULE_WEB_PLAYER_DIR", "YULE_APPSTREAM_ID",
        "YULE_HOMEPAGE", "YULE_SCREENSHOT_URL", "YULE_PACKAGE_MAINTAINER"}) {
    settings += " '-D" + std::string(name) + "=" + CachedSetting(name) + "'";
  }
  const fs::path build = scratch.path() / "build";
  const fs::path source = fs::path(YULE_DATA_DIR).parent_path();
  step = RunShell(std::string("'") + YULE_CMAKE_COMMAND + "' -S " +
                  Quoted(source) + " -B " + Quoted(build) + settings +
                  " -DBUILD_TESTING=OFF -DYULE_BENCH=OFF " + changed +
                  " > /dev/null && '" + YULE_CMAKE_COMMAND + "' --build " +
                  Quoted(build) + " -j4 > /dev/null");
  if (step.code != 0) return {};
  fs::create_directories(scratch.path() / "out");
  return MakePackage(build, scratch.path() / "out", step);
}

TEST_F(PackageTest, ABuildInAnotherFolderGivesTheSameBytes) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  TempDir scratch;
  Shell step;
  const fs::path again = RebuildPackage(scratch, "", step);
  ASSERT_FALSE(again.empty()) << step.out;
  EXPECT_TRUE(ReadFileBytes(again) == ReadFileBytes(deb_))
      << "diffoscope " << again << " " << deb_;
}

TEST_F(PackageTest, WithoutTheWindowTheToolsArePackagedCleanly) {
  if (const std::string build = NotTheShippedBuild(); !build.empty())
    GTEST_SKIP() << build << ": the package that ships is the optimised one";
  if (!fs::exists(kBuild / "yule")) GTEST_SKIP() << "this build is the one";
  if (!testing::ProgramOnPath("lintian")) {
    GTEST_SKIP() << "no lintian (scripts/deps.sh test installs it)";
  }
  TempDir scratch;
  Shell step;
  const fs::path tools = RebuildPackage(scratch, "-DYULE_WINDOW=OFF", step);
  ASSERT_FALSE(tools.empty()) << step.out;
  EXPECT_EQ(RunShell("dpkg-deb -f " + Quoted(tools) + " Section").out,
            "graphics\n");
  const Shell contents = RunShell("dpkg-deb -c " + Quoted(tools));
  for (const char* missing : {"/usr/games/", "/man6/", "/lintian/"}) {
    EXPECT_EQ(contents.out.find(missing), std::string::npos) << missing;
  }
  EXPECT_EQ(LintianComplaints(tools), std::vector<std::string>{});
}

}  // namespace
}  // namespace yule
