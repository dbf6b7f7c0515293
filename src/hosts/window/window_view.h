#ifndef YULE_HOSTS_WINDOW_WINDOW_VIEW_H_
#define YULE_HOSTS_WINDOW_WINDOW_VIEW_H_

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "hosts/window/sharp_scaler.h"
#include "platform/types.h"

namespace yule {

// How pictures reach a window's pixels, fitted to its drawable size.
class WindowView {
 public:
  virtual ~WindowView() = default;

  // Shows the page through the DAC. `change` is the part that differs from
  // the page shown last with the same DAC; none draws everything.
  virtual void Show(const Page& pixels, const PaletteTable& dac,
                    const std::optional<PixelRect>& change) = 0;
  // Shows the text screen through the text mode's colours, whole.
  virtual void ShowText(const TextPicture& pixels,
                        const TextPalette& palette) = 0;
  // The drawable's size or contents may have changed: the next Show draws
  // the whole window.
  virtual void Reset() = 0;
  // "renderer (NAME)" or "window surface", for reports.
  virtual std::string name() const = 0;
};

// The cheapest view for this window: SDL's renderer where it is backed by
// hardware, the window's own pixel surface where OpenGL would be drawn in
// software (or no renderer can be made). A renderer the user asked for by
// name (SDL_RENDER_DRIVER) is kept. None, with the reason, if neither works.
std::unique_ptr<WindowView> MakeWindowView(SDL_Window* window,
                                           std::string* error);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_VIEW_H_
