/*
 * Checks a file source that serves named byte arrays from memory, first on its own and then
 * against the folder source. The small tests cover which names open and how a file is read in
 * blocks. The last one plays the whole show through PlayShow, once from each source, and compares
 * the two text records, so it needs the show's data files in the test data folder.
 */
#include "platform/memory_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless_front_end.h"
#include "platform/folder_source.h"
#include "platform/halt.h"
#include "platform/platform.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(MemorySourceTest, OpensWhatWasAddedByItsPlainNameAlone) {
  MemorySource files;
  files.Add("LETTER.TXT", Bytes("a\r\n"));
  const std::pair<const char*, int> cases[] = {
      {"LETTER.TXT", 0},
      {"letter.txt", kFileNotFound},
      {"FINALE.TXT", kFileNotFound},
      {"./LETTER.TXT", kPathNotFound},
      {"C:\\LETTER.TXT", kPathNotFound},
      {"..", kPathNotFound},
      {"", kPathNotFound},
  };
  for (const auto& [name, error] : cases) {
    // Starts at -1, so the comparison also proves that a successful open writes 0.
    int got = -1;
    const std::unique_ptr<DosFile> file = files.Open(name, &got);
    EXPECT_EQ(got, error) << name;
    EXPECT_EQ(file != nullptr, error == 0) << name;
  }
}

// Block by block, each after the read check, and from the bytes it was
// opened on, whatever the name holds since.
TEST(MemorySourceTest, AFileReadsItsBytesABlockAtATime) {
  std::vector<std::uint8_t> bytes(3 * 65536 + 100);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  }
  int checks = 0;
  MemorySource files([&checks] { ++checks; });
  files.Add("EARTH3.IMG", bytes);
  int error = 0;
  const std::unique_ptr<DosFile> file = files.Open("EARTH3.IMG", &error);
  ASSERT_NE(file, nullptr);
  files.Add("EARTH3.IMG", Bytes("other"));
  // One byte longer than the file, so the read has to run into the end: three blocks of 65536
  // bytes, one of 100, then a fifth check that finds nothing more.
  std::vector<std::uint8_t> got(bytes.size() + 1);
  EXPECT_EQ(file->Read(got), bytes.size());
  got.pop_back();
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(checks, 5);  // four blocks and the end
  EXPECT_EQ(file->ReadByte(), -1);
  EXPECT_EQ(file->read_error(), 0);
}

// What a show played on: its scenes, changed frames and closing text.
std::string PlayShow(const FileSource& files) {
  HeadlessFrontEnd front_end;
  std::ostringstream out;
  std::ostringstream err;
  PlatformOptions options;
  options.files = &files;
  options.time_limit = 20 * 60 * kSecond;
  options.out = &out;
  options.err = &err;
  Platform platform(front_end, options);
  std::ostringstream record;
  front_end.set_scene_observer([&](std::string_view scene, Nanos at) {
    record << scene << ' ' << at << '\n';
    // The key comes one emulated second into the letter, so it arrives at the same instant in both
    // plays.
    if (scene == "letter")
      front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
  });
  front_end.set_frame_observer([&](const Frame& frame) {
    if (!frame.changed()) return;
    // An FNV-1a hash carried on from the pixels into the colours, so a difference in either one
    // alters the frame's line in the record.
    std::uint64_t hash = 14695981039346656037u;
    for (const std::uint8_t byte : frame.picture.pixels)
      hash = (hash ^ byte) * 1099511628211u;
    for (const std::uint8_t byte : frame.picture.dac)
      hash = (hash ^ byte) * 1099511628211u;
    record << frame.refresh << ' ' << hash << '\n';
  });
  record << RunShow(platform) << '\n' << out.str() << err.str();
  return record.str();
}

TEST(MemorySourceTest, TheShowPlaysFromMemoryAsFromItsFolder) {
  MemorySource in_memory;
  for (const char* name : {"TREEPIC.IMG", "EARTH3.IMG", "medieval.fnt",
                           "LETTER.TXT", "FINALE.TXT"}) {
    std::ifstream file(testing::DataDir() / name, std::ios::binary);
    in_memory.Add(name, {std::istreambuf_iterator<char>(file), {}});
  }
  const std::string played = PlayShow(FolderSource(testing::DataDir()));
  EXPECT_EQ(PlayShow(in_memory), played);
  // Two plays that broke off in the same way would also match, so this makes sure that the "end"
  // scene was reached.
  EXPECT_NE(played.find("\nend "), std::string::npos);
}

}  // namespace
}  // namespace yule
