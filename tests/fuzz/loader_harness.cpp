#include "fuzz/loader_harness.h"

#include <array>
#include <string>

#include "platform/halt.h"
#include "platform/keyboard.h"
#include "scenes2d/letter_viewer.h"
#include "scenes3d/box_loop.h"
#include "scenes3d/globe.h"
#include "sequence/show.h"
#include "support/test_machine.h"

namespace yule::testing {
namespace {

// The zoom onto the tree's top as the opening plays it; no delay between
// frames keeps a run short.
void DriveTreePicture(const std::filesystem::path& dir) {
  TestDisplay td(dir);
  td.pictures.LoadPicture("TREEPIC.IMG");
  td.pictures.ZoomIn(230, 90, 60, 15, 0);
}

// The scrolls the box gives the globe: a whole period, none and between.
void DrawGlobeAtScrolls(Globe& globe) {
  const std::int16_t width = globe.texture_width();
  const std::array<std::int16_t, 4> scrolls = {
      0, 1, static_cast<std::int16_t>(width / 2), width};
  for (std::int16_t scroll : scrolls) {
    globe.DrawGlobe(kGlobeX, kGlobeY, scroll, kGlobeRowOffset);
  }
  // Corners and a row offset that puts texture rows above the texture.
  globe.DrawGlobe(0, 0, width, kGlobeRowOffset);
  globe.DrawGlobe(319, 199, 0, -200);
}

// The box's whole animation, drawn at the frames where its phases change:
// the model and the scroll move on at every frame as in the real loop.
void DriveGlobeTexture(const std::filesystem::path& dir) {
  TestDisplay td(dir);
  Globe globe(td.display);
  globe.LoadGlobeTexture();
  DrawGlobeAtScrolls(globe);

  td.screen.OpenPages();
  BoxLoop box(td.display, globe);
  box.InitBoxModel();
  box.SetUp();
  constexpr std::array<int, 6> kDrawnFrames = {0, 39, 88, 89, 159, 192};
  std::size_t next = 0;
  while (!box.Finished()) {
    if (next < kDrawnFrames.size() && box.frame() == kDrawnFrames[next]) {
      box.DrawFrame();
      ++next;
    }
    box.Advance();
  }
}

// Every code, CR and Ctrl-Z included, as one text.
std::string AllCodes() {
  std::string text(256, '\0');
  for (int code = 0; code < 256; ++code) text[code] = static_cast<char>(code);
  return text;
}

// Every glyph through both text drawers, partly off the screen as well.
void DriveFont(const std::filesystem::path& dir) {
  TestDisplay td(dir);
  td.font.LoadFont("medieval.fnt");
  const std::string codes = AllCodes();
  td.font.DrawText(codes, 0, 0, 15);
  td.font.DrawText(codes, -5, -8, 15);
  td.font.DrawText(codes, 300, 190, 15);

  td.screen.OpenPages();
  Block letter_page = td.platform.AllocateBlock();
  LetterViewer viewer(td.display);
  viewer.SetLetterColours();
  for (int start = 0; start < 256; start += LetterViewer::kShownLength) {
    viewer.DrawLetterLine(*letter_page, std::string_view(codes).substr(start),
                          LetterViewer::kLeft,
                          static_cast<std::int16_t>(start / 3));
  }
  viewer.DrawLetterLine(*letter_page, codes, -7, -9);
  viewer.DrawLetterLine(*letter_page, codes, 315, 195);
}

// The letter as the viewer shows it: first lines from the top to past the
// end, then a run of the key loop through every paging key.
void DriveLetter(const std::filesystem::path& dir) {
  TestDisplay td(dir);
  td.font.LoadRomFont();
  td.screen.OpenPages();
  Block letter_page = td.platform.AllocateBlock();
  LetterViewer viewer(td.display);
  viewer.SetLetterColours();
  viewer.LoadLetter("LETTER.TXT");
  constexpr std::array<std::uint8_t, 6> kFirstLines = {0, 1, 2, 186, 200, 255};
  for (std::uint8_t first : kFirstLines) {
    viewer.RenderLetterPage(*letter_page, first);
  }

  constexpr std::array<std::uint8_t, 8> kScans = {
      ScanCode::kEnd,  ScanCode::kPgDn, ScanCode::kDown, ScanCode::kPgUp,
      ScanCode::kPgUp, ScanCode::kUp,   ScanCode::kHome, ScanCode::kPgDn};
  Nanos at = td.platform.now();
  for (std::uint8_t scan : kScans) {
    at += kMillisecond;
    td.machine.front_end.ScheduleKey(at, BiosKey::Extended(scan));
  }
  td.machine.front_end.ScheduleKey(at + kMillisecond, BiosKey::Plain(13));
  td.machine.front_end.ScheduleKey(at + 2 * kMillisecond, BiosKey::Plain(27));
  viewer.RunLetterViewer("LETTER.TXT", *letter_page);
}

void DriveFinale(const std::filesystem::path& dir) {
  TestMachine machine(dir);
  Show show(*machine.platform);
  show.ShowFinale();
}

constexpr std::array<const LoaderHarness*, 5> kAll = {
    &kTreePictureHarness, &kGlobeTextureHarness, &kFontHarness, &kLetterHarness,
    &kFinaleHarness};

}  // namespace

const LoaderHarness kTreePictureHarness = {"TreePicture", "TREEPIC.IMG",
                                           DriveTreePicture};
const LoaderHarness kGlobeTextureHarness = {"GlobeTexture", Globe::kTextureFile,
                                            DriveGlobeTexture};
const LoaderHarness kFontHarness = {"Font", "medieval.fnt", DriveFont};
const LoaderHarness kLetterHarness = {"Letter", "LETTER.TXT", DriveLetter};
const LoaderHarness kFinaleHarness = {"Finale", "FINALE.TXT", DriveFinale};

std::span<const LoaderHarness* const> AllHarnesses() { return kAll; }

HarnessOutcome RunHarness(const LoaderHarness& harness,
                          std::optional<Bytes> bytes) {
  TempDir dir;
  if (bytes) {
    dir.Write(harness.file_name,
              std::string_view(reinterpret_cast<const char*>(bytes->data()),
                               bytes->size()));
  }
  try {
    harness.drive(dir.path());
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
  return std::nullopt;
}

HarnessOutcome FuzzTreePicture(Bytes bytes) {
  return RunHarness(kTreePictureHarness, bytes);
}
HarnessOutcome FuzzGlobeTexture(Bytes bytes) {
  return RunHarness(kGlobeTextureHarness, bytes);
}
HarnessOutcome FuzzFont(Bytes bytes) { return RunHarness(kFontHarness, bytes); }
HarnessOutcome FuzzLetter(Bytes bytes) {
  return RunHarness(kLetterHarness, bytes);
}
HarnessOutcome FuzzFinale(Bytes bytes) {
  return RunHarness(kFinaleHarness, bytes);
}

}  // namespace yule::testing
