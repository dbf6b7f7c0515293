#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fuzz/loader_harness.h"
#include "platform/halt.h"
#include "platform/keyboard.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule::testing {
namespace {

using ByteVector = std::vector<std::uint8_t>;

constexpr std::size_t kPaletteSize = 768;
constexpr std::size_t kPictureSize = kPaletteSize + 64000;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCtrlZ = 0x1A;

struct BadFile {
  std::string name;
  ByteVector bytes;
};

ByteVector ShippedFile(std::string_view name) {
  std::ifstream in(DataDir() / std::string(name), std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// The shipped file cut or stretched to `size`; stretched with 0x55.
ByteVector Resized(ByteVector bytes, std::size_t size) {
  bytes.resize(size, 0x55);
  return bytes;
}

ByteVector Filled(std::size_t size, std::uint8_t value) {
  return ByteVector(size, value);
}

// A picture file with the shipped palette and pixels from `pixel(u, v)`.
template <typename PixelFn>
ByteVector Picture(const ByteVector& shipped, PixelFn pixel) {
  ByteVector bytes = Resized(shipped, kPictureSize);
  for (int v = 0; v < 200; ++v) {
    for (int u = 0; u < 320; ++u) {
      bytes[kPaletteSize + v * 320 + u] = pixel(u, v);
    }
  }
  return bytes;
}

// Texture pictures at the limits of the measured size.
std::vector<BadFile> TextureShapes(const ByteVector& shipped) {
  return {
      {"no colour-0 frame: width 319, radius 99",
       Picture(shipped, [](int, int) -> std::uint8_t { return 7; })},
      {"width 0: only column 0 set",
       Picture(shipped,
               [](int u, int) -> std::uint8_t { return u == 0 ? 9 : 0; })},
      {"width 1, full height",
       Picture(shipped,
               [](int u, int) -> std::uint8_t { return u <= 1 ? 9 : 0; })},
      {"height 0: only row 0 set",
       Picture(shipped,
               [](int, int v) -> std::uint8_t { return v == 0 ? 9 : 0; })},
      {"radius 2", Picture(shipped,
                           [](int u, int v) -> std::uint8_t {
                             return u <= 40 && v <= 4 ? 9 : 0;
                           })},
      {"all pixels 0",
       Picture(shipped, [](int, int) -> std::uint8_t { return 0; })},
      {"all pixels 255",
       Picture(shipped, [](int, int) -> std::uint8_t { return 255; })},
  };
}

// DOS texts at the edges of what the readers handle.
std::vector<BadFile> TextShapes() {
  std::string many_lines;
  for (int i = 0; i < 300; ++i)
    many_lines += std::string(i % 90, 'a' + i % 26) + "\r\n";
  std::string all_codes;
  for (int code = 0; code < 256; ++code) all_codes += static_cast<char>(code);
  const auto bytes = [](const std::string& text) {
    return ByteVector(text.begin(), text.end());
  };
  return {
      {"CR only", Filled(4000, kCr)},
      {"LF only", Filled(4000, kLf)},
      {"LF CR pairs", bytes(std::string(2000, '\n') + std::string(2000, '\r'))},
      {"Ctrl-Z first", bytes("\x1a"
                             "after the end\r\n")},
      {"Ctrl-Z alone", Filled(1, kCtrlZ)},
      {"CR at the end without LF", bytes("one\r")},
      {"no line end", bytes("no line end at all")},
      {"1 MB single line", Filled(1 << 20, 'x')},
      {"lines of 80, 81 and 255 bytes",
       bytes(std::string(80, 'a') + "\r\n" + std::string(81, 'b') + "\r\n" +
             std::string(255, 'c') + "\r\n" + std::string(256, 'd'))},
      {"300 lines", bytes(many_lines)},
      {"every code", bytes(all_codes + "\r\n" + all_codes)},
  };
}

// Every input of one file: lengths around the format's sizes (cut from or
// stretched from the shipped file), uniform files, the shipped file with
// bytes changed at random, and the shapes of the format.
std::vector<BadFile> BadFiles(const LoaderHarness& harness) {
  const ByteVector shipped = ShippedFile(harness.file_name);
  std::vector<BadFile> files;
  const std::vector<std::size_t> lengths = {
      0,    1,    2,    700,  767,   768,   769,   4095,  4096,
      4097, 8191, 8192, 8193, 64767, 64768, 64769, 65536, 100000};
  for (std::size_t length : lengths) {
    files.push_back(
        {"length " + std::to_string(length), Resized(shipped, length)});
  }
  for (std::size_t cut = 1; cut <= 8; ++cut) {
    const std::size_t length = shipped.size() * cut / 9;
    files.push_back(
        {"shipped cut to " + std::to_string(length), Resized(shipped, length)});
  }
  files.push_back({"shipped", shipped});
  for (std::size_t size : {std::size_t{1}, shipped.size(), kPictureSize}) {
    files.push_back({std::to_string(size) + " x 0x00", Filled(size, 0x00)});
    files.push_back({std::to_string(size) + " x 0xFF", Filled(size, 0xFF)});
  }

  std::mt19937 random(20241224);
  for (int i = 0; i < 40 && !shipped.empty(); ++i) {
    ByteVector bytes = shipped;
    const int flips = 1 << (i % 8);
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int f = 0; f < flips; ++f) {
      bytes[at(random)] = static_cast<std::uint8_t>(value(random));
    }
    files.push_back({"shipped with " + std::to_string(flips) +
                         " random bytes, draw " + std::to_string(i),
                     std::move(bytes)});
  }

  const bool picture = harness.file_name.ends_with(".IMG");
  const std::vector<BadFile> shapes =
      picture ? TextureShapes(shipped) : TextShapes();
  files.insert(files.end(), shapes.begin(), shapes.end());
  return files;
}

// The pictures must be whole: a short one ends with "read past end". The
// font and the texts take any length.
HarnessOutcome ExpectedOutcome(const LoaderHarness& harness, std::size_t size) {
  if (harness.file_name.ends_with(".IMG") && size < kPictureSize) {
    return kReadPastEnd;
  }
  return std::nullopt;
}

std::string OutcomeText(HarnessOutcome outcome) {
  return outcome ? "halt " + std::to_string(*outcome) : "returned";
}

class BadFilesTest : public ::testing::TestWithParam<const LoaderHarness*> {};

TEST_P(BadFilesTest, EveryInputLoadsOrHaltsWithItsCode) {
  const LoaderHarness& harness = *GetParam();
  ASSERT_FALSE(ShippedFile(harness.file_name).empty()) << "no shipped file";
  for (const BadFile& file : BadFiles(harness)) {
    const HarnessOutcome outcome = RunHarness(harness, Bytes(file.bytes));
    EXPECT_EQ(OutcomeText(outcome),
              OutcomeText(ExpectedOutcome(harness, file.bytes.size())))
        << file.name;
  }
}

TEST_P(BadFilesTest, AMissingFileIsFileNotFoundButTheFontFallsBack) {
  const LoaderHarness& harness = *GetParam();
  const HarnessOutcome expected =
      &harness == &kFontHarness ? HarnessOutcome() : kFileNotFound;
  EXPECT_EQ(OutcomeText(RunHarness(harness, std::nullopt)),
            OutcomeText(expected));
}

// A data file's name taken by something that is not a regular file. The
// show opens only regular files: anything else is "access denied", a name
// that leads nowhere "file not found"; the letter's font falls back to the
// ROM font, and so does the closing text's for a name that leads nowhere.
TEST(OddPathsTest, EachKindOfOddPathEndsWithItsCodeAndFirstLine) {
  struct Kind {
    std::string name;
    void (*make)(const std::filesystem::path& path);
    int code;
    std::string reason;
  };
  const Kind kinds[] = {
      {"FIFO without a writer",
       [](const std::filesystem::path& path) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       kAccessDenied, "access denied"},
      {"link to a device (/dev/zero)",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink("/dev/zero", path);
       },
       kAccessDenied, "access denied"},
      {"directory",
       [](const std::filesystem::path& path) {
         std::filesystem::create_directory(path);
       },
       kAccessDenied, "access denied"},
      {"dangling symbolic link",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink("nowhere", path);
       },
       kFileNotFound, "file not found"},
      {"symbolic link loop",
       [](const std::filesystem::path& path) {
         std::filesystem::create_symlink(path.filename(), path);
       },
       kAccessDenied, "access denied"},
  };
  const std::string files[] = {"TREEPIC.IMG", "EARTH3.IMG", "medieval.fnt",
                               "LETTER.TXT",  "FINALE.TXT", "FINALE.FNT"};
  for (const std::string& file : files) {
    for (const Kind& kind : kinds) {
      TempDir dir;
      dir.CopyAllData();
      std::filesystem::remove(dir.path() / file);
      kind.make(dir.path() / file);
      TestMachine machine(dir.path());
      machine.front_end.set_scene_observer(
          [&machine](std::string_view scene, Nanos at) {
            if (scene == "letter") {
              machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
            }
          });
      const bool font = file == "medieval.fnt" ||
                        (file == "FINALE.FNT" && kind.code == kFileNotFound);
      const std::string first_line =
          font ? ""
               : "Runtime error " + std::to_string(kind.code) + ": " + file +
                     ": " + kind.reason;
      EXPECT_EQ(RunShow(*machine.platform), font ? 0 : kind.code)
          << file << ", " << kind.name;
      EXPECT_EQ(machine.err.str().substr(0, machine.err.str().find('\n')),
                first_line)
          << file << ", " << kind.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , BadFilesTest, ::testing::ValuesIn(AllHarnesses()),
    [](const ::testing::TestParamInfo<const LoaderHarness*>& info) {
      return std::string(info.param->name);
    });

}  // namespace
}  // namespace yule::testing
