#ifndef YULE_HOSTS_RENDER_PAGE_CARD_MAKER_H_
#define YULE_HOSTS_RENDER_PAGE_CARD_MAKER_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/page/page_card.h"
#include "outputs/page/page_file.h"

namespace yule {

// A DOS text's lines as the screen shows them, in UTF-8: up to a Ctrl-Z,
// each line ended by CR LF, CR or LF, every byte its code page 437 glyph,
// spaces at a line's end left out.
std::vector<std::string> DosTextLines(std::string_view bytes);

// The card of the greeting whose page carries `data`, played from
// `data_dir`: the titles of TITLES.TXT (the show's own where it gives
// none), the letter and the closing text, the language (`lang`, or guessed
// from the letter when empty), and the still of the opening picture and
// the banner. Throws RenderError when the show cannot reach the banner.
PageCard MakePageCard(const PageData& data,
                      const std::filesystem::path& data_dir,
                      const std::string& lang);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_PAGE_CARD_MAKER_H_
