#include "support/test_machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace yule::testing {

TempDir::TempDir() {
  // A folder no one had: a name of a process before ours (process numbers
  // come round again) may still be there with its files.
  std::string name = (std::filesystem::temp_directory_path() /
                      ("yule-test-" + std::to_string(getpid()) + "-XXXXXX"))
                         .string();
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream file(path_ / std::string(name), std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(std::string_view name,
                    const std::vector<std::uint8_t>& bytes) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                               bytes.size()));
}

void TempDir::CopyData(const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    std::filesystem::copy_file(
        DataDir() / name, path_ / name,
        std::filesystem::copy_options::overwrite_existing);
  }
}

void TempDir::CopyAllData() const {
  CopyData({"TREEPIC.IMG", "EARTH3.IMG", "medieval.fnt", "LETTER.TXT",
            "FINALE.TXT"});
}

TestMachine::TestMachine(const std::filesystem::path& data_dir,
                         Nanos time_limit)
    : files(data_dir) {
  PlatformOptions options;
  options.files = &files;
  options.time_limit = time_limit;
  options.out = &out;
  options.err = &err;
  platform = std::make_unique<Platform>(front_end, options);
}

TestDisplay::TestDisplay(const std::filesystem::path& data_dir)
    : machine(data_dir),
      platform(*machine.platform),
      screen(platform),
      palette(platform),
      font(platform, screen),
      pictures(platform, screen, palette),
      display{platform, screen, palette, font, pictures} {
  screen.InitDisplay();
  screen.EnterGraphicsMode();
}

std::filesystem::path DataDir() { return YULE_DATA_DIR; }

}  // namespace yule::testing
