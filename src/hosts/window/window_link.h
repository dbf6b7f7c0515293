#ifndef YULE_HOSTS_WINDOW_WINDOW_LINK_H_
#define YULE_HOSTS_WINDOW_WINDOW_LINK_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/front_end.h"
#include "platform/pixel_rect.h"
#include "platform/types.h"

namespace yule {

// What passes between the machine's thread and the window's, as data: the
// newest changed frame one way (a newer one replaces it, and its rectangle
// grows to hold those it replaced), input the other way, and the mode
// changes with their hand-shake. The window's thread sleeps on wake_fd();
// the machine's on the link itself.
class WindowLink {
 public:
  using Clock = std::chrono::steady_clock;

  WindowLink();
  WindowLink(const WindowLink&) = delete;
  WindowLink& operator=(const WindowLink&) = delete;
  ~WindowLink();

  // The machine's side.
  void PostFrame(const Frame& frame);
  // The graphics mode on or off. Off waits until the window has gone (so
  // that the text that follows is printed after it), while a window thread
  // runs, at most a few seconds.
  void PostMode(bool graphics);
  bool input_pending() const {
    return input_pending_.load(std::memory_order_acquire);
  }
  // The text screen the program ended on.
  void PostText(const TextFrame& text);
  HostInput TakeInput();
  // Sleeps until `deadline`, or until input arrives.
  void WaitForInput(Clock::time_point deadline);
  void MachineEnded();

  // The window's side.
  void SetWindowRunning(bool running);
  // Readable while something waits for the window's thread.
  int wake_fd() const { return wake_fd_; }
  void ClearWake();
  // The newest frame since the last take, if any: its page is swapped with
  // *pixels, whose page the link fills next, and *change is where it can
  // differ from the one taken before.
  bool TakeFrame(std::unique_ptr<Page>* pixels, PaletteTable* dac,
                 PixelRect* change, std::int64_t* refresh);
  std::optional<bool> TakeMode();
  // The text screen, if one was posted since the last take.
  bool TakeText(TextPicture* pixels, TextPalette* palette);
  void ModeDone();
  void PushInput(const HostInput& input);
  bool machine_ended() const;

 private:
  void Wake();

  mutable std::mutex mutex_;
  std::condition_variable machine_wake_;
  std::atomic<bool> input_pending_{false};
  HostInput input_;
  std::unique_ptr<Page> pixels_ = std::make_unique<Page>();
  std::unique_ptr<PaletteTable> dac_ = std::make_unique<PaletteTable>();
  PixelRect change_;
  std::int64_t refresh_ = 0;
  bool frame_new_ = false;
  std::unique_ptr<TextPicture> text_;
  TextPalette text_palette_{};
  std::optional<bool> mode_;
  // Mode changes counted as posted, as taken by the window, and as done.
  std::int64_t modes_posted_ = 0;
  std::int64_t modes_taken_ = 0;
  std::int64_t modes_done_ = 0;
  bool window_running_ = false;
  bool machine_ended_ = false;
  int wake_fd_ = -1;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_LINK_H_
