#ifndef YULE_TESTS_SUPPORT_TEST_MACHINE_H_
#define YULE_TESTS_SUPPORT_TEST_MACHINE_H_

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "hosts/headless/headless_front_end.h"
#include "platform/folder_source.h"
#include "platform/platform.h"

namespace yule::testing {

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name,
             const std::vector<std::uint8_t>& bytes) const;
  // Copies the named files of the shipped data folder into this folder.
  void CopyData(const std::vector<std::string>& names) const;
  void CopyAllData() const;

 private:
  std::filesystem::path path_;
};

// The headless machine with captured console streams.
struct TestMachine {
  explicit TestMachine(const std::filesystem::path& data_dir = ".",
                       Nanos time_limit = 20 * 60 * kSecond);

  FolderSource files;
  HeadlessFrontEnd front_end;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<Platform> platform;
};

// The display modules on a test machine, in graphics mode.
struct TestDisplay {
  explicit TestDisplay(const std::filesystem::path& data_dir = ".");

  TestMachine machine;
  Platform& platform;
  Screen screen;
  PaletteUnit palette;
  Font font;
  Pictures pictures;
  Display display;
};

// The shipped data folder.
std::filesystem::path DataDir();

}  // namespace yule::testing

#endif  // YULE_TESTS_SUPPORT_TEST_MACHINE_H_
