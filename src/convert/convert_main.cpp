#include "convert/convert_main.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>

#include "cli/data_folder.h"
#include "cli/nearest_word.h"
#include "convert/convert_error.h"
#include "convert/convert_help.h"
#include "convert/file_io.h"
#include "convert/font_converter.h"
#include "convert/font_look.h"
#include "convert/glyph_sheet.h"
#include "convert/greeting.h"
#include "convert/picture_converter.h"
#include "convert/text_converter.h"
#include "convert/texture_converter.h"
#include "convert/titles_converter.h"
#include "outputs/frame_sink.h"
#include "platform/folder_source.h"
#include "platform/halt.h"
#include "platform/memory_source.h"
#include "preview/preview_output.h"
#include "process/output_target.h"
#include "process/same_file.h"
#include "process/stop_signals.h"
#include "process/terminal_text.h"

namespace yule::convert {
namespace {

namespace fs = std::filesystem;

// Thrown between steps once a stop signal has come.
struct Stopped {
  // Nonzero, as CheckStop throws only for a raised signal. Signal 15 ends as exit code 143.
  int signal;
};

// Everything the verbs' options fill in.
struct Settings {
  fs::path in;
  fs::path out;
  bool no_dither = false;
  std::string focus;
  bool close = false;
  int width = 0;
  FontOptions font_options;
  fs::path sheet;
  fs::path preview;  // the contact sheet's PNG, or empty
  GreetingOptions greeting;
  const StopSignals* stop = nullptr;
  std::ostream* err = nullptr;  // for the show's own error line

  // Throws Stopped once a signal has come: the work so far is dropped and
  // nothing more is written.
  void CheckStop() const {
    if (stop != nullptr && stop->raised() != 0) throw Stopped{stop->raised()};
  }
};

// Accepts exactly two non-negative integers around a comma. For "410,220" the comma is at 3,
// used_x is 3 and used_y is 3, which equals 7 - 3 - 1. For "410,220px" used_y is still 3 but 5
// characters follow the comma, so the text is refused.
std::optional<FocusPoint> ParseFocus(const std::string& text) {
  if (text.empty()) return std::nullopt;
  FocusPoint point;
  std::size_t comma = text.find(',');
  try {
    std::size_t used_x = 0;
    std::size_t used_y = 0;
    point.x = std::stoi(text.substr(0, comma), &used_x);
    // Without a comma, npos + 1 wraps to 0 and the whole text is parsed again; the test for npos
    // below then rejects it.
    point.y = std::stoi(text.substr(comma + 1), &used_y);
    if (comma != std::string::npos && used_x == comma &&
        used_y == text.size() - comma - 1 && point.x >= 0 && point.y >= 0)
      return point;
  } catch (const std::exception&) {
  }
  // Reached both by numbers that fail the test and by std::stoi throwing on text that is no number
  // or does not fit an int.
  throw ConvertError(kExitUsage,
                     "--focus wants X,Y in the source picture's "
                     "pixels, not " +
                         text);
}

// The show's own files: the installed ones, or the source tree's for a
// build that was never installed. The current folder is not looked at: it
// may be a greeting of someone else's.
fs::path DefaultOwnData() {
  const DataPlaces places = DefaultDataPlaces();
  std::error_code error;
  // The installed folder wins over the source tree, and a folder counts only if it holds
  // LETTER.TXT. The error_code overload makes an unreadable path count as absent instead of
  // throwing.
  for (const auto& place : {places.installed, places.source}) {
    if (place && fs::exists(*place / "LETTER.TXT", error)) return *place;
  }
  // Neither place has the file. A path is still returned, so the failure comes later, when the
  // show's files are needed.
  return places.installed.value_or("share/yule");
}

// A warning, if there is one, for the report.
void Warn(const std::string& warning, Report& report) {
  if (!warning.empty()) report.warnings.push_back(warning);
}

// The report: false when its notes could not be written.
bool Say(std::ostream& out, std::ostream& err, const Report& report) {
  for (const std::string& warning : report.warnings) {
    PrintLine(err, "yule-convert", "warning: " + warning);
  }
  std::string notes;
  for (const std::string& note : report.notes) {
    // The line break is added after escaping, so that it stays a real one.
    notes += EscapeForTerminal(note) + "\n";
  }
  // With no notes nothing is written, and that counts as success.
  return notes.empty() || WriteAndFlush(out, notes, "yule-convert", err);
}

// Refused before any work: writing an output would destroy an input.
void RefuseInputAsOutput(const std::vector<fs::path>& inputs,
                         const std::vector<fs::path>& outputs) {
  if (const std::optional<InputAsOutput> same =
          FindInputAsOutput(inputs, outputs)) {
    throw ConvertError(kExitUsage, DescribeInputAsOutput(*same));
  }
}

using Conversion = std::function<std::vector<std::uint8_t>()>;

// Two names of one file: the same file when both exist, else the same
// path once links in what exists are resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // With an error_code this returns false when the files do not exist, and the comparison of paths
  // below decides.
  if (fs::equivalent(a, b, ec)) return true;
  // Made absolute first, because weakly_canonical may leave a relative path relative when nothing
  // of it exists. "a.fnt" and its full path then compare equal.
  const fs::path resolved_a = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path resolved_b = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return resolved_a.lexically_normal() == resolved_b.lexically_normal();
}

// --preview's sheet, staged with the outputs, before the work; none
// without it. It is an output of its own, never the converted file.
std::optional<PreviewOutput> StagePreview(const Settings& s,
                                          const fs::path& output) {
  if (s.preview.empty()) return std::nullopt;
  if (SameFile(s.preview, output)) {
    throw ConvertError(kExitUsage, "--preview " + s.preview.string() +
                                       " names the output itself; give the "
                                       "sheet a name of its own");
  }
  try {
    return std::optional<PreviewOutput>(std::in_place, s.preview);
  } catch (const RenderError& error) {
    throw ConvertError(kExitCantCreat, error.message);
  }
}

// The contact sheet of the show played from `files`; a show that fails
// has said why on the error stream.
void WritePreview(const Settings& s, PreviewOutput& sheet,
                  const FileSource& files, Report& report) {
  s.CheckStop();
  int code = 0;
  try {
    code = sheet.Write(files, *s.err);
  } catch (const RenderError& error) {
    throw ConvertError(kExitCantCreat, error.message);
  } catch (const TimeLimitReached&) {
    throw ConvertError(kExitDataErr,
                       "the show was still running after 10 minutes of "
                       "emulated time");
  }
  if (code != 0) {
    throw ConvertError(kExitDataErr, "the show ended with exit code " +
                                         std::to_string(code) +
                                         ": no preview written");
  }
  Warn(sheet.Note(), report);
  report.notes.push_back("wrote " + s.preview.string() +
                         " (the contact sheet)");
}

// The show's own files, with `bytes` as its file `name`.
void AddOwnFiles(const fs::path& own_data, const std::string& name,
                 std::vector<std::uint8_t> bytes, MemorySource& files) {
  constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
  for (const fs::path& path : ShowFiles(own_data)) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;  // the show says so
    files.Add(path.filename().string(), ReadInputFile(path, kMaxFileBytes));
  }
  files.Add(name, std::move(bytes));
}

// The input and the output are told apart first, then the output is
// staged, so that one that cannot be written stops the
// conversion before it starts; a stop during the conversion leaves it.
// With --preview, the show's own files with the output as its file
// `show_name` make the contact sheet.
void ConvertInto(const Settings& s, const fs::path& path,
                 const std::string& show_name, const Conversion& convert,
                 Report& report) {
  RefuseInputAsOutput({s.in}, {path});
  RefuseInputAsOutput({s.in}, {s.preview});
  StagedFile out(path);
  std::optional<PreviewOutput> sheet = StagePreview(s, path);
  std::vector<std::uint8_t> bytes = convert();
  s.CheckStop();
  out.Commit(bytes);
  Warn(out.Warning(), report);
  report.notes.push_back("wrote " + path.string() + " (" +
                         std::to_string(bytes.size()) + " bytes)");
  if (!sheet) return;
  MemorySource files;
  AddOwnFiles(DefaultOwnData(), show_name, std::move(bytes), files);
  WritePreview(s, *sheet, files, report);
}

// A flag given twice is refused, as a repeated option is.
void AddNoDither(CLI::App& verb, Settings& s) {
  verb.add_flag("--no-dither", s.no_dither, "no Floyd-Steinberg dither")
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

CLI::Option* AddClose(CLI::App& verb, Settings& s) {
  return verb
      .add_flag("--close", s.close,
                "open on a close-up of the picture's most detailed part")
      ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

using Action = std::function<void(Report&)>;

void AddPreview(CLI::App& verb, Settings& s) {
  verb.add_option("--preview", s.preview,
                  "also write a contact sheet of the show with it");
}

CLI::App* AddVerb(CLI::App& app, const std::string& name,
                  const std::string& what, const std::string& out_name,
                  Settings& s) {
  CLI::App* verb = app.add_subcommand(name, what);
  verb->add_option("IN", s.in, "the file to convert")->required();
  verb->add_option("OUT", s.out, out_name)->required();
  AddPreview(*verb, s);
  return verb;
}

using Actions = std::map<CLI::App*, Action>;

void AddPicture(CLI::App& app, Settings& s, Actions& actions) {
  CLI::App* picture = AddVerb(
      app, "picture",
      "A photo or drawing (PNG, JPEG, HEIC, WebP, TIFF, SVG, ...) as the "
      "opening picture TREEPIC.IMG",
      "the picture file to write", s);
  AddNoDither(*picture, s);
  picture->add_option("--focus", s.focus,
                      "X,Y: the point of the source the zoom ends on");
  AddClose(*picture, s);
  actions[picture] = [&s](Report& report) {
    PictureConverter converter({!s.no_dither, ParseFocus(s.focus), s.close});
    ConvertInto(
        s, s.out, "TREEPIC.IMG",
        [&] { return converter.Convert(s.in, report); }, report);
  };
}

void AddTexture(CLI::App& app, Settings& s, Actions& actions) {
  CLI::App* texture = AddVerb(
      app, "texture",
      "A map of a globe (twice as wide as high) as its texture EARTH3.IMG",
      "the texture file to write", s);
  AddNoDither(*texture, s);
  actions[texture] = [&s](Report& report) {
    ConvertInto(
        s, s.out, "EARTH3.IMG",
        [&] { return TextureConverter(!s.no_dither).Convert(s.in, report); },
        report);
  };
}

// --size, --weight and --squeeze: how an outline font is drawn.
void AddOutlineOptions(CLI::App& verb, FontOptions& options) {
  verb.add_option("--size", options.pixel_size, "pixel size of an outline font")
      ->check(CLI::Range(4, 64));
  verb.add_option("--weight", options.weight,
                  "quarter pixels of stroke an outline font gains")
      ->check(CLI::Range(0, kMaxFontWeight));
  verb.add_flag("--squeeze", options.squeeze,
                "narrow an outline font's letters at --size to the cell");
}

// The automatic size narrows wide letters itself.
void RefuseLoneSqueeze(const FontOptions& options) {
  if (options.squeeze && options.pixel_size == 0)
    throw ConvertError(kExitUsage,
                       "--squeeze narrows the letters at a --size of your "
                       "own; the automatic size narrows them itself");
}

void AddFont(CLI::App& app, Settings& s, Actions& actions) {
  CLI::App* font =
      AddVerb(app, "font",
              "A TrueType, OpenType, BDF, PCF or PSF font as the letter's "
              "font medieval.fnt",
              "the font file to write", s);
  AddOutlineOptions(*font, s.font_options);
  font->add_option("--sheet", s.sheet, "also write a PNG of all glyphs");
  actions[font] = [&s](Report& report) {
    RefuseLoneSqueeze(s.font_options);
    s.font_options.look = ShowFontLook(DefaultOwnData());
    if (!s.sheet.empty() && SameFile(s.sheet, s.out))
      throw ConvertError(kExitUsage, "--sheet " + s.sheet.string() +
                                         " names the font's own file; give "
                                         "the sheet a name of its own");
    RefuseInputAsOutput({s.in}, {s.sheet});
    std::optional<StagedFile> sheet;
    if (!s.sheet.empty()) sheet.emplace(s.sheet);
    GlyphTable glyphs{};
    ConvertInto(
        s, s.out, "medieval.fnt",
        [&] {
          glyphs = FontConverter(s.font_options).Convert(s.in, report);
          return FontFileBytes(glyphs);
        },
        report);
    if (!sheet) return;
    s.CheckStop();
    WriteGlyphSheet(glyphs, *sheet);
    Warn(sheet->Warning(), report);
    report.notes.push_back("wrote " + s.sheet.string());
  };
}

// A text alone is written in code page 437; a greeting gives the
// characters it lacks cells of their own.
std::vector<std::uint8_t> SuggestGreeting(ConvertedText converted,
                                          Report& report) {
  if (converted.losses.Lost())
    report.notes.push_back(
        "yule-convert greeting keeps those characters: it draws them into "
        "cells of the greeting's own font");
  return std::move(converted.bytes);
}

void AddText(CLI::App& app, Settings& s, Actions& actions, bool letter) {
  CLI::App* text = AddVerb(
      app, letter ? "letter" : "finale",
      letter ? "A UTF-8 text as the letter LETTER.TXT, word-wrapped"
             : "A UTF-8 text as the closing text FINALE.TXT, word-wrapped",
      "the text file to write", s);
  const int widest =
      letter ? TextConverter::kLetterWidth : TextConverter::kFinaleWidth;
  text->add_option("--width", s.width, "characters a line")
      ->check(CLI::Range(1, widest));
  actions[text] = [&s, letter, widest](Report& report) {
    TextOptions options{s.width > 0 ? s.width : widest, letter,
                        letter ? TextConverter::kLetterLines : 0};
    ConvertInto(
        s, s.out, letter ? "LETTER.TXT" : "FINALE.TXT",
        [&] {
          return SuggestGreeting(
              TextConverter(options).ConvertText(
                  TextConverter::ReadSource(s.in), s.in.string(), report),
              report);
        },
        report);
  };
}

void AddTitles(CLI::App& app, Settings& s, Actions& actions) {
  CLI::App* titles =
      AddVerb(app, "titles",
              "A UTF-8 text of two lines as the show's titles TITLES.TXT",
              "the titles file to write", s);
  actions[titles] = [&s](Report& report) {
    ConvertInto(
        s, s.out, "TITLES.TXT",
        [&] { return SuggestGreeting(ConvertTitles(s.in, report), report); },
        report);
  };
}

// --size, --weight and --squeeze draw --font.
void RefuseWithoutFont(const GreetingOptions& g) {
  const char* option = g.font_options.pixel_size > 0 ? "--size"
                       : g.font_options.weight       ? "--weight"
                       : g.font_options.squeeze      ? "--squeeze"
                                                     : nullptr;
  if (option != nullptr && !g.font)
    throw ConvertError(kExitUsage, std::string(option) +
                                       " draws the letter's font: give it "
                                       "with --font");
}

void AddGreeting(CLI::App& app, Settings& s, Actions& actions) {
  GreetingOptions& g = s.greeting;
  CLI::App* greeting = app.add_subcommand(
      "greeting",
      "A whole greeting folder in one step; the show's own files stand in "
      "for what is not given");
  greeting->add_option("DIR", s.out, "the folder to write")->required();
  CLI::Option* picture =
      greeting->add_option("--picture", g.picture, "the opening picture");
  greeting->add_option("--letter", g.letter, "the letter (UTF-8 text)");
  greeting->add_option("--finale", g.finale, "the closing text (UTF-8 text)");
  greeting->add_option("--texture", g.texture, "a map for the globe");
  greeting->add_option("--font", g.font, "a font for the letter");
  AddOutlineOptions(*greeting, g.font_options);
  greeting->add_option("--titles", g.titles,
                       "the banner's and the greeting's titles");
  greeting->add_flag("--allow-missing", g.allow_missing,
                     "write characters no font draws as their nearest");
  AddNoDither(*greeting, s);
  // Without a picture to convert there is no zoom to aim.
  greeting
      ->add_option("--focus", s.focus,
                   "X,Y: the point of the picture the zoom ends on")
      ->needs(picture);
  AddClose(*greeting, s)->needs(picture);
  greeting->add_option("--data", g.own_data,
                       "the folder of the show's own files");
  AddPreview(*greeting, s);
  actions[greeting] = [&s](Report& report) {
    RefuseWithoutFont(s.greeting);
    RefuseLoneSqueeze(s.greeting.font_options);
    s.greeting.picture_options = {!s.no_dither, ParseFocus(s.focus), s.close};
    if (s.greeting.own_data.empty()) s.greeting.own_data = DefaultOwnData();
    s.greeting.stop_check = [&s] { s.CheckStop(); };
    Greeting greeting(s.greeting);
    RefuseInputAsOutput(greeting.Inputs(), greeting.Outputs(s.out));
    RefuseInputAsOutput(greeting.Inputs(), {s.preview});
    greeting.Plan(s.out, report);
    std::optional<PreviewOutput> sheet = StagePreview(s, s.out);
    GreetingFolder folder(s.out, greeting);
    const std::vector<Greeting::File> files =
        greeting.Build(folder.kept(), report);
    folder.Commit(files);
    std::string names;
    for (const Greeting::File& file : files) names += " " + file.name;
    report.notes.push_back("wrote " + s.out.string() + ":" + names);
    for (const std::string& warning : folder.Warnings()) Warn(warning, report);
    if (sheet) WritePreview(s, *sheet, FolderSource(s.out), report);
  };
}

// --help or --version on `out`.
int Answer(const std::string& text, std::ostream& out, std::ostream& err) {
  return WriteAndFlush(out, text, "yule-convert", err) ? 0 : kExitIoErr;
}

// The end of a run that a stop signal cut short.
int Interrupted(const Report& report, int signal, std::ostream& out,
                std::ostream& err) {
  Say(out, err, report);
  PrintLine(err, "yule-convert",
            "interrupted by " + std::string(SignalName(signal)));
  return kExitSignalBase + signal;
}

int Run(const Actions& actions, const Settings& s, std::ostream& out,
        std::ostream& err) {
  Report report;
  try {
    for (const auto& [verb, action] : actions) {
      if (verb->parsed()) action(report);
    }
  } catch (const Stopped& stopped) {
    return Interrupted(report, stopped.signal, out, err);
  } catch (const ConvertError& error) {
    // A stop cuts short a wait for a FIFO's reader, or a write into it.
    if (s.stop != nullptr && s.stop->raised() != 0) {
      return Interrupted(report, s.stop->raised(), out, err);
    }
    Say(out, err, report);
    PrintLine(err, "yule-convert", error.what());
    return error.code();
  } catch (const std::bad_alloc&) {
    err << "yule-convert: out of memory\n";
    return kExitOsErr;
  } catch (const std::exception& error) {
    PrintLine(err, "yule-convert", error.what());
    return kExitSoftware;
  }
  return Say(out, err, report) ? 0 : kExitIoErr;
}

// A first word that is no verb, answered with the verbs and the nearest
// one; CLI11 would only say that a subcommand is required. Empty when the
// command line starts with a verb or an option.
std::string RefuseUnknownVerb(int argc, const char* const* argv) {
  // Builds "picture, texture, font, letter, finale, titles and greeting" from kVerbs, so a new
  // verb shows up by itself.
  std::string verbs(kVerbs.front());
  for (std::size_t i = 1; i < kVerbs.size(); ++i) {
    verbs += i + 1 == kVerbs.size() ? " and " : ", ";
    verbs += kVerbs[i];
  }
  if (argc < 2) return "no verb given; the verbs are " + verbs;
  const std::string_view first = argv[1];
  // A first word with a dash, such as --help or --version, is left to CLI11.
  if (first.starts_with('-') || !VerbHelp(first).empty()) return {};
  std::string refusal =
      "\"" + std::string(first) + "\" is not a verb; the verbs are " + verbs;
  if (std::optional<std::string> nearest = NearestWord(first, kVerbs)) {
    refusal += " (did you mean " + *nearest + "?)";
  }
  return refusal;
}

// The help a --help asked for: the verb's after a verb, else the program's.
std::string_view AskedHelp(int argc, const char* const* argv) {
  // Only the first word counts: "font --help" prints the font's help, "--help font" the program's.
  const std::string_view verb = VerbHelp(argc > 1 ? argv[1] : "");
  return verb.empty() ? ProgramHelp() : verb;
}

// Where a usage error points: the verb's help after a verb, else the
// program's.
std::string MoreHelp(int argc, const char* const* argv) {
  const bool verb = argc > 1 && !VerbHelp(argv[1]).empty();
  return std::string(" (yule-convert ") + (verb ? argv[1] : "") +
         (verb ? " " : "") + "--help tells more)";
}

}  // namespace

int RunConvert(int argc, const char* const* argv, std::ostream& out,
               std::ostream& err, const StopSignals* stop) {
  if (const std::string refusal = RefuseUnknownVerb(argc, argv);
      !refusal.empty()) {
    PrintLine(err, "yule-convert",
              refusal + " (yule-convert --help tells more)");
    return kExitUsage;
  }
  CLI::App app(
      "yule-convert: turns pictures, fonts and texts into the show's files");
  app.name("yule-convert");
  app.require_subcommand(1, 1);
  app.set_version_flag("--version", "yule-convert " YULE_VERSION);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::Throw);
  Settings settings;
  settings.stop = stop;
  settings.err = &err;
  Actions actions;
  AddPicture(app, settings, actions);
  AddTexture(app, settings, actions);
  AddFont(app, settings, actions);
  AddText(app, settings, actions, true);
  AddText(app, settings, actions, false);
  AddTitles(app, settings, actions);
  AddGreeting(app, settings, actions);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForVersion& version) {
    return Answer(std::string(version.what()) + "\n", out, err);
  } catch (const CLI::Success&) {
    return Answer(std::string(AskedHelp(argc, argv)), out, err);
  } catch (const CLI::ParseError& error) {
    PrintLine(err, "yule-convert",
              std::string(error.what()) + MoreHelp(argc, argv));
    return kExitUsage;
  }
  // Notes printed into the output itself would spoil it.
  const bool into_stdout =
      IsStandardOutput(settings.out) ||
      (!settings.sheet.empty() && IsStandardOutput(settings.sheet)) ||
      (!settings.preview.empty() && IsStandardOutput(settings.preview));
  return Run(actions, settings, into_stdout ? err : out, err);
}

}  // namespace yule::convert
