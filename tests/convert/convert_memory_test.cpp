// yule-convert under a real limit on its address space: each run either
// writes what an unlimited run writes or ends with its out-of-memory line
// and exit 71, and leaves nothing else in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "support/memory_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::LimitedEnd;
using testing::LimitedOutcome;

// libgomp, which the quantizer links, sets itself up before main and
// exits on its own when that fails: nothing of the program has run then.
bool EndedBeforeMain(const LimitedEnd& end) {
  return testing::EndedInLoader(end) ||
         (end.code == 1 && end.err.starts_with("\nlibgomp: Out of memory"));
}

struct Case {
  const char* verb;
  const char* input;
};

TEST(ConvertMemoryTest, ARealMemoryLimitEndsInOrder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more than the limit";
#endif
  for (const Case& c :
       {Case{"letter", "letter.txt"}, Case{"font", "medieval.bdf"}}) {
    testing::TempDir dir;
    fs::copy_file(fs::path(YULE_DATA_DIR) / "sources" / c.input,
                  dir.path() / c.input);
    testing::LimitedProgram program;
    program.program = YULE_BINARY_DIR "/yule-convert";
    program.args = {c.verb, c.input, "OUT"};
    program.dir = dir.path();
    const LimitedEnd unlimited = testing::RunUnderLimit(program, 1 << 20);
    ASSERT_EQ(unlimited.code, 0) << c.verb << ": " << unlimited.err;
    const std::string expected = testing::ReadFileBytes(dir.path() / "OUT");
    fs::remove(dir.path() / "OUT");
    int out_of_memory = 0;
    testing::ScanRisingLimits({.beyond = 4096}, [&](rlim_t kib) {
      const LimitedEnd end = testing::RunUnderLimit(program, kib);
      if (end.code == 0) {
        EXPECT_EQ(testing::ReadFileBytes(dir.path() / "OUT"), expected)
            << c.verb << " " << kib;
        fs::remove(dir.path() / "OUT");
      }
      EXPECT_EQ(testing::FolderEntries(dir.path()),
                std::vector<std::string>{c.input})
          << c.verb << " " << kib;
      if (EndedBeforeMain(end)) return LimitedOutcome::kNotStarted;
      if (end.code == 0) return LimitedOutcome::kSucceeded;
      EXPECT_EQ(end.code, 71) << c.verb << " " << kib << ": " << end.err;
      EXPECT_EQ(end.err, "yule-convert: out of memory\n")
          << c.verb << " " << kib;
      ++out_of_memory;
      return LimitedOutcome::kFailed;
    });
    EXPECT_GT(out_of_memory, 0) << c.verb;
  }
}

}  // namespace
}  // namespace yule
