#ifndef YULE_SCENES2D_LETTER_VIEWER_H_
#define YULE_SCENES2D_LETTER_VIEWER_H_

#include <string_view>

#include "display/display.h"

namespace yule {

// The letter, paged with the cursor keys under the falling snow.
class LetterViewer {
 public:
  explicit LetterViewer(Display& display);
  void SetLetterColours();
  // Runs until Esc; renders into letter_page.
  void RunLetterViewer(std::string_view file_name, Page& letter_page);

 private:
  Display& display_;
};

}  // namespace yule

#endif  // YULE_SCENES2D_LETTER_VIEWER_H_
