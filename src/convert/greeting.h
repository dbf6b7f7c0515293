#ifndef YULE_CONVERT_GREETING_H_
#define YULE_CONVERT_GREETING_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/convert_error.h"
#include "convert/file_io.h"
#include "convert/font_converter.h"
#include "convert/greeting_fonts.h"
#include "convert/picture_converter.h"
#include "process/staged_temporary.h"

namespace yule::convert {

struct GreetingOptions {
  std::optional<std::filesystem::path> picture;
  std::optional<std::filesystem::path> letter;
  std::optional<std::filesystem::path> finale;
  std::optional<std::filesystem::path> texture;
  std::optional<std::filesystem::path> font;
  std::optional<std::filesystem::path> titles;
  PictureOptions picture_options;
  FontOptions font_options;
  // A character no font draws is written as its nearest.
  bool allow_missing = false;
  // Where the show's own files come from for what is not given.
  std::filesystem::path own_data;
  // Called after each file is converted; it may throw to stop.
  std::function<void()> stop_check;
};

// A whole greeting folder: the five files the show reads (and TITLES.TXT
// when titles are given), converted from what is given and, for the rest,
// kept where the folder holds them already, else copied from the show's own.
// Characters of the texts that code page 437 lacks get cells of their own
// in the font that draws them (PlanLetterFont, PlanFinaleFont), which is
// then written too.
class Greeting {
 public:
  struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };

  explicit Greeting(GreetingOptions options) : options_(std::move(options)) {}

  // Reads the given texts and plans their cells for the greeting going to
  // `folder`; before Parts, Build and GreetingFolder. Throws ConvertError as
  // the conversions do.
  void Plan(const std::filesystem::path& folder, Report& report);

  using Conversion = std::function<std::vector<std::uint8_t>(Report&)>;
  // One file: its name, its conversion when given, and what the show's own
  // folder has for it.
  struct Part {
    std::string name;
    Conversion convert;
    enum class Own { kNeeded, kOptional, kNone } own;
  };

  // The greeting's files, in the order they are made.
  std::vector<Part> Parts() const;
  // The files to write: those given, converted, and the show's own for
  // those neither given nor `kept` (a folder's, left as they are).
  std::vector<File> Build(const std::vector<std::string>& kept,
                          Report& report) const;
  // The files given to convert, and the names the greeting may replace:
  // the folder itself, the given files' names in it, and the font that
  // draws a given text.
  std::vector<std::filesystem::path> Inputs() const;
  std::vector<std::filesystem::path> Outputs(
      const std::filesystem::path& folder) const;

 private:
  void AddOwn(const Part& part, std::vector<File>& files, Report& report) const;
  // medieval.fnt's: the planned font, or --font's, or none.
  Conversion FontConversion() const;

  GreetingOptions options_;
  std::optional<GivenText> letter_;
  std::optional<GivenText> titles_;
  std::optional<GivenText> finale_;
  PlannedFont letter_font_;
  PlannedFont finale_font_;
};

// Where a greeting goes, made ready before any file is converted, so that
// a folder that cannot be written stops it before the work. A new folder
// is staged (StagedTemporary) and appears whole at the commit. In a folder
// that exists, the greeting's files the folder holds and the greeting does
// not give are kept; each of the others is staged beside its old one, and
// replaced whole. Failures throw ConvertError(kExitCantCreat).
class GreetingFolder {
 public:
  GreetingFolder(std::filesystem::path folder, const Greeting& greeting);
  GreetingFolder(const GreetingFolder&) = delete;
  GreetingFolder& operator=(const GreetingFolder&) = delete;

  // The greeting's files the folder holds that are left as they are.
  const std::vector<std::string>& kept() const { return kept_; }

  void Commit(const std::vector<Greeting::File>& files);
  // Once committed, the files' warnings (StagedFile::Warning).
  std::vector<std::string> Warnings() const;

 private:
  void CommitNew(const std::vector<Greeting::File>& files);

  // A new folder's staging folder; none made for a folder that exists.
  StagedTemporary stage_;
  // A folder that exists: the files it may get, by name.
  std::vector<std::pair<std::string, std::unique_ptr<StagedFile>>> staged_;
  std::vector<std::string> kept_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_GREETING_H_
