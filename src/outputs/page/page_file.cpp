/*
 * Packs the browser player, its data and a greeting card into one HTML string. FindWebPlayer()
 * loads the player from the first complete folder. MakePageFile() then prepares the inline texts,
 * hashes them for the Content-Security-Policy and fills a copy of the page through small
 * find-and-replace helpers. Each helper returns false when its marker does not fit, which ends the
 * chain and gives nullopt, so a half-filled page is never returned.
 */
#include "outputs/page/page_file.h"

#include <fstream>
#include <iterator>

#include "outputs/page/base64.h"
#include "outputs/page/sha256.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as it is on disk. An empty file gives an empty string; nullopt
// means that it could not be opened or read.
std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Text that can stand inside a <script> or <style> element: "</" never
// closes it early ("<\/" means the same in a script's strings and patterns).
std::string Inline(std::string text) {
  // The search resumes at the replaced spot and moves on, since the new text no longer contains
  // "</".
  for (std::size_t at = 0; (at = text.find("</", at)) != std::string::npos;) {
    text.replace(at, 2, "<\\/");
  }
  return text;
}

// A policy's hash source is the base64 of the raw digest bytes, not of their hex form, in single
// quotes. The browser hashes exactly what stands between the tags, so `text` must be that, to the
// byte.
std::string HashSource(const std::string& text) {
  const auto digest = Sha256(text);
  return "'sha256-" +
         Base64(std::string_view(reinterpret_cast<const char*>(digest.data()),
                                 digest.size())) +
         "'";
}

// Base64 has no quote, backslash or "<", so the bytes need neither escaping nor Inline(). The
// names go in as they are and must not contain such characters. JavaScript allows the comma left
// after the last entry.
std::string EmbeddedData(const WebPlayer& player, const PageData& data) {
  std::string script = "window.yuleEmbedded = {module: \"" +
                       Base64(player.wasm) + "\", files: {";
  for (const auto& [name, bytes] : data) {
    script += "\"" + name + "\": \"" + Base64(bytes) + "\", ";
  }
  return script + "}};";
}

// Replaces the one `marker` in `page`; false when it is not there once.
bool ReplaceOnce(std::string& page, std::string_view marker,
                 const std::string& by) {
  // A second match is refused as well, since it would be unclear which one to fill.
  const std::size_t at = page.find(marker);
  if (at == std::string::npos ||
      page.find(marker, at + marker.size()) != std::string::npos) {
    return false;
  }
  page.replace(at, marker.size(), by);
  return true;
}

// Sets `attribute` of the element that `anchor` (once in `page`) begins.
bool SetAttribute(std::string& page, std::string_view anchor,
                  std::string_view attribute, std::string_view value) {
  const std::size_t at = page.find(anchor);
  if (at == std::string::npos ||
      page.find(anchor, at + anchor.size()) != std::string::npos) {
    return false;
  }
  const std::string quoted = std::string(attribute) + "=\"";
  const std::size_t begin = page.find(quoted, at);
  const std::size_t close = page.find('>', at);
  // The attribute must come after the anchor and before the next ">"; otherwise it belongs to a
  // later element.
  if (begin == std::string::npos || begin > close) return false;
  const std::size_t end = page.find('"', begin + quoted.size());
  // Only the old value between the quotes is replaced, and `value` goes in as given, without
  // escaping.
  page.replace(begin + quoted.size(), end - begin - quoted.size(), value);
  return true;
}

// What stands between `open` (once in `page`) and the next `close`.
bool SetContent(std::string& page, std::string_view open,
                std::string_view close, std::string_view content) {
  const std::size_t at = page.find(open);
  if (at == std::string::npos ||
      page.find(open, at + open.size()) != std::string::npos) {
    return false;
  }
  const std::size_t end = page.find(close, at + open.size());
  if (end == std::string::npos) return false;
  // Both delimiters stay and whatever stood between them goes.
  page.replace(at + open.size(), end - at - open.size(), content);
  return true;
}

// The element that `anchor` (once in `page`) is in, and its line's end.
bool RemoveElement(std::string& page, std::string_view anchor) {
  const std::size_t at = page.find(anchor);
  if (at == std::string::npos) return false;
  // The anchor is inside the tag, so the tag starts at the last "<" before it. Only this one tag
  // is erased, which suits elements without a closing tag, such as meta.
  const std::size_t begin = page.rfind('<', at);
  std::size_t end = page.find('>', at);
  if (begin == std::string::npos || end == std::string::npos) return false;
  if (end + 1 < page.size() && page[end + 1] == '\n') ++end;
  page.erase(begin, end + 1 - begin);
  return true;
}

// The licences as a comment, word for word: only what would end it early
// ("-->", "--!>") or open another ("<!--") is broken up.
std::string LicenceComment(std::string text) {
  for (const std::string_view mark : {"-->", "--!>", "<!--"}) {
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;) {
      // A space after the mark's first character breaks it: "-->" becomes "- ->" and "<!--"
      // becomes "< !--".
      text.insert(at + 1, " ");
    }
  }
  return "<!--\n" + text + "-->\n";
}

// The page's card, titles and language, its <noscript> card and the
// licences. A data: URL is no picture a link preview fetches, so the page
// names none as og:image.
bool FillCard(std::string& page, const PageCard& card,
              const std::string& licences) {
  const std::string title = EscapeHtml(card.title);
  const std::string greeting = EscapeHtml(card.greeting);
  // Later steps search the whole page, including what earlier ones put in. The escaped texts hold
  // no "<" or quote, and each marker has at least one of them, so a title cannot pass for a
  // marker. The og:image anchor includes its closing quote and therefore does not match
  // og:image:alt.
  return ReplaceOnce(page, "<!doctype html>\n",
                     "<!doctype html>\n" + LicenceComment(licences)) &&
         SetAttribute(page, "<html", "lang", card.lang) &&
         SetContent(page, "<title>", "</title>", title) &&
         SetAttribute(page, "name=\"description\"", "content", greeting) &&
         SetAttribute(page, "property=\"og:title\"", "content", title) &&
         SetAttribute(page, "property=\"og:description\"", "content",
                      greeting) &&
         RemoveElement(page, "property=\"og:image\"") &&
         RemoveElement(page, "property=\"og:image:alt\"") &&
         SetContent(page, "<h1 id=\"card-title\">", "</h1>", title) &&
         ReplaceOnce(page, "<p id=\"card-greeting\" hidden></p>",
                     "<p id=\"card-greeting\">" + greeting + "</p>" +
                         StillImage(card, "still")) &&
         SetContent(page, "<noscript>", "</noscript>",
                    "\n" + NoScriptCard(card));
}

}  // namespace

// A place that is not set is left out. With neither set the list is empty, and FindWebPlayer()
// returns nullopt for it.
std::vector<fs::path> WebPlayerPlaces(const DataPlaces& places) {
  std::vector<fs::path> found;
  if (places.installed) found.push_back(*places.installed / "web");
  if (places.source_web_player) found.push_back(*places.source_web_player);
  return found;
}

std::optional<WebPlayer> FindWebPlayer(const std::vector<fs::path>& places) {
  // All seven files must come from the same folder, so parts of different builds are not mixed.
  for (const fs::path& folder : places) {
    auto page = ReadWhole(folder / "index.html");
    auto script = ReadWhole(folder / "yule-page.js");
    auto style = ReadWhole(folder / "yule.css");
    auto module = ReadWhole(folder / "yule.js");
    auto wasm = ReadWhole(folder / "yule.wasm");
    auto blankenburg = ReadWhole(folder / "OFL-blankenburg.txt");
    auto unifont = ReadWhole(folder / "OFL-unifont.txt");
    if (page && script && style && module && wasm && blankenburg && unifont) {
      // The values follow the order of WebPlayer's fields. All are strings, so a swapped pair
      // would still compile.
      return WebPlayer{std::move(*page),  std::move(*script),
                       std::move(*style), std::move(*module),
                       std::move(*wasm),  *blankenburg + "\n" + *unifont};
    }
  }
  return std::nullopt;
}

std::optional<std::string> MakePageFile(const WebPlayer& player,
                                        const PageData& data,
                                        const PageCard& card) {
  // Inline() comes before hashing, because the policy must name the texts as they stand in the
  // page. Changing one of them after this point would make the browser refuse it.
  const std::string style = Inline(player.style);
  const std::string embedded = EmbeddedData(player, data);
  const std::string script = Inline(player.script);
  const std::string module = Inline(player.module);
  // 'wasm-unsafe-eval' lets the module compile its WebAssembly without allowing eval() of strings,
  // and data: images are allowed for the card's still. The policy uses single quotes only, so it
  // fits in a double-quoted attribute.
  const std::string policy =
      "default-src 'none'; script-src " + HashSource(embedded) + " " +
      HashSource(script) + " " + HashSource(module) +
      " 'wasm-unsafe-eval'; style-src " + HashSource(style) +
      "; img-src data:; connect-src 'none'; object-src 'none'; base-uri "
      "'none'; form-action 'none'";
  std::string page = player.page;
  // The card is filled first and the code goes in last, as inlined code might contain text that
  // looks like a marker. The embedded data precedes the player's script, so window.yuleEmbedded is
  // set by the time that script runs.
  const bool filled =
      FillCard(page, card, player.licences) &&
      SetAttribute(page, "http-equiv=\"Content-Security-Policy\"", "content",
                   policy) &&
      ReplaceOnce(page, "<link rel=\"stylesheet\" href=\"yule.css\">",
                  "<style>" + style + "</style>") &&
      ReplaceOnce(page, "<script src=\"yule-page.js\"></script>",
                  "<script>" + embedded + "</script>\n<script>" + script +
                      "</script>") &&
      ReplaceOnce(page, "<script src=\"yule.js\"></script>",
                  "<script>" + module + "</script>");
  if (!filled) return std::nullopt;
  return page;
}

}  // namespace yule
