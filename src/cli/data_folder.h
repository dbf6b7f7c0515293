#ifndef YULE_CLI_DATA_FOLDER_H_
#define YULE_CLI_DATA_FOLDER_H_

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace yule {

// Where a front end may find the show's files, in the order it looks.
struct DataPlaces {
  // The current folder: used when it holds TREEPIC.IMG.
  std::filesystem::path current;
  // share/yule beside the executable's bin/ or games/, so a moved install
  // still finds its own files.
  std::optional<std::filesystem::path> installed;
  // The source tree's data/, for a build that was never installed.
  std::optional<std::filesystem::path> source;
  // The browser build's site folder that such a build was given.
  std::optional<std::filesystem::path> source_web_player;
};

// The file in a build tree's top folder that names its source's data/ and
// its browser player's folder, a line each.
inline constexpr std::string_view kBuildTreeFile = "yule-build-tree.txt";

// The places of this process: its current folder and its executable.
DataPlaces DefaultDataPlaces();

// The folder the show reads its files from, and how it was chosen.
struct DataFolder {
  std::filesystem::path folder;
  // The folders looked at, in order; empty when the folder was given.
  std::vector<std::filesystem::path> tried;
  // The show's files that the current folder holds when it was passed over
  // for want of TREEPIC.IMG.
  std::vector<std::string> passed_over;
};

// The first of: the current folder if it holds TREEPIC.IMG, the installed
// folder, the source tree's folder (each if it exists); else the current
// folder.
DataFolder FindDataFolder(const DataPlaces& places);

// The given folder, or the one found when `given` is empty.
DataFolder ChooseDataFolder(const std::filesystem::path& given);

// The line a front end adds after a run-time error of a file: which folder
// was read and which were tried. Without a newline.
std::string DescribeDataFolder(const DataFolder& data);

// Every file the show may read in `folder`, the optional ones included.
std::vector<std::filesystem::path> ShowFiles(
    const std::filesystem::path& folder);

// True for an exit code that reports a failed file.
bool IsFileError(int exit_code);

// One warning line for each required file that the show cannot read in
// `folder` (missing, not a regular file, unreadable), saying why and naming
// the scene that will stop on it; none when all are there.
std::vector<std::string> MissingFileWarnings(
    const std::filesystem::path& folder);

// One line when the current folder holds some of the show's files but was
// passed over for another: which it holds, which folder plays instead, and
// how --data . plays it. Without a newline.
std::optional<std::string> PassedOverWarning(const DataFolder& data);

// The warnings, each as "PROGRAM: warning: ...", on `err`: the passed-over
// folder's, then one for each missing file.
void WarnOfDataFolder(std::string_view program, const DataFolder& data,
                      std::ostream& err);

// The warnings, each as "PROGRAM: warning: ...", on `err`.
void WarnOfMissingFiles(std::string_view program,
                        const std::filesystem::path& folder, std::ostream& err);

}  // namespace yule

#endif  // YULE_CLI_DATA_FOLDER_H_
