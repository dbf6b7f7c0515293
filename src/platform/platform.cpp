#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "platform/clock.h"
#include "platform/halt.h"
#include "platform/rom_font_table.h"
#include "platform/text_screen.h"

namespace yule {
namespace {

std::string_view ErrorText(int error) {
  switch (error) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kAccessDenied:
      return "access denied";
    case kReadPastEnd:
      return "read past end of file";
    case kFileNotOpen:
      return "file not open";
    case kDivisionByZero:
      return "division by zero";
    case kRangeCheck:
      return "range check error";
    case kHeapOverflow:
      return "heap overflow";
    default:
      return "I/O error";
  }
}

}  // namespace

Platform::Platform(FrontEnd& front_end, PlatformOptions options)
    : front_end_(front_end),
      options_(std::move(options)),
      console_(*options_.out, *options_.err, options_.out_is_terminal),
      files_(options_.files != nullptr ? options_.files : &no_files_),
      text_font_(kRomFontTable),
      shown_(std::make_unique<Picture>()) {
  heap_.set_allocation_budget(options_.heap_budget);
}

Platform::~Platform() = default;

void Platform::SetGraphicsMode() {
  empty_key_tests_in_a_row_ = 0;
  graphics_ = true;
  picture_.pixels.fill(0);
  // The mode set's default palette starts with the text mode's sixteen
  // colours; the rest is black. Nothing the show draws before its first
  // palette upload uses them.
  picture_.dac.fill(0);
  std::copy(TextScreen::Palette().begin(), TextScreen::Palette().end(),
            picture_.dac.begin());
  dac_index_ = 0;
  dac_component_ = 0;
  shown_valid_ = false;
  front_end_.ModeChanged(true);
}

void Platform::RestoreTextMode() {
  if (!graphics_) return;
  graphics_ = false;
  // The refresh at this instant, if any, has shown the graphics mode.
  text_since_ = next_refresh_;
  // The mode set loads the ROM table again.
  text_font_ = kRomFontTable;
  console_.screen().Clear();
  front_end_.ModeChanged(false);
}

void Platform::PresentTextScreen() {
  try {
    auto pixels = std::make_unique<TextPicture>();
    console_.screen().Draw(text_font_, *pixels);
    const std::int64_t refresh = text_since_.value_or(next_refresh_);
    front_end_.PresentText(TextFrame{refresh,
                                     MachineTiming::RefreshInstant(refresh),
                                     *pixels, TextScreen::Palette()});
  } catch (const std::bad_alloc&) {
    // Out of memory (the show may be ending on error 203 for that very
    // reason): the program ends as it would without the picture, its
    // text on the streams and its own exit code.
  }
}

bool Platform::InRetrace() {
  empty_key_tests_in_a_row_ = 0;
  Nanos opened =
      MachineTiming::RefreshInstant(MachineTiming::RefreshIndexAt(now_));
  bool in_retrace = now_ - opened < MachineTiming::kRetraceLength;
  AdvanceTo(now_ + kRetracePollCost, true);
  return in_retrace;
}

void Platform::WaitRetrace() {
  empty_key_tests_in_a_row_ = 0;
  for (;;) {
    std::int64_t k = MachineTiming::RefreshIndexAt(now_);
    if (now_ - MachineTiming::RefreshInstant(k) <
        MachineTiming::kRetraceLength) {
      return;
    }
    AdvanceTo(MachineTiming::RefreshInstant(k + 1), true);
  }
}

void Platform::DacSetWriteIndex(std::uint8_t index) {
  empty_key_tests_in_a_row_ = 0;
  dac_index_ = index;
  dac_component_ = 0;
  AdvanceTo(now_ + kDacWriteCost, false);
}

void Platform::DacWrite(std::uint8_t component) {
  empty_key_tests_in_a_row_ = 0;
  picture_.dac[dac_index_ * 3 + dac_component_] = component & 0x3F;
  if (++dac_component_ == 3) {
    dac_component_ = 0;
    ++dac_index_;  // wraps from 255 to 0 as on the card
  }
  AdvanceTo(now_ + kDacWriteCost, false);
}

void Platform::ChargePagePass() {
  empty_key_tests_in_a_row_ = 0;
  AdvanceTo(now_ + kPagePassCost, true);
}

Platform::TickHold::TickHold(Platform& platform) : platform_(platform) {
  ++platform_.hold_depth_;
}

Platform::TickHold::~TickHold() {
  --platform_.hold_depth_;
  // A tick held meanwhile runs now, unless the program is unwinding.
  if (platform_.hold_depth_ == 0 && std::uncaught_exceptions() == 0) {
    platform_.DeliverDueTicks();
  }
}

bool Platform::KeyPressed() {
  const int empty_tests_before = empty_key_tests_in_a_row_;
  AdvanceTo(now_ + kKeyTestCost, true);
  if (keyboard_.HasCode()) {
    empty_key_tests_in_a_row_ = 0;
    return true;
  }
  // Scenes test a few times in a row between frames; only a loop that does
  // nothing but test jumps, so that no frame's timing changes.
  if (empty_tests_before + 1 >= kPollingLoopTests) AdvanceTo(NextEvent(), true);
  empty_key_tests_in_a_row_ = empty_tests_before + 1;
  return false;
}

std::uint8_t Platform::ReadKey() {
  empty_key_tests_in_a_row_ = 0;
  while (!keyboard_.HasCode()) AdvanceTo(NextEvent(), true);
  return keyboard_.PopCode();
}

void Platform::Delay(int milliseconds) {
  empty_key_tests_in_a_row_ = 0;
  AdvanceTo(now_ + static_cast<Nanos>(milliseconds) * kMillisecond, true);
}

std::unique_ptr<DosFile> Platform::OpenOrHalt(std::string_view name) {
  int error = 0;
  std::unique_ptr<DosFile> file = files_->Open(name, &error);
  if (!file) RuntimeError(error, name);
  return file;
}

void Platform::ReadOrHalt(DosFile& file, std::span<std::uint8_t> out) {
  if (file.Read(out) == out.size()) return;
  HaltOnReadError(file);
  RuntimeError(kReadPastEnd, file.name());
}

void Platform::HaltOnReadError(const DosFile& file) {
  if (file.read_error() == 0) return;
  // The number of a file that cannot be read whole, as for one that ends
  // too soon; the report says what really happened.
  RuntimeError(
      kReadPastEnd, file.name(),
      std::string("read error (") + std::strerror(file.read_error()) + ")");
}

Block Platform::AllocateBlock() {
  Block block = heap_.Allocate();
  if (!block) RuntimeError(kHeapOverflow, "");
  return block;
}

void Platform::Randomize() {
  double seconds =
      options_.start_time_of_day + static_cast<double>(now_) / kSecond;
  random_.Seed(static_cast<std::uint64_t>(seconds * 100.0));
}

void Platform::Halt(int code) {
  vector_ = &bios_timer_;
  throw ProgramHalt{code, ""};
}

void Platform::RuntimeError(int code, std::string_view file) {
  RuntimeError(code, file, ErrorText(code));
}

void Platform::RuntimeError(int code, std::string_view file,
                            std::string_view reason) {
  vector_ = &bios_timer_;
  std::string message = "Runtime error " + std::to_string(code) + ": ";
  if (!file.empty()) message += std::string(file) + ": ";
  message += reason;
  throw ProgramHalt{code, message};
}

void Platform::NotifyScene(std::string_view scene) {
  scene_ = scene;
  // The last scene's final picture may still wait for its refresh: it keeps
  // that scene's name.
  const bool waiting = graphics_ && shown_valid_ && picture_ != *shown_;
  if (!waiting) shown_scene_ = scene_;
  front_end_.SceneStarted(scene, now_);
}

void Platform::AdvanceTo(Nanos target, bool yield) {
  while (now_ < target) {
    Nanos step = target;
    if (yield && TickDeliverable()) {
      step = std::min(step, MachineTiming::TickInstant(next_tick_));
    }
    MoveClock(std::max(step, now_));
    if (yield) YieldPoint();
  }
  if (yield) YieldPoint();
}

void Platform::MoveClock(Nanos target) {
  for (;;) {
    Nanos instant = MachineTiming::RefreshInstant(next_refresh_);
    if (instant > target) break;
    now_ = instant;
    CheckTimeLimit();
    PollHost();
    PresentRefresh(next_refresh_++);
  }
  now_ = target;
  CheckTimeLimit();
}

void Platform::PresentRefresh(std::int64_t k) {
  if (!graphics_) return;
  const PixelRect change =
      shown_valid_ ? ChangedRect(*shown_, picture_) : kWholeScreen;
  if (!change.empty()) {
    *shown_ = picture_;
    shown_valid_ = true;
  }
  front_end_.Present(Frame{k, MachineTiming::RefreshInstant(k), *shown_, change,
                           shown_scene_});
  if (!change.empty()) shown_scene_ = scene_;
}

void Platform::YieldPoint() {
  DeliverDueTicks();
  PollHost();
}

void Platform::PollHost() {
  const HostInput input = front_end_.Poll(now_);
  if (input.stop) throw HostStop{};
  for (const BiosKey& key : input.keys) PushKey(key);
  if (input.quit) RequestQuit();
}

void Platform::DeliverDueTicks() {
  while (TickDeliverable() && MachineTiming::TickInstant(next_tick_) <= now_) {
    // Of the ticks that fell due while ticks were held, one is delivered and
    // the others are lost, as with a PC's single pending interrupt request.
    // No handler of the show comes near the 55 ms between ticks.
    std::int64_t due = MachineTiming::TickIndexAt(now_);
    ticks_lost_ += due - next_tick_;
    next_tick_ = due + 1;
    struct HandlerScope {
      explicit HandlerScope(bool& flag) : flag_(flag) { flag_ = true; }
      ~HandlerScope() { flag_ = false; }
      bool& flag_;
    } scope(in_handler_);
    vector_->OnTick();
  }
}

Nanos Platform::NextEvent() const {
  Nanos next = std::min(MachineTiming::TickInstant(next_tick_),
                        MachineTiming::RefreshInstant(next_refresh_));
  next = std::min(next, front_end_.NextInputTime());
  // Always a step forward, so that a wait for input cannot stall the clock.
  return std::max(next, now_ + kMicrosecond);
}

void Platform::CheckTimeLimit() const {
  if (options_.time_limit && now_ > *options_.time_limit) {
    throw TimeLimitReached{
        static_cast<long long>(*options_.time_limit / kMillisecond)};
  }
}

}  // namespace yule
