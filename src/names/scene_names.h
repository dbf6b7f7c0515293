#ifndef YULE_NAMES_SCENE_NAMES_H_
#define YULE_NAMES_SCENE_NAMES_H_

#include <array>
#include <string>
#include <string_view>

namespace yule {

// The scenes in the order the show announces them.
enum class Scene {
  kTree,
  kOutline,
  kPen,
  kBanner,
  kLetter,
  kBox,
  kGreeting,
  kEnd
};

inline constexpr int kSceneCount = 8;

// The names the show announces its scenes by; key scripts and the progress
// line write them so.
inline constexpr std::array<std::string_view, kSceneCount> kSceneNames = {
    "tree", "outline", "pen", "banner", "letter", "box", "greeting", "end"};

constexpr std::string_view SceneName(Scene scene) {
  return kSceneNames[static_cast<int>(scene)];
}

// The scene's place in the show's order, or -1 for no scene's name.
int SceneIndex(std::string_view name);
bool IsSceneName(std::string_view name);

// Every name in order, comma-separated, for messages.
std::string SceneNameList();

}  // namespace yule

#endif  // YULE_NAMES_SCENE_NAMES_H_
