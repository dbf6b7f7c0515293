/*
 * Holds one constexpr table row for each output format, and the other functions are walks over
 * that table. ChooseOutputFormat turns the name a user gave into a row and a path, LoadWhatItNeeds
 * loads what that row depends on, and the row's make_sink builds the sink that writes the
 * recording. The help and message texts are put together from the same rows, so a new row shows up
 * in them without further code. Row order matters to the help, which merges neighbouring rows that
 * share a text.
 */
#include "outputs/registry/output_formats.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "frame/frame_image.h"
#include "outputs/gif/gif_sink.h"
#include "outputs/png_folder/png_dir_sink.h"
#include "outputs/video/av_library.h"
#include "outputs/video/video_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FrameSink> MakeGif(const fs::path& path,
                                   const SinkSettings& settings) {
  return std::make_unique<GifSink>(
      path, GifSink::Options{settings.origin, OutputSize(settings.scale),
                             settings.loop});
}

// The format is a template argument because make_sink is a plain function pointer and cannot carry
// a captured value; each instance is a function of its own to point at.
template <VideoSink::Format kFormat>
std::unique_ptr<FrameSink> MakeVideo(const fs::path& path,
                                     const SinkSettings& settings) {
  return std::make_unique<VideoSink>(
      path,
      VideoSink::Options{kFormat, OutputSize(settings.scale), settings.fps});
}

// The settings go unused, which is why the DIR/ row leaves loops, takes_fps and scaled false.
std::unique_ptr<FrameSink> MakePngFolder(const fs::path& path,
                                         const SinkSettings&) {
  return std::make_unique<PngDirSink>(path);
}

// OutputHelp compares this text to put NAME.mp4 and NAME.webm on one line, so the rows that use it
// have to stay next to each other.
constexpr std::string_view kVideoHelp = "an H.264 or VP9 video";

// One row a format: a new one is a folder of outputs/ and a row here.
constexpr OutputFormat kFormats[] = {
    {.pattern = "*.gif",
     .noun = "GIF",
     .help = "an animated GIF",
     .loops = true,
     .scaled = true,
     .make_sink = MakeGif},
    {.pattern = "*.mp4",
     .noun = "video",
     .help = kVideoHelp,
     .need = OutputNeed::kVideoLibraries,
     .takes_fps = true,
     .scaled = true,
     .make_sink = MakeVideo<VideoSink::Format::kMp4>},
    {.pattern = "*.webm",
     .noun = "video",
     .help = kVideoHelp,
     .need = OutputNeed::kVideoLibraries,
     .takes_fps = true,
     .scaled = true,
     .make_sink = MakeVideo<VideoSink::Format::kWebm>},
    {.pattern = "DIR/",
     .noun = "PNG frames",
     .help = "one PNG a distinct frame, and frames.tsv",
     .make_sink = MakePngFolder},
    // yule-render fills the browser player with the show's files.
    {.pattern = "*.html",
     .noun = "page",
     .help = "one page that plays the show in a browser, with the\n"
             "show's files in it",
     .need = OutputNeed::kBrowserPlayer},
};

// The extension a "*.EXT" pattern asks for: ".EXT".
std::string_view Extension(const OutputFormat& format) {
  // Drops just the '*', so it makes sense for file patterns alone: DIR/ would give IR/. Callers
  // test folder() first.
  return format.pattern.substr(1);
}

// The name --help gives it: NAME.EXT, DIR/.
std::string HelpName(const OutputFormat& format) {
  if (format.folder()) return std::string(format.pattern);
  return "NAME" + std::string(Extension(format));
}

// A name such as a.b.GIF gives .gif. A name that is nothing but .gif has no extension by the rules
// of std::filesystem, so it matches no file format.
std::string LowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    // tolower is undefined for negative values, which a plain char holds for bytes above 127 where
    // char is signed; hence the cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension;
}

// `names` and their help as the options' lines are laid out: the help
// from the 20th column, or two spaces after longer names.
std::string HelpEntry(std::string names, std::string_view text) {
  // Two spaces of indent and 17 characters of names put the help at column 20.
  constexpr std::size_t kColumn = 17;
  // DIR/ is padded to 17, while the 19 characters of "NAME.mp4, NAME.webm" grow to 21.
  names.resize(std::max(kColumn, names.size() + 2), ' ');
  std::string entry;
  for (std::size_t end; (end = text.find('\n')) != text.npos;) {
    entry += "  " + names + std::string(text.substr(0, end)) + "\n";
    // Later lines start with blanks in place of the names, at column 20 even when the names ran
    // past it.
    names.assign(kColumn, ' ');
    text.remove_prefix(end + 1);
  }
  return entry + "  " + names + std::string(text) + "\n";
}

// The words joined as people list them: A, B or C.
std::string ListWithOr(const std::vector<std::string_view>& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
    list += words[i];
  }
  return list;
}

}  // namespace

std::span<const OutputFormat> OutputFormats() { return kFormats; }

OutputChoice ChooseOutputFormat(const std::string& name) {
  const std::string extension = LowerExtension(name);
  // A trailing slash asks for a folder whatever comes before it: out.gif/ skips the file formats
  // and reaches the DIR/ row.
  if (!name.ends_with('/')) {
    for (const OutputFormat& format : kFormats) {
      if (!format.folder() && Extension(format) == extension) {
        return {&format, name};
      }
    }
  }
  // With an error code, a name that cannot be examined counts as no folder instead of throwing. A
  // new folder therefore has to be given with its slash: frames that does not exist yet gets a
  // null format.
  std::error_code ec;
  if (!name.ends_with('/') && !fs::is_directory(name, ec))
    return {nullptr, name};
  // A trailing slash would make filename() empty and parent_path() the folder itself. frames//
  // becomes frames, but the last character stays, so that / does not turn into an empty path.
  std::string path = name;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (const OutputFormat& format : kFormats) {
    if (format.folder()) return {&format, path};
  }
  return {nullptr, path};
}

void LoadWhatItNeeds(const OutputFormat& format) {
  if (format.need == OutputNeed::kVideoLibraries) {
    // The object is gone at once, but OpenShared keeps the libraries loaded, so a later AvLibrary
    // finds them in memory. What is missing throws here.
    const AvLibrary loaded_ahead;
  }
}

// The member pointer picks the flag to test: with &OutputFormat::scaled the GIF, MP4 and WebM rows
// give "GIF or video", since a noun already listed is not repeated.
std::string OutputNouns(bool OutputFormat::*option) {
  std::vector<std::string_view> nouns;
  for (const OutputFormat& format : kFormats) {
    if ((format.*option) &&
        std::find(nouns.begin(), nouns.end(), format.noun) == nouns.end()) {
      nouns.push_back(format.noun);
    }
  }
  return ListWithOr(nouns);
}

std::string OutputExtensions(bool OutputFormat::*option) {
  std::string list;
  for (const OutputFormat& format : kFormats) {
    // A folder has no extension to name, even if it honours the option.
    if (!(format.*option) || format.folder()) continue;
    list += (list.empty() ? "" : ", ") + std::string(Extension(format));
  }
  return list;
}

// Folders are gathered apart and put last, wherever their row stands in the table.
std::string AcceptedOutputNames() {
  std::vector<std::string_view> extensions;
  std::string folders;
  for (const OutputFormat& format : kFormats) {
    if (format.folder()) {
      folders += ", or be a folder (" + std::string(format.pattern) + ")";
    } else {
      extensions.push_back(Extension(format));
    }
  }
  return ListWithOr(extensions) + folders;
}

std::string OutputHelp() {
  std::string help;
  for (std::size_t i = 0; i < std::size(kFormats);) {
    std::string names = HelpName(kFormats[i]);
    std::size_t next = i + 1;
    // Takes in the following rows while their help is equal: from the *.mp4 row at index 1, next
    // passes *.webm and stops at 3, where the outer loop goes on.
    for (;
         next < std::size(kFormats) && kFormats[next].help == kFormats[i].help;
         ++next) {
      names += ", " + HelpName(kFormats[next]);
    }
    help += HelpEntry(names, kFormats[i].help);
    i = next;
  }
  return help;
}

}  // namespace yule
