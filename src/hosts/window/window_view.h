#ifndef YULE_HOSTS_WINDOW_WINDOW_VIEW_H_
#define YULE_HOSTS_WINDOW_WINDOW_VIEW_H_

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "frame/look.h"

namespace yule {

// How pictures reach a window's pixels, fitted to its drawable size.
class WindowView {
 public:
  virtual ~WindowView() = default;

  // Shows the picture (a page, the text screen) through its palette (6-bit
  // components) in the view's look. `change` is the part that differs from
  // the picture shown last with the same palette; none draws everything, as
  // does a picture of another size than the last.
  virtual void Show(const IndexedPicture& picture,
                    std::span<const std::uint8_t> palette,
                    const std::optional<PixelRect>& change) = 0;
  // The drawable's size or contents may have changed: the next Show draws
  // the whole window.
  virtual void Reset() = 0;
  // "renderer (NAME)" or "window surface", for reports.
  virtual std::string name() const = 0;
};

// The cheapest view for this window: SDL's renderer where it is backed by
// hardware, the window's own pixel surface where OpenGL would be drawn in
// software (or no renderer can be made). A renderer the user asked for by
// name (SDL_RENDER_DRIVER) is kept. Pictures are shown in `look`. None,
// with the reason, if neither works.
std::unique_ptr<WindowView> MakeWindowView(SDL_Window* window,
                                           std::unique_ptr<Look> look,
                                           std::string* error);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_VIEW_H_
