#ifndef YULE_PLATFORM_PLATFORM_H_
#define YULE_PLATFORM_PLATFORM_H_

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/file_source.h"
#include "platform/front_end.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/memory_source.h"
#include "platform/random.h"
#include "platform/text_screen.h"
#include "platform/types.h"

namespace yule {

// A handler on the timer tick vector. Handlers chain by calling the one they
// replaced first.
class TimerHandler {
 public:
  virtual ~TimerHandler() = default;
  virtual void OnTick() = 0;
};

struct PlatformOptions {
  // Where the show's files come from, as the host supplies them; not owned,
  // it outlives the machine. None: no file is there.
  const FileSource* files = nullptr;
  // Seconds after midnight at emulated time 0; seeds the random generator.
  double start_time_of_day = 8 * 3600.0;
  // A headless run stops with TimeLimitReached past this emulated time.
  std::optional<Nanos> time_limit;
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;
  bool out_is_terminal = false;
  // Only this many heap blocks are granted (none: no limit).
  std::optional<int> heap_budget;
};

// The emulated DOS PC with its VGA card: one clock for every host, moved only
// by the machine's own operations (see docs/DESIGN.md).
class Platform {
 public:
  static constexpr Nanos kPagePassCost = 1000 * kMicrosecond;
  static constexpr Nanos kDacWriteCost = 1 * kMicrosecond;
  static constexpr Nanos kKeyTestCost = 10 * kMicrosecond;
  static constexpr Nanos kRetracePollCost = 1 * kMicrosecond;
  // After this many empty key tests in a row with nothing else between, the
  // caller is a polling loop: nothing can change before the next event.
  // Fewer in a row, as scenes make between frames, cost kKeyTestCost each.
  static constexpr int kPollingLoopTests = 8;

  Platform(FrontEnd& front_end, PlatformOptions options = {});
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform();

  // Display.
  Page& VideoMemory() { return picture_.pixels; }
  void SetGraphicsMode();
  // Back to the text mode of the start; the text screen is cleared.
  void RestoreTextMode();
  // Int 10h function 1110h: the text mode draws with `glyphs` instead of the
  // ROM table until the next mode set. Costs no time.
  void LoadTextFont(const TextScreen::CharacterTable& glyphs) {
    text_font_ = glyphs;
  }
  // Hands the host the text screen as the program leaves it, drawn with the
  // character table loaded; none when there is no memory for it.
  void PresentTextScreen();
  bool graphics_mode() const { return graphics_; }
  bool InRetrace();
  void WaitRetrace();
  void DacSetWriteIndex(std::uint8_t index);
  void DacWrite(std::uint8_t component);
  const PaletteTable& dac() const { return picture_.dac; }
  // The cost of one pass over a whole page (copy, clear, compare, zoom).
  void ChargePagePass();

  // Timer tick vector.
  TimerHandler* GetTimerVector() const { return vector_; }
  void SetTimerVector(TimerHandler* handler) { vector_ = handler; }
  // The handler in place at power-on: counts ticks as the BIOS clock does.
  TimerHandler* BiosTimerHandler() { return &bios_timer_; }
  std::int64_t bios_ticks() const { return bios_timer_.ticks; }
  std::int64_t ticks_lost() const { return ticks_lost_; }

  // Holds ticks off while alive, as CLI/STI around a DAC sequence. A tick
  // that falls due meanwhile is delivered when the last hold ends.
  class TickHold {
   public:
    explicit TickHold(Platform& platform);
    TickHold(const TickHold&) = delete;
    TickHold& operator=(const TickHold&) = delete;
    ~TickHold();

   private:
    Platform& platform_;
  };

  // Keyboard.
  bool KeyPressed();
  std::uint8_t ReadKey();
  // Input as the host's poll delivers it; false when the 15-key buffer is
  // full.
  bool PushKey(BiosKey key) { return keyboard_.Push(key); }
  // Window closed or signal: the show ends as on a quit key.
  void RequestQuit() { keyboard_.ForceQuit(); }
  bool quit_requested() const { return keyboard_.quitting(); }

  // Time.
  void Delay(int milliseconds);
  Nanos now() const { return now_; }

  // Console, files, heap, random generator.
  Console& console() { return console_; }
  const FileSource& files() const { return *files_; }
  // Opens a required file; a failure ends the program with its error number.
  std::unique_ptr<DosFile> OpenOrHalt(std::string_view name);
  // Reads exactly out.size() bytes; a short or failed read ends the
  // program (100).
  void ReadOrHalt(DosFile& file, std::span<std::uint8_t> out);
  // Ends the program (100, with the system's reason) if a read of `file`
  // failed.
  void HaltOnReadError(const DosFile& file);
  Heap& heap() { return heap_; }
  // A zero-filled block; out of memory ends the program (203).
  Block AllocateBlock();
  void Randomize();
  std::uint16_t Random(std::uint16_t n) { return random_.Next(n); }

  // Program end. Both restore the timer vector first and unwind to the entry.
  [[noreturn]] void Halt(int code);
  [[noreturn]] void RuntimeError(int code, std::string_view file);
  // With `reason` in the report instead of the number's own text.
  [[noreturn]] void RuntimeError(int code, std::string_view file,
                                 std::string_view reason);

  void NotifyScene(std::string_view scene);
  // The text now on the screen, for hosts that read it out; costs no time.
  void NotifyText(const std::vector<std::string>& lines) {
    front_end_.TextShown(lines);
  }

 private:
  struct BiosTimer : TimerHandler {
    void OnTick() override { ++ticks; }
    std::int64_t ticks = 0;
  };

  // Moves the clock to `target`, presenting every refresh instant passed.
  // Without `yield`, no tick is delivered (DAC write costs).
  void AdvanceTo(Nanos target, bool yield);
  void MoveClock(Nanos target);
  void PresentRefresh(std::int64_t k);
  void YieldPoint();
  // Asks the host what happened up to now and applies it.
  void PollHost();
  void DeliverDueTicks();
  bool TickDeliverable() const { return hold_depth_ == 0 && !in_handler_; }
  Nanos NextEvent() const;
  void CheckTimeLimit() const;

  FrontEnd& front_end_;
  PlatformOptions options_;
  Console console_;
  // What the machine reads when its host gives it no files: nothing.
  MemorySource no_files_;
  const FileSource* files_;
  Heap heap_;
  Keyboard keyboard_;
  RandomGenerator random_;
  BiosTimer bios_timer_;
  TimerHandler* vector_ = &bios_timer_;

  Nanos now_ = 0;
  std::int64_t next_refresh_ = 1;
  std::int64_t next_tick_ = 1;
  std::int64_t ticks_lost_ = 0;
  int hold_depth_ = 0;
  bool in_handler_ = false;
  int empty_key_tests_in_a_row_ = 0;

  bool graphics_ = false;
  // What the card holds now.
  Picture picture_{};
  // The text mode's character table: the ROM's, or the one loaded last.
  TextScreen::CharacterTable text_font_;
  // The first refresh instant that shows the text mode.
  std::optional<std::int64_t> text_since_;
  std::uint8_t dac_index_ = 0;
  int dac_component_ = 0;

  // The picture of the last frame that changed; none since the mode set.
  std::unique_ptr<Picture> shown_;
  bool shown_valid_ = false;
  // The scene announced last, and the one whose drawing the frames show:
  // it follows once the last scene's final picture has been presented.
  std::string scene_;
  std::string shown_scene_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_PLATFORM_H_
