#include "convert/greeting.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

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
    : stage_(std::move(folder)) {
  const OutputTarget::Kind kind = stage_.target().kind;
  if (kind == OutputTarget::Kind::kFolder) {
    for (const char* name : kFileNames)
      staged_.emplace_back(name,
                           std::make_unique<StagedFile>(stage_.name() / name));
    return;
  }
  if (kind != OutputTarget::Kind::kNew)
    CannotMake(stage_.name(), "it exists and is not a folder");
  if (const std::string why = stage_.MakeFolder(); !why.empty())
    CannotMake(stage_.name(), why);
}

void GreetingFolder::Commit(const std::vector<Greeting::File>& files) {
  if (!stage_.temporary().empty()) {
    CommitNew(files);
    return;
  }
  for (const Greeting::File& file : files) {
    for (auto& [name, staged] : staged_) {
      if (name == file.name) staged->Commit(file.bytes);
    }
  }
}

std::vector<std::string> GreetingFolder::Warnings() const {
  std::vector<std::string> warnings;
  for (const auto& [name, staged] : staged_) {
    if (std::string warning = staged->Warning(); !warning.empty())
      warnings.push_back(std::move(warning));
  }
  return warnings;
}

void GreetingFolder::CommitNew(const std::vector<Greeting::File>& files) {
  for (const Greeting::File& file : files) {
    if (!WriteNewFile(stage_.temporary() / file.name, file.bytes))
      CannotMake(stage_.name(), file.name + ": " + std::strerror(errno));
  }
  // Only an empty folder that appeared meanwhile is renamed over.
  if (!stage_.CommitFolder()) CannotMake(stage_.name(), std::strerror(errno));
}

}  // namespace yule::convert
