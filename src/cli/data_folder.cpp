#include "cli/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "process/terminal_text.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

struct RequiredFile {
  std::string_view name;
  std::string_view stops;  // what stops on it, with its scene name
};

// The show's required files in the order it reads them; the fonts are
// optional (the ROM font stands in).
constexpr std::array<RequiredFile, 4> kRequiredFiles = {{
    {"TREEPIC.IMG", "the zoom into the tree (scene tree)"},
    {"LETTER.TXT", "the letter (scene letter)"},
    {"EARTH3.IMG", "the gift box (scene box)"},
    {"FINALE.TXT", "the closing text (scene end)"},
}};

// Every file the show reads, the optional fonts and titles included.
constexpr std::array<std::string_view, 7> kShowFiles = {
    "TREEPIC.IMG", "EARTH3.IMG", "medieval.fnt", "LETTER.TXT",
    "FINALE.TXT",  "FINALE.FNT", "TITLES.TXT"};

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool HoldsFile(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path file = folder / name;
  return fs::is_regular_file(file, ec) && access(file.c_str(), R_OK) == 0;
}

std::string_view KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// What keeps the show from reading `name` in `folder`, or empty. Only
// looked at, never opened: opening a FIFO would wait for a writer.
std::string FileProblem(const fs::path& folder, std::string_view name) {
  const fs::path file = folder / name;
  const std::string in = std::string(name) + " in " + folder.string();
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) {
    const int error = errno;
    struct stat link {};
    if (error == ENOENT && lstat(file.c_str(), &link) == 0) {
      return in + " is a link to nothing";
    }
    if (error == ENOENT || error == ENOTDIR) {
      return std::string(name) + " is missing from " + folder.string();
    }
    return in + " cannot be read (" + std::strerror(error) + ")";
  }
  if (!S_ISREG(status.st_mode)) {
    return in + " is " + std::string(KindOf(status.st_mode)) +
           ", not a regular file";
  }
  if (access(file.c_str(), R_OK) != 0) {
    return in + " cannot be read (" + std::strerror(errno) + ")";
  }
  return {};
}

// The running executable's folder, or empty when it cannot be told.
fs::path ExecutableFolder() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : executable.parent_path();
}

// A build tree names its source folders in a file beside its programs, so
// that no folder of the machine that built them is in the programs.
void ReadBuildTreeFolders(const fs::path& executable_folder,
                          DataPlaces& places) {
  std::ifstream file(executable_folder / kBuildTreeFile);
  std::string data;
  std::string web_player;
  if (!std::getline(file, data) || !std::getline(file, web_player)) return;
  places.source = fs::path(data);
  places.source_web_player = fs::path(web_player);
}

// The names joined as people list them: A, B and C.
std::string ListNames(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace

DataPlaces DefaultDataPlaces() {
  DataPlaces places;
  std::error_code ec;
  places.current = fs::current_path(ec);
  if (ec) places.current = ".";
  const fs::path executable_folder = ExecutableFolder();
  if (executable_folder.empty()) return places;
  // The tools are installed in bin/, the show in games/: whichever of the
  // two data folders is there (the same one when the two are siblings).
  places.installed =
      (executable_folder / YULE_INSTALLED_DATA_FROM_BIN).lexically_normal();
  const fs::path from_games =
      (executable_folder / YULE_INSTALLED_DATA_FROM_GAMES).lexically_normal();
  if (!IsFolder(*places.installed) && IsFolder(from_games)) {
    places.installed = from_games;
  }
  // A build tree's programs stand in its top folder.
  ReadBuildTreeFolders(executable_folder, places);
  return places;
}

DataFolder FindDataFolder(const DataPlaces& places) {
  DataFolder data;
  data.tried.push_back(places.current);
  if (HoldsFile(places.current, kRequiredFiles[0].name)) {
    data.folder = places.current;
    return data;
  }
  for (const auto& place : {places.installed, places.source}) {
    if (!place) continue;
    data.tried.push_back(*place);
    if (IsFolder(*place)) {
      data.folder = *place;
      for (std::string_view name : kShowFiles) {
        if (HoldsFile(places.current, name)) {
          data.passed_over.emplace_back(name);
        }
      }
      return data;
    }
  }
  data.folder = places.current;
  return data;
}

DataFolder ChooseDataFolder(const fs::path& given) {
  if (!given.empty()) return DataFolder{given, {}, {}};
  return FindDataFolder(DefaultDataPlaces());
}

std::string DescribeDataFolder(const DataFolder& data) {
  std::string line = "the show's files were read from " + data.folder.string();
  if (data.tried.empty()) return line + " (given with --data)";
  line += " (looked in ";
  for (std::size_t i = 0; i < data.tried.size(); ++i) {
    if (i > 0) line += i + 1 == data.tried.size() ? " and " : ", ";
    line += data.tried[i].string();
  }
  return line + "; --data DIR names another)";
}

std::vector<fs::path> ShowFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (std::string_view name : kShowFiles) files.push_back(folder / name);
  return files;
}

bool IsFileError(int exit_code) { return exit_code > 0 && exit_code < 200; }

std::vector<std::string> MissingFileWarnings(const fs::path& folder) {
  std::vector<std::string> warnings;
  for (const RequiredFile& file : kRequiredFiles) {
    const std::string problem = FileProblem(folder, file.name);
    if (problem.empty()) continue;
    warnings.push_back(problem + ": the show will stop at " +
                       std::string(file.stops));
  }
  return warnings;
}

std::optional<std::string> PassedOverWarning(const DataFolder& data) {
  if (data.passed_over.empty() || data.tried.empty()) return std::nullopt;
  // --data . alone would stop at once, at the missing tree picture.
  return "the current folder " + data.tried.front().string() + " holds " +
         ListNames(data.passed_over) + " but not TREEPIC.IMG, so " +
         data.folder.string() +
         " plays instead; --data . plays the current folder once it holds "
         "TREEPIC.IMG too (yule-convert greeting makes all five)";
}

void WarnOfDataFolder(std::string_view program, const DataFolder& data,
                      std::ostream& err) {
  if (std::optional<std::string> warning = PassedOverWarning(data)) {
    PrintLine(err, program, "warning: " + *warning);
  }
  WarnOfMissingFiles(program, data.folder, err);
}

void WarnOfMissingFiles(std::string_view program, const fs::path& folder,
                        std::ostream& err) {
  for (const std::string& warning : MissingFileWarnings(folder)) {
    PrintLine(err, program, "warning: " + warning);
  }
}

}  // namespace yule
