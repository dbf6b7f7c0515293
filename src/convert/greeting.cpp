#include "convert/greeting.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "convert/file_io.h"
#include "convert/text_converter.h"
#include "convert/texture_converter.h"
#include "host/stop_cleanup.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxOwnFile = std::size_t{1} << 20;

// Writes the files into a new folder beside `folder` and renames it into
// place; on failure the new folder goes again.
void WriteNewFolder(const std::filesystem::path& folder,
                    const std::vector<Greeting::File>& files) {
  std::filesystem::path parent = folder.parent_path();
  if (parent.empty()) parent = ".";
  std::string staging =
      (parent / ("." + folder.filename().string() + ".partial-XXXXXX"))
          .string();
  if (::mkdtemp(staging.data()) == nullptr)
    throw ConvertError(kExitCantCreat, "cannot make " + folder.string() + ": " +
                                           std::strerror(errno));
  const RemovedOnStop removal(staging, RemovedOnStop::Kind::kFolder);
  std::error_code ignored;
  try {
    std::filesystem::permissions(staging,
                                 std::filesystem::perms::owner_all |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_read |
                                     std::filesystem::perms::others_exec);
    for (const Greeting::File& file : files)
      WriteFileAtomically(std::filesystem::path(staging) / file.name,
                          file.bytes);
    std::filesystem::rename(staging, folder);
  } catch (const std::filesystem::filesystem_error& error) {
    std::filesystem::remove_all(staging, ignored);
    throw ConvertError(kExitCantCreat, "cannot make " + folder.string() + ": " +
                                           error.code().message());
  } catch (...) {
    std::filesystem::remove_all(staging, ignored);
    throw;
  }
}

}  // namespace

std::vector<Greeting::File> Greeting::Build(Report& report) const {
  const auto converted = [this] {
    if (options_.stop_check) options_.stop_check();
  };
  std::vector<File> files;
  files.push_back({"TREEPIC.IMG", PictureConverter(options_.picture_options)
                                      .Convert(options_.picture, report)});
  converted();
  if (options_.texture) {
    files.push_back(
        {"EARTH3.IMG", TextureConverter(options_.picture_options.dither)
                           .Convert(*options_.texture, report)});
  } else {
    AddOwn("EARTH3.IMG", false, files, report);
  }
  converted();
  if (options_.font) {
    files.push_back(
        {"medieval.fnt", FontFileBytes(FontConverter(options_.font_options)
                                           .Convert(*options_.font, report))});
  } else {
    AddOwn("medieval.fnt", true, files, report);
  }
  converted();
  if (options_.letter) {
    TextOptions letter{TextConverter::kLetterWidth, true,
                       TextConverter::kLetterLines};
    files.push_back({"LETTER.TXT",
                     TextConverter(letter).Convert(*options_.letter, report)});
  } else {
    AddOwn("LETTER.TXT", false, files, report);
  }
  converted();
  if (options_.finale) {
    TextOptions finale{TextConverter::kFinaleWidth, false, 0};
    files.push_back({"FINALE.TXT",
                     TextConverter(finale).Convert(*options_.finale, report)});
  } else {
    AddOwn("FINALE.TXT", false, files, report);
  }
  converted();
  return files;
}

void Greeting::AddOwn(const std::string& name, bool optional,
                      std::vector<File>& files, Report& report) const {
  const std::filesystem::path path = options_.own_data / name;
  std::error_code error;
  if (optional && !std::filesystem::exists(path, error)) return;
  try {
    files.push_back({name, ReadInputFile(path, kMaxOwnFile)});
  } catch (const ConvertError& failure) {
    throw ConvertError(kExitNoInput,
                       std::string(failure.what()) +
                           " (the show's own file; --data names their folder)");
  }
  report.notes.push_back(name + ": the show's own");
}

void Greeting::WriteFolder(const std::filesystem::path& folder,
                           const std::vector<File>& files) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(folder, error);
  if (!std::filesystem::exists(status)) {
    WriteNewFolder(folder, files);
    return;
  }
  if (!std::filesystem::is_directory(folder, error))
    throw ConvertError(kExitCantCreat,
                       folder.string() + " exists and is not a folder");
  // Every name is checked first, so that one that cannot be replaced stops
  // the greeting before any file of it is written.
  for (const File& file : files) {
    if (std::filesystem::is_directory(folder / file.name, error))
      throw ConvertError(
          kExitCantCreat,
          "cannot write " + (folder / file.name).string() + ": it is a folder");
  }
  for (const File& file : files)
    WriteFileAtomically(folder / file.name, file.bytes);
}

}  // namespace yule::convert
