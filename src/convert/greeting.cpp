#include "convert/greeting.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "convert/file_io.h"
#include "convert/text_converter.h"
#include "convert/texture_converter.h"
#include "convert/titles_converter.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxOwnFile = std::size_t{1} << 20;
constexpr const char* kFileNames[] = {"TREEPIC.IMG",  "EARTH3.IMG",
                                      "medieval.fnt", "LETTER.TXT",
                                      "FINALE.TXT",   "TITLES.TXT"};

[[noreturn]] void CannotMake(const std::filesystem::path& folder,
                             const std::string& why) {
  throw ConvertError(kExitCantCreat,
                     "cannot make " + folder.string() + ": " + why);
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
  // The show's own titles are its built-in ones: TITLES.TXT only if given.
  if (options_.titles) {
    files.push_back({"TITLES.TXT", ConvertTitles(*options_.titles, report)});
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

GreetingFolder::GreetingFolder(std::filesystem::path folder)
    : folder_(std::move(folder)) {
  const OutputTarget target = InspectOutput(folder_);
  if (!target.refusal.empty()) CannotMake(folder_, target.refusal);
  if (target.kind == OutputTarget::Kind::kFolder) {
    for (const char* name : kFileNames)
      staged_.emplace_back(name, std::make_unique<StagedFile>(folder_ / name));
    return;
  }
  if (target.kind != OutputTarget::Kind::kNew)
    CannotMake(folder_, "it exists and is not a folder");
  std::filesystem::path parent = folder_.parent_path();
  if (parent.empty()) parent = ".";
  std::string staging = (parent / ".yule-XXXXXX").string();
  if (::mkdtemp(staging.data()) == nullptr)
    CannotMake(folder_, std::strerror(errno));
  // mkdtemp makes the folder private; give it the mode a new one gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(staging.c_str(), 0777 & ~mask);
  staging_ = staging;
  removal_.Track(staging_, RemovedOnStop::Kind::kFolder);
}

GreetingFolder::~GreetingFolder() {
  std::error_code ignored;
  if (!staging_.empty()) std::filesystem::remove_all(staging_, ignored);
}

void GreetingFolder::Commit(const std::vector<Greeting::File>& files) {
  if (!staging_.empty()) {
    CommitNew(files);
    return;
  }
  for (const Greeting::File& file : files) {
    for (auto& [name, staged] : staged_) {
      if (name == file.name) staged->Commit(file.bytes);
    }
  }
}

void GreetingFolder::CommitNew(const std::vector<Greeting::File>& files) {
  for (const Greeting::File& file : files) {
    if (!WriteNewFile(staging_ / file.name, file.bytes))
      CannotMake(folder_, file.name + ": " + std::strerror(errno));
  }
  // Only an empty folder that appeared meanwhile is renamed over.
  if (::rename(staging_.c_str(), folder_.c_str()) != 0)
    CannotMake(folder_, std::strerror(errno));
  staging_.clear();
  removal_.Release();
}

}  // namespace yule::convert
