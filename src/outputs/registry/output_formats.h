#ifndef YULE_OUTPUTS_REGISTRY_OUTPUT_FORMATS_H_
#define YULE_OUTPUTS_REGISTRY_OUTPUT_FORMATS_H_

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "outputs/frame_sink.h"
#include "platform/types.h"

namespace yule {

// What a format needs before anything is written.
enum class OutputNeed {
  kNothing,
  kVideoLibraries,  // loaded by LoadWhatItNeeds
  kBrowserPlayer,   // the page's player, which a build with emscripten makes
};

// What a recording's sink is made with.
struct SinkSettings {
  Nanos origin = 0;  // the start of the rendered range
  int scale = 2;     // output pixels per emulated pixel
  bool loop = false;
  int fps = 0;  // 0: the display's own rate
};

// One thing a render can write.
struct OutputFormat {
  // The output name it answers to: "*.EXT" (in any case) or "DIR/".
  std::string_view pattern;
  // What messages call it: "a GIF output", "not a page".
  std::string_view noun;
  // Its line in --help; lines after a '\n' go under the first.
  std::string_view help;
  OutputNeed need = OutputNeed::kNothing;
  // The options it honours.
  bool loops = false;      // --loop
  bool takes_fps = false;  // --fps
  bool scaled = false;     // --scale
  // Makes the sink a recording writes to `path`; null for a format that
  // plays the show itself instead of recording it (the page).
  std::unique_ptr<FrameSink> (*make_sink)(const std::filesystem::path& path,
                                          const SinkSettings& settings) =
      nullptr;

  bool folder() const { return pattern.ends_with('/'); }
  bool records() const { return make_sink != nullptr; }
};

// Every format, in the order --help lists them.
std::span<const OutputFormat> OutputFormats();

// The format an output name asks for, and the path to write: the format of
// its extension, else a folder for a name that ends in '/' or names one
// (without its trailing slashes); a folder named like a file (out.gif)
// still asks for the file, for the caller to refuse. A null format when
// none answers.
struct OutputChoice {
  const OutputFormat* format = nullptr;
  std::filesystem::path path;
};
OutputChoice ChooseOutputFormat(const std::string& name);

// Loads what `format` needs ahead: the video libraries.
void LoadWhatItNeeds(const OutputFormat& format);

// The nouns of the formats that honour `option`: "GIF or video".
std::string OutputNouns(bool OutputFormat::*option);
// Their extensions: ".mp4, .webm".
std::string OutputExtensions(bool OutputFormat::*option);
// The names an output may have: ".gif, .mp4 or .html, or be a folder
// (DIR/)".
std::string AcceptedOutputNames();
// --help's lines for the outputs; formats with the same help share a line.
std::string OutputHelp();

}  // namespace yule

#endif  // YULE_OUTPUTS_REGISTRY_OUTPUT_FORMATS_H_
