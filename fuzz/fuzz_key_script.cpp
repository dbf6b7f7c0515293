#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/render/key_script.h"

// The key-script parser on any bytes: it parses or refuses, and a refusal
// says so in a message of bounded length with no control byte in it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto keys = yule::ParseKeyScript(script, &error);
  if (keys) {
    for (const yule::ScriptedKey& key : *keys) {
      if (key.item.empty() || key.at < 0) std::abort();
    }
    return 0;
  }
  if (error.empty() || error.size() > 400) std::abort();
  for (const char c : error) {
    if (static_cast<unsigned char>(c) < 0x20) std::abort();
  }
  return 0;
}
