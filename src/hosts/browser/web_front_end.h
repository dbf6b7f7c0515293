#ifndef YULE_HOSTS_BROWSER_WEB_FRONT_END_H_
#define YULE_HOSTS_BROWSER_WEB_FRONT_END_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/look.h"
#include "hosts/pacing/real_time_pacer.h"
#include "platform/front_end.h"
#include "platform/pixel_rect.h"

namespace yule {

// The machine in a browser page. The show's main line blocks, so a wait
// for real time hands the page back to the browser (an asyncify sleep on a
// timer) and the clock follows real time as in the window. A changed frame
// is drawn at once into the canvas's pixels, only where it changed; before
// the sleep the page is told the rectangle drawn since it last was, and
// puts that from the module's memory on the canvas at its next animation
// frame. A hidden page does not wake the machine until it is shown again,
// so the show pauses. Keys come from the page as plain data.
//
// Stepped, the machine ignores real time: it runs until the page's test
// hook names the next instant to stop at, and paints at once.
class WebFrontEnd : public FrontEnd {
 public:
  explicit WebFrontEnd(bool stepped);
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;
  ~WebFrontEnd() override;

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  // Stepped, the page may hand in keys at the instant it stops at, as a
  // headless key script does at its keys' instants.
  Nanos NextInputTime() const override {
    return stepped_ ? step_target_ : kNever;
  }
  void SceneStarted(std::string_view scene, Nanos time) override;
  void TextShown(const std::vector<std::string>& lines) override;
  // The text screen the show ends on goes to the page at once, as RGBA.
  void PresentText(const TextFrame& frame) override;

  // Hands the page the show's end: its exit code, the closing text and the
  // error report, both UTF-8.
  void Finished(int code, const std::string& text, const std::string& errors);

 private:
  void TakeKeys(std::vector<BiosKey>& keys);
  void PaintIfNew();
  void PaceRealTime(Nanos now);
  void StopAtStep(Nanos now);

  const bool stepped_;
  RealTimePacer pacer_;
  Nanos step_target_ = 0;
  // Set by the page when it has queued a key, so that a yield point costs a
  // call into the page only when there is something to take.
  std::uint32_t keys_waiting_ = 0;
  // Pictures are drawn at their own size: the page enlarges them.
  std::unique_ptr<Look> look_;
  // The newest frame as the canvas shows it, bytes R, G, B, A: on this
  // little-endian machine, ABGR words.
  std::vector<std::uint32_t> rgba_;
  bool have_picture_ = false;
  // What has been drawn into `rgba_` since the page last took it.
  PixelRect unpainted_;
};

}  // namespace yule

#endif  // YULE_HOSTS_BROWSER_WEB_FRONT_END_H_
