#ifndef YULE_TESTS_FUZZ_LOADER_HARNESS_H_
#define YULE_TESTS_FUZZ_LOADER_HARNESS_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace yule::testing {

// How a harness run ended: nullopt when the loader and its users returned,
// otherwise the code of the ProgramHalt that ended the program. Anything
// else (another exception, a crash, a sanitizer report) escapes to the
// caller.
using HarnessOutcome = std::optional<int>;
using Bytes = std::span<const std::uint8_t>;

// One data file: its real name and what the show does with it, run on a
// headless machine whose current directory is `dir`.
struct LoaderHarness {
  std::string_view name;
  std::string_view file_name;
  void (*drive)(const std::filesystem::path& dir);
};

// Runs the harness over a fresh folder holding `bytes` under the file's
// name, or over an empty folder when `bytes` is nullopt (a missing file).
HarnessOutcome RunHarness(const LoaderHarness& harness,
                          std::optional<Bytes> bytes);

// The picture loader and the zoom of the tree.
extern const LoaderHarness kTreePictureHarness;
// The globe texture: measured, drawn at a few scrolls and inside the box.
extern const LoaderHarness kGlobeTextureHarness;
// The font: every code drawn as text and as a letter page.
extern const LoaderHarness kFontHarness;
// The letter: loaded, rendered at a few first lines and paged by keys.
extern const LoaderHarness kLetterHarness;
// The closing text, written to the console.
extern const LoaderHarness kFinaleHarness;

// The five above, for tables.
std::span<const LoaderHarness* const> AllHarnesses();

// One call per data file, for the fuzz targets.
HarnessOutcome FuzzTreePicture(Bytes bytes);
HarnessOutcome FuzzGlobeTexture(Bytes bytes);
HarnessOutcome FuzzFont(Bytes bytes);
HarnessOutcome FuzzLetter(Bytes bytes);
HarnessOutcome FuzzFinale(Bytes bytes);

}  // namespace yule::testing

#endif  // YULE_TESTS_FUZZ_LOADER_HARNESS_H_
