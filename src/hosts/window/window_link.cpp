/*
 * Passes frames, modes, text and input between two threads under one mutex. What the machine posts
 * stays in a slot until the window takes it, and an eventfd wakes the window; input and finished
 * mode changes wake the machine through a condition variable.
 */
#include "hosts/window/window_link.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>

namespace yule {
namespace {

// How long the text mode waits for the window to go: a window thread that
// does not answer (it never should) cannot hold the show's end.
constexpr auto kModeWait = std::chrono::seconds(3);

}  // namespace

WindowLink::WindowLink() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WindowLink::~WindowLink() {
  if (wake_fd_ >= 0) close(wake_fd_);
}

void WindowLink::Wake() {
  if (wake_fd_ < 0) return;
  const std::uint64_t one = 1;
  // A full counter already wakes the reader.
  [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof one);
}

void WindowLink::ClearWake() {
  // One read sets the counter back to zero, however many wakes it had gathered.
  std::uint64_t count = 0;
  [[maybe_unused]] ssize_t read_bytes = read(wake_fd_, &count, sizeof count);
}

void WindowLink::PostFrame(const Frame& frame) {
  {
    std::lock_guard lock(mutex_);
    *pixels_ = frame.picture.pixels;
    *dac_ = frame.picture.dac;
    // The window has not seen the changes of a frame it did not take, so their rectangle must be
    // kept or stale pixels would stay on the screen.
    change_ = frame_new_ ? Union(change_, frame.change) : frame.change;
    refresh_ = frame.refresh;
    frame_new_ = true;
  }
  Wake();
}

void WindowLink::PostMode(bool graphics) {
  std::unique_lock lock(mutex_);
  mode_ = graphics;
  // The ticket tells this change from earlier ones: if the window finishes change 1 while this is
  // 2, the wait goes on. Two changes taken together are both done by one ModeDone.
  const std::int64_t ticket = ++modes_posted_;
  // Frames of the mode that ends are not shown after it.
  frame_new_ = false;
  lock.unlock();
  Wake();
  lock.lock();
  // The window may have answered while the lock was free; wait_for tests its condition before
  // sleeping, so that answer is not lost.
  if (graphics || !window_running_) return;
  machine_wake_.wait_for(lock, kModeWait, [&] {
    return modes_done_ >= ticket || !window_running_;
  });
}

void WindowLink::PostText(const TextFrame& text) {
  {
    std::lock_guard lock(mutex_);
    if (!text_) text_ = std::make_unique<TextPicture>();
    *text_ = text.pixels;
    text_palette_ = text.palette;
  }
  Wake();
}

bool WindowLink::TakeText(TextPicture* pixels, TextPalette* palette) {
  std::lock_guard lock(mutex_);
  if (!text_) return false;
  *pixels = *text_;
  *palette = text_palette_;
  text_.reset();
  return true;
}

HostInput WindowLink::TakeInput() {
  std::lock_guard lock(mutex_);
  // Cleared under the lock that guards input_, so the flag cannot be lowered over input that is
  // still waiting.
  input_pending_.store(false, std::memory_order_release);
  return std::exchange(input_, {});
}

void WindowLink::WaitForInput(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  machine_wake_.wait_until(lock, deadline, [&] { return input_pending(); });
}

void WindowLink::MachineEnded() {
  {
    std::lock_guard lock(mutex_);
    machine_ended_ = true;
  }
  Wake();
}

void WindowLink::SetWindowRunning(bool running) {
  std::lock_guard lock(mutex_);
  window_running_ = running;
  // Frees a PostMode that waits for a window no longer running.
  machine_wake_.notify_all();
}

bool WindowLink::TakeFrame(std::unique_ptr<Page>* pixels, PaletteTable* dac,
                           PixelRect* change, std::int64_t* refresh) {
  std::lock_guard lock(mutex_);
  if (!frame_new_) return false;
  // The caller's page becomes the link's, which the next PostFrame overwrites whole, so *pixels
  // must hold a page.
  pixels_.swap(*pixels);
  *dac = *dac_;
  *change = change_;
  *refresh = refresh_;
  frame_new_ = false;
  return true;
}

std::optional<bool> WindowLink::TakeMode() {
  std::lock_guard lock(mutex_);
  // Noted at the take, so that ModeDone does not confirm a mode posted while the window was still
  // working on this one.
  modes_taken_ = modes_posted_;
  return std::exchange(mode_, std::nullopt);
}

void WindowLink::ModeDone() {
  std::lock_guard lock(mutex_);
  modes_done_ = modes_taken_;
  machine_wake_.notify_all();
}

void WindowLink::PushInput(const HostInput& input) {
  if (input.keys.empty() && !input.quit) return;
  std::lock_guard lock(mutex_);
  // Keys pile up in order, and a quit stays set, until TakeInput empties both.
  input_.keys.insert(input_.keys.end(), input.keys.begin(), input.keys.end());
  input_.quit = input_.quit || input.quit;
  input_pending_.store(true, std::memory_order_release);
  machine_wake_.notify_all();
}

bool WindowLink::machine_ended() const {
  std::lock_guard lock(mutex_);
  return machine_ended_;
}

}  // namespace yule
