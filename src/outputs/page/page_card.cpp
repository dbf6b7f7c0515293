/*
 * Builds the HTML pieces that show a PageCard without a script. NoScriptCard() joins headings,
 * still and texts, leaving out the empty ones except the title; it takes the image from
 * StillImage(), and both pass the card's texts through EscapeHtml().
 */
#include "outputs/page/page_card.h"

#include "outputs/page/base64.h"

namespace yule {

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the input, so the "&" of an entity just written is not escaped again.
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string StillImage(const PageCard& card, std::string_view id) {
  if (card.still_png.empty()) return "";
  return "<img id=\"" + std::string(id) + "\" src=\"data:image/png;base64," +
         Base64(card.still_png) + "\" alt=\"" + EscapeHtml(card.title) + "\">";
}

std::string NoScriptCard(const PageCard& card) {
  std::string html = "<h1>" + EscapeHtml(card.title) + "</h1>\n";
  if (!card.greeting.empty()) {
    html += "<p>" + EscapeHtml(card.greeting) + "</p>\n";
  }
  // An id must be unique in a page, so this differs from the "still" of the visible card.
  if (const std::string still = StillImage(card, "still-card");
      !still.empty()) {
    html += still + "\n";
  }
  // A pre element keeps the line feeds of these texts.
  for (const std::string* text : {&card.letter, &card.closing}) {
    if (!text->empty()) html += "<pre>" + EscapeHtml(*text) + "</pre>\n";
  }
  return html;
}

}  // namespace yule
