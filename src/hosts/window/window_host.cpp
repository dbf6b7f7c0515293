#include "hosts/window/window_host.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace yule {
namespace {

// The longest sleep of the window's thread between two looks at its
// events, where the window system gives nothing to sleep on.
constexpr int kPollSliceMs = 10;
// The longest sleep otherwise: a safety net, since every event wakes it.
constexpr int kLongestSleepMs = 250;

// Stop signals held off on the calling thread while alive, so that a thread
// started meanwhile inherits the block: the signals then reach the window's
// thread and cut its wait short. A broken pipe stays with the thread that
// wrote to it.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : StopSignals::kSignals) {
      if (signal != SIGPIPE) sigaddset(&set, signal);
    }
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;
  ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

SdlWindow::Options WindowOptions(const WindowHost::Options& options) {
  SdlWindow::Options window;
  window.screenshot_dir = options.screenshot_dir;
  window.err = options.err;
  window.keep_for_text = options.text_hold.count() > 0;
  return window;
}

}  // namespace

WindowHost::WindowHost(Options options)
    : options_(std::move(options)),
      window_(WindowOptions(options_)),
      front_end_(link_, {.signals = options_.signals,
                         .record = options_.record,
                         .clock = options_.clock}) {}

WindowHost::~WindowHost() = default;

int WindowHost::Run(const std::function<int()>& machine) {
  link_.SetWindowRunning(true);
  int code = 0;
  std::exception_ptr failure;
  std::thread thread;
  try {
    StopSignalsBlocked blocked;
    thread = std::thread([&] {
      try {
        code = machine();
      } catch (...) {
        failure = std::current_exception();
      }
      link_.MachineEnded();
    });
  } catch (const std::system_error& error) {
    link_.SetWindowRunning(false);
    // No room for the thread's stack: the show cannot run, for want of
    // memory.
    if (error.code() == std::errc::resource_unavailable_try_again) {
      throw std::bad_alloc();
    }
    throw;
  }
  try {
    RunWindow();
  } catch (...) {
    // The window failed (out of memory, say): the show ends unseen, through
    // its closing text, before the failure goes on.
    link_.SetWindowRunning(false);
    link_.PushInput(HostInput{.keys = {}, .quit = true});
    thread.join();
    throw;
  }
  thread.join();
  link_.SetWindowRunning(false);
  if (failure) std::rethrow_exception(failure);
  return code;
}

void WindowHost::RunWindow() {
  bool quitting = false;
  while (!link_.machine_ended()) {
    Step(&quitting);
    Wait();
  }
  // The text mode may have come with the machine's end.
  Step(&quitting);
  if (!quitting && window_.showing_text()) HoldText();
}

void WindowHost::HoldText() {
  const auto until = SdlWindow::Clock::now() + options_.text_hold;
  for (;;) {
    HostInput input;
    const bool pressed = window_.PumpEvents(&input);
    window_.RunDeadlines(SdlWindow::Clock::now());
    if (pressed || input.quit ||
        (options_.signals && options_.signals->raised()) ||
        SdlWindow::Clock::now() >= until) {
      return;
    }
    // Wakes for events and signals, and at least every quarter second.
    Wait();
  }
}

void WindowHost::Step(bool* quitting) {
  HostInput input;
  if (std::optional<bool> graphics = link_.TakeMode()) {
    window_.SetGraphics(*graphics, &input);
    link_.ModeDone();
  }
  if (link_.TakeText(text_.get(), &text_palette_)) {
    window_.ShowText(*text_, text_palette_);
  }
  std::int64_t refresh = 0;
  PixelRect change;
  if (link_.TakeFrame(&pixels_, dac_.get(), &change, &refresh)) {
    const std::int64_t before = window_.shown();
    window_.ShowFrame(&pixels_, *dac_, change);
    if (options_.record && (window_.shown() > before || !window_.draws())) {
      presented_.push_back(refresh);
    }
  }
  // Events last: drawing may have read some into the queue.
  window_.PumpEvents(&input);
  window_.RunDeadlines(SdlWindow::Clock::now());
  if (options_.signals && options_.signals->raised()) input.quit = true;
  if (input.quit && !*quitting) {
    *quitting = true;
    // The rest of the show runs out unseen.
    window_.Hide();
  }
  link_.PushInput(input);
}

void WindowHost::Wait() {
  // Nothing comes from a driver that shows nothing; frames and signals
  // wake the wait anyway.
  int timeout = window_.event_fd() >= 0 || !window_.draws() ? kLongestSleepMs
                                                            : kPollSliceMs;
  const auto deadline = window_.NextDeadline();
  if (deadline != SdlWindow::Clock::time_point::max()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - SdlWindow::Clock::now())
                          .count() +
                      1;
    timeout = static_cast<int>(std::clamp<long long>(left, 0, timeout));
  }
  pollfd fds[2] = {{link_.wake_fd(), POLLIN, 0},
                   {window_.event_fd(), POLLIN, 0}};
  // A signal cuts the wait short (EINTR); the next step sees it.
  poll(fds, window_.event_fd() >= 0 ? 2 : 1, timeout);
  if (fds[0].revents & POLLIN) link_.ClearWake();
}

WindowReport WindowHost::report() {
  WindowReport report = front_end_.report();
  report.presented = presented_;
  return report;
}

}  // namespace yule
