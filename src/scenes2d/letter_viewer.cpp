#include "scenes2d/letter_viewer.h"

namespace yule {

LetterViewer::LetterViewer(Display& display) : display_(display) {}

void LetterViewer::SetLetterColours() {}

void LetterViewer::RunLetterViewer(std::string_view file_name,
                                   Page& letter_page) {
  (void)file_name;
  (void)letter_page;
}

}  // namespace yule
