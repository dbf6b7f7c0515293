/*
 * Shows the machine's picture and texts on a browser page and brings the page's key presses back.
 * Present only draws into rgba_ and widens unpainted_; PaintIfNew hands the pixels over later,
 * before a wait or at the end. Poll is where the machine yields to the page: it waits first, on
 * real time or at a test step, and then takes the queued keys, so a key pressed during the wait
 * arrives in the same call.
 */
#include "hosts/browser/web_front_end.h"

#include <emscripten.h>

#include <string_view>

#include "frame/looks.h"
#include "hosts/browser/dom_key_map.h"
#include "platform/cp437.h"

// The page side: `Module.yuleHost`, set by the page before the module runs.
// Each function is a one-line hand-over of plain data.

EM_JS(void, yule_host_attach, (std::uint32_t * keys_waiting),
      { Module.yuleHost.attach(keys_waiting); });

// Writes the next queued key press's `key` and `code` (UTF-8) and returns
// its modifiers (1 Alt, 2 Ctrl, 4 AltGr), or -1 when none is queued.
EM_JS(int, yule_host_pop_key,
      (char* key, int key_size, char* code, int code_size), {
        var press = Module.yuleHost.popKey();
        if (!press) return -1;
        stringToUTF8(press.key, key, key_size);
        stringToUTF8(press.code, code, code_size);
        return press.modifiers;
      });

// The canvas's pixels are at `rgba`; [x0, x1) x [y0, y1) of them changed.
EM_JS(void, yule_host_paint,
      (const std::uint8_t* rgba, int x0, int y0, int x1, int y1),
      { Module.yuleHost.paint(rgba, x0, y0, x1, y1); });

// Sleeps `sleep_ms` of real time. Stepped, until the test hook names the
// next instant, which it returns (ns). `now` is the emulated clock.
EM_JS(double, yule_host_wait, (double now, double sleep_ms), {
  return Asyncify.handleSleep(
      function(wakeUp) { Module.yuleHost.wait(wakeUp, now, sleep_ms); });
});

EM_JS(void, yule_host_text, (const char* text),
      { Module.yuleHost.text(UTF8ToString(text)); });

// The page gets a bare address, and PresentText frees the pixels when it returns, so they must be
// read or copied within this call.
EM_JS(void, yule_host_text_screen, (const std::uint8_t* rgba),
      { Module.yuleHost.textScreen(rgba); });

// The time travels as a double, which holds whole nanoseconds exactly up to 2^53, about 104 days.
EM_JS(void, yule_host_scene, (const char* name, double time_ns),
      { Module.yuleHost.scene(UTF8ToString(name), time_ns); });

EM_JS(void, yule_host_finished,
      (int code, const char* text, const char* errors), {
        Module.yuleHost.finished(code, UTF8ToString(text),
                                 UTF8ToString(errors));
      });

namespace yule {
namespace {

// Bytes for each of `key` and `code`, with the ending zero; stringToUTF8 cuts longer text to fit.
constexpr int kKeyTextSize = 32;
// These three bits must agree with the modifiers the page puts into a key press.
constexpr int kAltBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltGraphBit = 4;

}  // namespace

WebFrontEnd::WebFrontEnd(bool stepped)
    : stepped_(stepped), look_(MakeLook(kDefaultLook)), rgba_(kPageSize) {
  // The page writes to this address whenever it queues a key, so the object must stay where it is
  // while keys can come.
  yule_host_attach(&keys_waiting_);
}

WebFrontEnd::~WebFrontEnd() = default;

void WebFrontEnd::Present(const Frame& frame) {
  // The first frame is drawn even when it reports no change, and then in full, because rgba_ does
  // not hold a picture yet.
  if (!frame.changed() && have_picture_) return;
  const IndexedPicture picture = PictureOf(frame.picture.pixels);
  const PixelRect change =
      have_picture_ ? frame.change : WholePicture(picture.size);
  const PixelRect drawn =
      DrawPicture(*look_, picture, frame.picture.dac, kRgbaBytes, change,
                  PixelTarget{rgba_.data(), kScreenWidth * 4, picture.size});
  // Several frames can be drawn between two paints, so their rectangles are merged; keeping only
  // the last would leave stale pixels on the canvas.
  unpainted_ = Union(unpainted_, drawn);
  have_picture_ = true;
}

HostInput WebFrontEnd::Poll(Nanos now) {
  HostInput input;
  if (stepped_) {
    StopAtStep(now);
  } else {
    PaceRealTime(now);
  }
  if (keys_waiting_ != 0) TakeKeys(input.keys);
  return input;
}

void WebFrontEnd::TextShown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Cp437ToUtf8(line) + "\n";
  yule_host_text(text.c_str());
}

void WebFrontEnd::SceneStarted(std::string_view scene, Nanos time) {
  // UTF8ToString reads up to a zero byte, which a string_view need not have, hence the copy.
  yule_host_scene(std::string(scene).c_str(), static_cast<double>(time));
}

void WebFrontEnd::PresentText(const TextFrame& frame) {
  std::vector<std::uint32_t> rgba(frame.pixels.size());
  const IndexedPicture picture = PictureOf(frame.pixels);
  DrawPicture(*look_, picture, frame.palette, kRgbaBytes,
              WholePicture(picture.size),
              PixelTarget{rgba.data(), kTextScreenWidth * 4, picture.size});
  yule_host_text_screen(reinterpret_cast<const std::uint8_t*>(rgba.data()));
}

void WebFrontEnd::Finished(int code, const std::string& text,
                           const std::string& errors) {
  // The last frames may have been drawn after the last wait, so they are painted before the page
  // learns of the end.
  PaintIfNew();
  yule_host_finished(code, text.c_str(), errors.c_str());
}

void WebFrontEnd::TakeKeys(std::vector<BiosKey>& keys) {
  // Cleared before the queue is emptied, so that a key announced from here on sets it again and is
  // not missed.
  keys_waiting_ = 0;
  char key[kKeyTextSize];
  char code[kKeyTextSize];
  for (;;) {
    const int modifiers =
        yule_host_pop_key(key, kKeyTextSize, code, kKeyTextSize);
    if (modifiers < 0) return;
    DomKey dom{key, code, (modifiers & kAltBit) != 0,
               (modifiers & kCtrlBit) != 0, (modifiers & kAltGraphBit) != 0};
    // Both views point into buffers that the next press overwrites, so the key is mapped at once.
    // A press without a BIOS code is dropped.
    if (std::optional<BiosKey> bios = MapDomKey(dom)) keys.push_back(*bios);
  }
}

void WebFrontEnd::PaintIfNew() {
  if (unpainted_.empty()) return;
  yule_host_paint(reinterpret_cast<const std::uint8_t*>(rgba_.data()),
                  unpainted_.x0, unpainted_.y0, unpainted_.x1, unpainted_.y1);
  unpainted_ = {};
}

void WebFrontEnd::PaceRealTime(Nanos now) {
  if (!pacer_.MaySleep(now)) return;
  // A timer can wake early or late, so the clock is read again after each wait. After a long pause
  // the pacer moves its origin and returns 0, which ends the loop.
  for (;;) {
    const Nanos real = static_cast<Nanos>(emscripten_get_now() * kMillisecond);
    const Nanos sleep = pacer_.SleepNeeded(now, real);
    if (sleep <= 0) return;
    PaintIfNew();
    yule_host_wait(static_cast<double>(now),
                   static_cast<double>(sleep) / kMillisecond);
  }
}

void WebFrontEnd::StopAtStep(Nanos now) {
  // The target starts at 0, so the first poll already stops. A target not later than `now` makes
  // the page be asked again: at 5, an answer of 5 stops once more and 6 lets the machine run on.
  while (now >= step_target_) {
    PaintIfNew();
    step_target_ =
        static_cast<Nanos>(yule_host_wait(static_cast<double>(now), 0));
  }
}

}  // namespace yule
