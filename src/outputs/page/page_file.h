#ifndef YULE_OUTPUTS_PAGE_PAGE_FILE_H_
#define YULE_OUTPUTS_PAGE_PAGE_FILE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/data_folder.h"
#include "outputs/page/page_card.h"

namespace yule {

// The browser player that a build with emscripten makes: the page, its
// script and style, and the show's module with its WebAssembly.
struct WebPlayer {
  std::string page;    // index.html
  std::string script;  // yule-page.js
  std::string style;   // yule.css
  std::string module;  // yule.js
  std::string wasm;    // yule.wasm
  // The licences of the fonts the page draws with, which every copy of it
  // carries: OFL-blankenburg.txt and OFL-unifont.txt, one after the other.
  std::string licences;
};

// The folders the player may be in, in order: share/yule/web beside the
// installed data, then, for a build that was never installed, the site
// folder that scripts/build-web.sh makes in the source tree.
std::vector<std::filesystem::path> WebPlayerPlaces(const DataPlaces& places);

// The player in the first of `places` that holds all of it.
std::optional<WebPlayer> FindWebPlayer(
    const std::vector<std::filesystem::path>& places);

// A data file for the page: its name and its bytes.
using PageData = std::vector<std::pair<std::string, std::string>>;

// One self-contained HTML file that plays the show from anywhere (a double
// click, a mail attachment, any server): the style, the scripts, the module
// and the data files inlined, and a Content-Security-Policy that allows
// exactly those inline parts and fetches nothing; it opens on `card`, in
// its language, and shows it without JavaScript too. Nullopt when the page
// is not one this program knows how to fill.
std::optional<std::string> MakePageFile(const WebPlayer& player,
                                        const PageData& data,
                                        const PageCard& card);

}  // namespace yule

#endif  // YULE_OUTPUTS_PAGE_PAGE_FILE_H_
