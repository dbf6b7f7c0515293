#ifndef YULE_OUTPUTS_PAGE_PAGE_CARD_H_
#define YULE_OUTPUTS_PAGE_PAGE_CARD_H_

#include <string>
#include <string_view>

namespace yule {

// What a page file says of its greeting before it plays and without
// JavaScript: every text in UTF-8.
struct PageCard {
  std::string lang = "en";  // the language tag of <html lang>
  std::string title;        // the banner's title: <title>, og:title, <h1>
  std::string greeting;     // the closing greeting: og:description
  std::string letter;       // the letter, its lines joined by LF
  std::string closing;      // the closing text, likewise
  std::string still_png;    // the still under the title; empty: none
};

// Text as it may stand in an element or a quoted attribute.
std::string EscapeHtml(std::string_view text);

// The still as an <img> element with this id; empty without one.
std::string StillImage(const PageCard& card, std::string_view id);

// The card as the page's <noscript> shows it: the titles, the still, the
// letter and the closing text.
std::string NoScriptCard(const PageCard& card);

}  // namespace yule

#endif  // YULE_OUTPUTS_PAGE_PAGE_CARD_H_
