#ifndef YULE_CONVERT_GREETING_H_
#define YULE_CONVERT_GREETING_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/font_converter.h"
#include "convert/picture_converter.h"

namespace yule::convert {

struct GreetingOptions {
  std::filesystem::path picture;
  std::optional<std::filesystem::path> letter;
  std::optional<std::filesystem::path> finale;
  std::optional<std::filesystem::path> texture;
  std::optional<std::filesystem::path> font;
  PictureOptions picture_options;
  FontOptions font_options;
  // Where the show's own files come from for what is not given.
  std::filesystem::path own_data;
  // Called after each file is converted; it may throw to stop.
  std::function<void()> stop_check;
};

// A whole greeting folder: the five files the show reads, converted from
// what is given and copied from the show's own for the rest. Every file is
// converted before the first is written; a new folder appears whole, and
// in a folder that exists each file is replaced whole.
class Greeting {
 public:
  struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };

  explicit Greeting(GreetingOptions options) : options_(std::move(options)) {}

  std::vector<File> Build(Report& report) const;
  static void WriteFolder(const std::filesystem::path& folder,
                          const std::vector<File>& files);

 private:
  void AddOwn(const std::string& name, bool optional, std::vector<File>& files,
              Report& report) const;

  GreetingOptions options_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_GREETING_H_
