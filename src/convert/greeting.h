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
#include "convert/picture_converter.h"
#include "process/staged_temporary.h"

namespace yule::convert {

struct GreetingOptions {
  std::filesystem::path picture;
  std::optional<std::filesystem::path> letter;
  std::optional<std::filesystem::path> finale;
  std::optional<std::filesystem::path> texture;
  std::optional<std::filesystem::path> font;
  std::optional<std::filesystem::path> titles;
  PictureOptions picture_options;
  FontOptions font_options;
  // Where the show's own files come from for what is not given.
  std::filesystem::path own_data;
  // Called after each file is converted; it may throw to stop.
  std::function<void()> stop_check;
};

// A whole greeting folder: the five files the show reads (and TITLES.TXT
// when titles are given), converted from
// what is given and copied from the show's own for the rest.
class Greeting {
 public:
  struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };

  explicit Greeting(GreetingOptions options) : options_(std::move(options)) {}

  std::vector<File> Build(Report& report) const;

 private:
  void AddOwn(const std::string& name, bool optional, std::vector<File>& files,
              Report& report) const;

  GreetingOptions options_;
};

// Where a greeting goes, made ready before any file is converted, so that
// a folder that cannot be written stops it before the work. A new folder
// is staged (StagedTemporary) and appears whole at the commit; in a folder that
// exists each of the files is staged beside its old one, and each is replaced
// whole. Failures throw ConvertError(kExitCantCreat).
class GreetingFolder {
 public:
  explicit GreetingFolder(std::filesystem::path folder);
  GreetingFolder(const GreetingFolder&) = delete;
  GreetingFolder& operator=(const GreetingFolder&) = delete;

  void Commit(const std::vector<Greeting::File>& files);
  // Once committed, the files' warnings (StagedFile::Warning).
  std::vector<std::string> Warnings() const;

 private:
  void CommitNew(const std::vector<Greeting::File>& files);

  // A new folder's staging folder; none made for a folder that exists.
  StagedTemporary stage_;
  // A folder that exists: the files it may get, by name.
  std::vector<std::pair<std::string, std::unique_ptr<StagedFile>>> staged_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_GREETING_H_
