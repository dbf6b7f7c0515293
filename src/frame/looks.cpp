/*
 * Finds a look by name in one constant table of names and factories; the list of names is derived
 * from the same table at compile time, so one new row serves both.
 */
#include "frame/looks.h"

#include <array>

#include "frame/sharp_look.h"

namespace yule {
namespace {

struct LookRow {
  std::string_view name;
  std::unique_ptr<Look> (*make)();
};

template <typename T>
std::unique_ptr<Look> Make() {
  return std::make_unique<T>();
}

// One row a look.
constexpr LookRow kLooks[] = {
    {kDefaultLook, Make<SharpLook>},
};

// Keeps the order of kLooks, so the default's row has to stay first.
constexpr auto kNames = [] {
  std::array<std::string_view, std::size(kLooks)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kLooks[i].name;
  return names;
}();

}  // namespace

std::span<const std::string_view> LookNames() { return kNames; }

std::unique_ptr<Look> MakeLook(std::string_view name) {
  for (const LookRow& row : kLooks) {
    if (row.name == name) return row.make();
  }
  return nullptr;
}

}  // namespace yule
