#ifndef YULE_PREVIEW_PANEL_CAPTURE_H_
#define YULE_PREVIEW_PANEL_CAPTURE_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/headless/headless_front_end.h"
#include "platform/file_source.h"
#include "platform/types.h"

namespace yule {

// The moments of the show a contact sheet shows, in the show's order.
enum class Moment {
  kOpening,   // the first frame that shows the opening picture
  kZoomEnd,   // the last frame of the zoom into it
  kBanner,    // the last frame of the banner with its title
  kLetter,    // the letter's first page, its last frame before the next
  kGreeting,  // the first frame of the closing greeting over the globe
  kText,      // the text screen the show ends on
};

inline constexpr int kMomentCount = 6;

// A moment's label on the sheet.
std::string_view MomentLabel(Moment moment);

// The headless machine as yule-render plays it without a key script (the
// letter paged through and left), picking the frame of each moment as the
// scenes start and the frames arrive. Pictures keep their DAC; the text
// screen its 16 colours.
class PanelCapture : public HeadlessFrontEnd {
 public:
  // Keeps a reference to `files`, from which the letter is counted.
  explicit PanelCapture(const FileSource& files);

  void Present(const Frame& frame) override;
  void SceneStarted(std::string_view scene, Nanos time) override;
  void TextShown(const std::vector<std::string>& lines) override;
  void PresentText(const TextFrame& frame) override;

  // The picture of a moment (all but kText), once it has come.
  const std::optional<Picture>& picture(Moment moment) const {
    return pictures_[static_cast<int>(moment)];
  }
  const std::optional<TextPicture>& text() const { return text_; }
  const TextPalette& text_palette() const { return text_palette_; }

 private:
  void Take(Moment moment, const Picture& picture);

  const FileSource& files_;
  std::array<std::optional<Picture>, kMomentCount> pictures_;
  std::optional<TextPicture> text_;
  TextPalette text_palette_{};
  int letter_pages_ = 0;
};

}  // namespace yule

#endif  // YULE_PREVIEW_PANEL_CAPTURE_H_
