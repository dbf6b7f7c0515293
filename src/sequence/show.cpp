#include "sequence/show.h"

#include <memory>

#include "names/scene_names.h"
#include "platform/keyboard.h"
#include "sequence/finale_font.h"
#include "sequence/titles.h"

namespace yule {
namespace {

constexpr std::size_t kFinaleLineLength = 255;

}  // namespace

bool IsQuitKey(std::uint8_t code, bool extended) {
  // The second code of an extended key is tested against the plain codes
  // too: Alt-W (scan code 17) and Alt-O (24) quit as well.
  if (code == KeyCode::kEsc || code == KeyCode::kCtrlQ ||
      code == KeyCode::kCtrlX) {
    return true;
  }
  return extended && (code == ScanCode::kAltX || code == ScanCode::kAltQ ||
                      code == ScanCode::kF10);
}

Show::Show(Platform& platform)
    : platform_(platform),
      screen_(platform),
      palette_(platform),
      font_(platform, screen_),
      pictures_(platform, screen_, palette_),
      display_{platform, screen_, palette_, font_, pictures_},
      outline_(display_),
      pen_trail_(display_),
      banner_(display_),
      snowfall_(display_),
      letter_viewer_(display_),
      closing_scene_(display_) {}

void Show::Run() {
  StartUp();
  PlayOpening();
  PlayMiddle();
  PlayLetter();
  PlayClosing();
  End();
}

void Show::StartUp() {
  screen_.InitDisplay();
  snowfall_.InitSnowHeap();
  Titles titles = ReadTitles(platform_);
  if (titles.banner) banner_.SetBannerText(std::move(*titles.banner));
  if (titles.greeting) closing_scene_.SetGreeting(std::move(*titles.greeting));
}

void Show::PlayOpening() {
  platform_.NotifyScene(SceneName(Scene::kTree));
  screen_.EnterGraphicsMode();
  screen_.FillPage(screen_.VideoMemory(), 0);
  palette_.InstallTimerFade();
  pictures_.LoadPicture("TREEPIC.IMG");
  SceneBreak(0);
  pictures_.ZoomIn(230, 90, 60, 15, 200);
  SceneBreak(0);
  platform_.NotifyScene(SceneName(Scene::kOutline));
  outline_.InitOutline();
  SceneBreak(0);
  screen_.OpenPages();
  palette_.set_fade_stage(1);
  SceneBreak(1);
  outline_.RunSwingingOutline();
  screen_.ClosePages();
  palette_.set_fade_stage(2);
  palette_.RemoveTimerFade();
  SceneBreak(2);
}

void Show::PlayMiddle() {
  platform_.NotifyScene(SceneName(Scene::kPen));
  pen_trail_.RunPenTrail();
  SceneBreak(2);
  platform_.NotifyScene(SceneName(Scene::kBanner));
  screen_.FillRect(300, 0, 319, 199, 0);
  banner_.RunGreetingsBanner();
  SceneBreak(2);
}

void Show::PlayLetter() {
  platform_.NotifyScene(SceneName(Scene::kLetter));
  palette_.SetColor(15, 63, 63, 63);
  font_.LoadFont("medieval.fnt");
  screen_.OpenPages();
  screen_.FillPage(screen_.BackgroundPage(), 0);
  SceneBreak(3);
  letter_page_ = platform_.AllocateBlock();
  letter_viewer_.SetLetterColours();
  snowfall_.InitSnow();
  snowfall_.StartSnow();
  letter_viewer_.RunLetterViewer("LETTER.TXT", *letter_page_);
  snowfall_.StopSnow();
  letter_page_.reset();
  screen_.ClosePages();
  SceneBreak(2);
}

void Show::PlayClosing() {
  platform_.NotifyScene(SceneName(Scene::kBox));
  screen_.FillPage(screen_.VideoMemory(), 0);
  closing_scene_.RunClosingScene();
  platform_.NotifyScene(SceneName(Scene::kEnd));
  SceneBreak(2);
  platform_.Delay(500);
}

void Show::End() {
  platform_.RestoreTextMode();
  ShowFinale();
  platform_.Halt(0);
}

void Show::SceneBreak(int stage) {
  PollQuitKey();
  if (!quit_requested_) return;
  screen_.VideoMemory().fill(0);
  if (stage == 0 || stage == 1) palette_.RemoveTimerFade();
  if (stage == 1 || stage == 3) screen_.ClosePages();
  End();
}

void Show::PollQuitKey() {
  if (!platform_.KeyPressed()) return;
  std::uint8_t code = platform_.ReadKey();
  bool extended = code == 0;
  if (extended) code = platform_.ReadKey();
  if (IsQuitKey(code, extended)) quit_requested_ = true;
}

void Show::ShowFinale() {
  LoadFinaleFont(platform_);
  std::unique_ptr<DosFile> file = platform_.OpenOrHalt("FINALE.TXT");
  platform_.console().Clear();
  TextReader reader(*file);
  while (!reader.AtEnd()) {
    const std::string line = reader.ReadLine(kFinaleLineLength);
    platform_.HaltOnReadError(*file);  // the line may be cut short
    platform_.console().WriteLine(line);
  }
  platform_.HaltOnReadError(*file);  // AtEnd may have met it
}

}  // namespace yule
