#include "convert/greeting.h"

#include <algorithm>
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

[[noreturn]] void CannotMake(const std::filesystem::path& folder,
                             const std::string& why) {
  throw ConvertError(kExitCantCreat,
                     "cannot make " + folder.string() + ": " + why);
}

std::optional<GivenText> ReadGiven(
    const std::optional<std::filesystem::path>& source) {
  if (!source) return std::nullopt;
  return GivenText{TextConverter::ReadSource(*source), source->string()};
}

}  // namespace

void Greeting::Plan(const std::filesystem::path& folder, Report& report) {
  letter_ = ReadGiven(options_.letter);
  titles_ = ReadGiven(options_.titles);
  finale_ = ReadGiven(options_.finale);
  // --font is drawn to suit the letter's and the titles' characters.
  options_.font_options.used = LetterCharacters(letter_, titles_);
  options_.font_options.look = ShowFontLook(options_.own_data);
  const FontSources sources{options_.font, options_.font_options, folder,
                            options_.own_data, options_.allow_missing};
  letter_font_ = PlanLetterFont(letter_, titles_, sources, report);
  finale_font_ = PlanFinaleFont(finale_, sources, report);
}

std::vector<Greeting::Part> Greeting::Parts() const {
  const GreetingOptions& o = options_;
  const auto given = [](const auto& source, Conversion convert) {
    return source ? std::move(convert) : Conversion();
  };
  return {
      {"TREEPIC.IMG",
       given(
           o.picture,
           [&o](Report& r) {
             return PictureConverter(o.picture_options).Convert(*o.picture, r);
           }),
       Part::Own::kNeeded},
      {"EARTH3.IMG",
       given(o.texture,
             [&o](Report& r) {
               return TextureConverter(o.picture_options.dither)
                   .Convert(*o.texture, r);
             }),
       Part::Own::kNeeded},
      {"medieval.fnt", FontConversion(), Part::Own::kOptional},
      {"LETTER.TXT",
       given(o.letter,
             [this](Report& r) {
               return TextConverter(TextConverter::kLetter, letter_font_.cells)
                   .ConvertBytes(letter_->bytes, letter_->name, r);
             }),
       Part::Own::kNeeded},
      {"FINALE.TXT",
       given(o.finale,
             [this](Report& r) {
               return TextConverter(TextConverter::kFinale, finale_font_.cells)
                   .ConvertBytes(finale_->bytes, finale_->name, r);
             }),
       Part::Own::kNeeded},
      // The ROM font draws the closing text when there is none.
      {"FINALE.FNT",
       finale_font_.file.empty()
           ? Conversion()
           : [this](Report&) { return finale_font_.file; },
       Part::Own::kNone},
      // The show's own titles are its built-in ones: TITLES.TXT only if given.
      {"TITLES.TXT",
       given(o.titles,
             [this](Report& r) {
               return ConvertTitlesBytes(titles_->bytes, titles_->name, r,
                                         letter_font_.cells)
                   .bytes;
             }),
       Part::Own::kNone},
  };
}

Greeting::Conversion Greeting::FontConversion() const {
  if (!letter_font_.file.empty())
    return [this](Report&) { return letter_font_.file; };
  if (!options_.font) return {};
  return [this](Report& r) {
    return FontFileBytes(
        FontConverter(options_.font_options).Convert(*options_.font, r));
  };
}

std::vector<Greeting::File> Greeting::Build(
    const std::vector<std::string>& kept, Report& report) const {
  std::vector<File> files;
  for (const Part& part : Parts()) {
    if (part.convert) {
      files.push_back({part.name, part.convert(report)});
    } else if (std::find(kept.begin(), kept.end(), part.name) != kept.end()) {
      report.notes.push_back(part.name + ": kept as it was");
    } else {
      AddOwn(part, files, report);
    }
    if (options_.stop_check) options_.stop_check();
  }
  return files;
}

std::vector<std::filesystem::path> Greeting::Inputs() const {
  std::vector<std::filesystem::path> inputs;
  for (const auto& given :
       {options_.picture, options_.texture, options_.font, options_.letter,
        options_.finale, options_.titles}) {
    if (given) inputs.push_back(*given);
  }
  return inputs;
}

std::vector<std::filesystem::path> Greeting::Outputs(
    const std::filesystem::path& folder) const {
  // A file not given is kept, or filled from the show's own where it is
  // missing: only a given one can replace a file that is already there.
  // Known before the texts are read: a text given may need its font.
  std::vector<std::filesystem::path> outputs = {folder};
  for (const Part& part : Parts()) {
    const bool font_of_a_text =
        (part.name == "medieval.fnt" && (options_.letter || options_.titles)) ||
        (part.name == "FINALE.FNT" && options_.finale);
    if (part.convert || font_of_a_text) outputs.push_back(folder / part.name);
  }
  return outputs;
}

void Greeting::AddOwn(const Part& part, std::vector<File>& files,
                      Report& report) const {
  if (part.own == Part::Own::kNone) return;
  const std::filesystem::path path = options_.own_data / part.name;
  std::error_code error;
  if (part.own == Part::Own::kOptional && !std::filesystem::exists(path, error))
    return;
  try {
    files.push_back({part.name, ReadInputFile(path, kMaxOwnFile)});
  } catch (const ConvertError& failure) {
    throw ConvertError(kExitNoInput,
                       std::string(failure.what()) +
                           " (the show's own file; --data names their folder)");
  }
  report.notes.push_back(part.name + ": the show's own");
}

GreetingFolder::GreetingFolder(std::filesystem::path folder,
                               const Greeting& greeting)
    : stage_(std::move(folder)) {
  const OutputTarget::Kind kind = stage_.target().kind;
  if (kind == OutputTarget::Kind::kFolder) {
    for (const Greeting::Part& part : greeting.Parts()) {
      const std::filesystem::path path = stage_.name() / part.name;
      std::error_code error;
      if (!part.convert && std::filesystem::is_regular_file(path, error)) {
        kept_.push_back(part.name);
      } else {
        staged_.emplace_back(part.name, std::make_unique<StagedFile>(path));
      }
    }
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
    if (const std::string why =
            WriteNewFile(stage_.temporary() / file.name, file.bytes);
        !why.empty()) {
      CannotMake(stage_.name(), file.name + ": " + why);
    }
  }
  // Only an empty folder that appeared meanwhile is renamed over.
  if (!stage_.CommitFolder()) CannotMake(stage_.name(), std::strerror(errno));
}

}  // namespace yule::convert
