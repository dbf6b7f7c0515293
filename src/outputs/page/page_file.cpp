#include "outputs/page/page_file.h"

#include <fstream>
#include <iterator>

#include "outputs/page/base64.h"
#include "outputs/page/sha256.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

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
  for (std::size_t at = 0; (at = text.find("</", at)) != std::string::npos;) {
    text.replace(at, 2, "<\\/");
  }
  return text;
}

std::string HashSource(const std::string& text) {
  const auto digest = Sha256(text);
  return "'sha256-" +
         Base64(std::string_view(reinterpret_cast<const char*>(digest.data()),
                                 digest.size())) +
         "'";
}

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
  const std::size_t at = page.find(marker);
  if (at == std::string::npos ||
      page.find(marker, at + marker.size()) != std::string::npos) {
    return false;
  }
  page.replace(at, marker.size(), by);
  return true;
}

// The policy's content in the page's meta element.
bool ReplacePolicy(std::string& page, const std::string& policy) {
  const std::size_t meta = page.find("http-equiv=\"Content-Security-Policy\"");
  if (meta == std::string::npos) return false;
  const std::size_t begin = page.find("content=\"", meta);
  if (begin == std::string::npos) return false;
  const std::size_t end = page.find('"', begin + 9);
  if (end == std::string::npos) return false;
  page.replace(begin + 9, end - begin - 9, policy);
  return true;
}

}  // namespace

std::vector<fs::path> WebPlayerPlaces(const DataPlaces& places) {
  std::vector<fs::path> found;
  if (places.installed) found.push_back(*places.installed / "web");
  if (places.source) found.push_back(fs::path(YULE_WEB_PLAYER_DIR));
  return found;
}

std::optional<WebPlayer> FindWebPlayer(const std::vector<fs::path>& places) {
  for (const fs::path& folder : places) {
    auto page = ReadWhole(folder / "index.html");
    auto script = ReadWhole(folder / "yule-page.js");
    auto style = ReadWhole(folder / "yule.css");
    auto module = ReadWhole(folder / "yule.js");
    auto wasm = ReadWhole(folder / "yule.wasm");
    if (page && script && style && module && wasm) {
      return WebPlayer{std::move(*page), std::move(*script), std::move(*style),
                       std::move(*module), std::move(*wasm)};
    }
  }
  return std::nullopt;
}

std::optional<std::string> MakePageFile(const WebPlayer& player,
                                        const PageData& data) {
  const std::string style = Inline(player.style);
  const std::string embedded = EmbeddedData(player, data);
  const std::string script = Inline(player.script);
  const std::string module = Inline(player.module);
  const std::string policy =
      "default-src 'none'; script-src " + HashSource(embedded) + " " +
      HashSource(script) + " " + HashSource(module) +
      " 'wasm-unsafe-eval'; style-src " + HashSource(style) +
      "; img-src data:; connect-src 'none'; object-src 'none'; base-uri "
      "'none'; form-action 'none'";
  std::string page = player.page;
  const bool filled =
      ReplaceOnce(page, "<link rel=\"stylesheet\" href=\"yule.css\">",
                  "<style>" + style + "</style>") &&
      ReplaceOnce(page, "<script src=\"yule-page.js\"></script>",
                  "<script>" + embedded + "</script>\n<script>" + script +
                      "</script>") &&
      ReplaceOnce(page, "<script src=\"yule.js\"></script>",
                  "<script>" + module + "</script>") &&
      ReplacePolicy(page, policy);
  if (!filled) return std::nullopt;
  return page;
}

}  // namespace yule
